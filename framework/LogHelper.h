#pragma once
// Class-prefixed log lines at three levels, through the engine's log:
//   LogHelper::Log("loaded");   // from Foo::Bar -> "<color=cyan>Foo</color> :: loaded"
// The calling class is read from the caller's function signature (the source
// location is taken at the call site), so no argument names it.
#include <source_location>
#include <string>
#include <string_view>

namespace BriselSDK::Helpers {

enum class LogLevel { LOG = 0, WARNING = 1, ERROR = 2 };

class LogHelper {
public:
    static void Log(const std::string& msg, std::source_location caller = std::source_location::current());
    static void LogWarning(const std::string& warning, std::source_location caller = std::source_location::current());
    // Written only while the application runs (an engine exists).
    static void LogError(const std::string& error, std::source_location caller = std::source_location::current());
    // Writes nothing, whatever the level.
    static void DebugLog(const std::string& log, LogLevel logLevel) {}

    // The simple name of the class whose method is described by a compiler
    // function signature ("void ns::Foo<int>::Bar(int) const" -> "Foo");
    // "{NoClass}" for a free function or an empty signature.
    static std::string ClassFromFunctionName(std::string_view signature);
    static std::string CurrentClass(std::source_location caller = std::source_location::current());
};

} // namespace BriselSDK::Helpers

using BriselSDK::Helpers::LogHelper;
