/*
 * Builds coloured log lines whose prefix is the calling class. The three log methods pass their
 * source location to CurrentClass, and ClassFromFunctionName cuts the class out of the signature
 * text by searching for separators outside template brackets.
 */
#include "framework/LogHelper.h"

#include "engine/Engine.h"
#include "engine/Log.h"

#include <vector>

namespace BriselSDK::Helpers {

namespace {

std::string Line(const char* colour, const std::string& cls, const std::string& msg) {
    return std::string("<color=") + colour + ">" + cls + "</color> :: " + msg;
}

// Position of the first `c` outside template brackets at or after `from`.
size_t FindTopLevel(const std::string& s, char c, size_t from = 0) {
    // Depth is counted from `from`, so a search has to start outside brackets.
    int depth = 0;
    for (size_t i = from; i < s.size(); ++i) {
        if (s[i] == '<') ++depth;
        else if (s[i] == '>') --depth;
        else if (depth == 0 && s[i] == c) return i;
    }
    return std::string::npos;
}

} // namespace

std::string LogHelper::ClassFromFunctionName(std::string_view signature) {
    const std::string noClass = "{NoClass}";
    std::string s(signature);
    // The template argument list that GCC appends goes first, so that nothing in it is taken for
    // part of the name.
    if (size_t with = s.find(" [with "); with != std::string::npos) s.resize(with);
    // This text holds a parenthesis and a space, which the searches below would otherwise cut at.
    for (size_t p; (p = s.find("(anonymous namespace)")) != std::string::npos;)
        s.replace(p, 21, "{anon}");
    // Operators spell brackets of their own; the class is what stands before them.
    if (size_t op = s.find("::operator"); op != std::string::npos) s = s.substr(0, op) + "::f";
    else if (size_t paren = FindTopLevel(s, '('); paren != std::string::npos) s.resize(paren);

    // The qualified name is the last word outside template brackets.
    size_t start = 0;
    for (size_t p = 0; (p = FindTopLevel(s, ' ', p)) != std::string::npos; ++p) start = p + 1;
    std::string name = s.substr(start);

    // The class is the part before the last "::".
    std::vector<size_t> seps;
    // For "ns::Foo<int>::Bar" this records positions 2 and 12; p += 2 steps over both colons.
    for (size_t p = 0; (p = FindTopLevel(name, ':', p)) != std::string::npos; p += 2) {
        if (p + 1 < name.size() && name[p + 1] == ':') seps.push_back(p);
        else break;
    }
    if (seps.empty()) return noClass;
    size_t end = seps.back();
    // With two or more separators the class starts after the last but one: characters 4 to 11
    // above give "Foo<int>", which is then cut to "Foo". With one separator it starts at 0.
    size_t begin = seps.size() > 1 ? seps[seps.size() - 2] + 2 : 0;
    std::string cls = name.substr(begin, end - begin);
    if (size_t lt = cls.find('<'); lt != std::string::npos) cls.resize(lt);
    // A function directly in an anonymous namespace has that namespace where a class would stand.
    if (cls.empty() || cls == "{anon}" || cls == "{anonymous}") return noClass;
    return cls;
}

std::string LogHelper::CurrentClass(std::source_location caller) {
    return ClassFromFunctionName(caller.function_name());
}

void LogHelper::Log(const std::string& msg, std::source_location caller) {
    engine::Log::Info(Line("cyan", CurrentClass(caller), msg));
}

void LogHelper::LogWarning(const std::string& warning, std::source_location caller) {
    engine::Log::Warning(Line("yellow", CurrentClass(caller), warning));
}

void LogHelper::LogError(const std::string& error, std::source_location caller) {
    if (!engine::Engine::Current()) return;
    engine::Log::Error(Line("red", CurrentClass(caller), error));
}

} // namespace BriselSDK::Helpers
