/*
 * Checks that log lines carry the name of the class they were written from, coloured by level. The
 * helper classes call the logger from the places a name can come from: plain and static methods, a
 * lambda, a template and a free function. A log capture collects what is written, and the parser
 * that turns a function signature into a class name is also tested directly.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/LogHelper.h"

namespace {

class Foo {
public:
    void Info() { LogHelper::Log("x"); }
    void Warn() { LogHelper::LogWarning("careful"); }
    void Fail() { LogHelper::LogError("broken"); }
    // A lambda's body has a signature of its own, nested in that of the enclosing method, yet the
    // line must still name Foo.
    void FromLambda() {
        auto inner = [] { LogHelper::Log("inner"); };
        inner();
    }
    static void Static() { LogHelper::Log("static"); }
};

// The template argument must not reach the log: Box<int> is written as Box.
template <class T>
struct Box {
    void Say() { LogHelper::Log("boxed"); }
};

void FreeFunction() { LogHelper::Log("free"); }

TEST(LogHelper, LinesNameTheCallingClassWithTheLevelsColour) {
    // An engine has to exist here, because without one the error line from Fail would not be
    // written and the count of seven would be short.
    engine::Engine running;
    engine::LogCapture capture;
    Foo foo;
    foo.Info();
    foo.Warn();
    foo.Fail();
    foo.FromLambda();
    Foo::Static();
    Box<int>().Say();
    FreeFunction();
    ASSERT_EQ(capture.Entries().size(), 7u);
    // Entries stand in call order, so each index below matches one call above.
    const auto& e = capture.Entries();
    EXPECT_EQ(e[0].text, "<color=cyan>Foo</color> :: x");
    EXPECT_EQ(e[0].level, engine::LogLevel::Info);
    EXPECT_EQ(e[1].text, "<color=yellow>Foo</color> :: careful");
    EXPECT_EQ(e[1].level, engine::LogLevel::Warning);
    EXPECT_EQ(e[2].text, "<color=red>Foo</color> :: broken");
    EXPECT_EQ(e[2].level, engine::LogLevel::Error);
    EXPECT_EQ(e[3].text, "<color=cyan>Foo</color> :: inner");
    EXPECT_EQ(e[4].text, "<color=cyan>Foo</color> :: static");
    EXPECT_EQ(e[5].text, "<color=cyan>Box</color> :: boxed");
    EXPECT_EQ(e[6].text, "<color=cyan>{NoClass}</color> :: free");
}

TEST(LogHelper, ErrorsAreWrittenOnlyWhileTheApplicationRuns) {
    // The capture is created outside the engine's scope so that one capture covers the call made
    // without an engine and the call made with one. The final count of 1 therefore belongs to the
    // second call.
    engine::LogCapture capture;
    Foo().Fail();
    EXPECT_EQ(capture.Entries().size(), 0u);
    {
        engine::Engine running;
        Foo().Fail();
    }
    EXPECT_EQ(capture.Count(engine::LogLevel::Error), 1);
}

TEST(LogHelper, DebugLogWritesNothing) {
    engine::Engine running;
    engine::LogCapture capture;
    using BriselSDK::Helpers::LogLevel;
    for (LogLevel level : {LogLevel::LOG, LogLevel::WARNING, LogLevel::ERROR}) LogHelper::DebugLog("quiet", level);
    EXPECT_TRUE(capture.Entries().empty());
}

TEST(LogHelper, ClassFromCompilerSignatures) {
    struct Row {
        const char* signature;
        const char* cls;
    };
    // The class is the name just before the last method separator, once return type, parameters,
    // template arguments and any lambda suffix are set aside. So ns::Outer::Inner::M gives Inner,
    // and the colons inside std::vector<std::pair<int, int> > do not count. An anonymous namespace
    // is not a class, so a function directly inside it gives {NoClass}, as does an empty
    // signature.
    const Row rows[] = {
        {"void Foo::Bar()", "Foo"},
        {"static void Foo::Baz(int)", "Foo"},
        {"Foo::Foo()", "Foo"},
        {"Foo::~Foo()", "Foo"},
        {"void ns::Outer::Inner::M(const std::string&) const", "Inner"},
        {"void Foo<T>::Bar() [with T = std::pair<int, int>]", "Foo"},
        {"std::vector<std::pair<int, int> > Foo::Get()", "Foo"},
        {"void (anonymous namespace)::Foo::Bar()", "Foo"},
        {"void (anonymous namespace)::Helper()", "{NoClass}"},
        {"std::string helper()", "{NoClass}"},
        {"int main()", "{NoClass}"},
        {"bool Foo::operator==(const Foo&) const", "Foo"},
        {"Foo::operator bool() const", "Foo"},
        {"Foo::Bar()::<lambda()>", "Foo"},
        {"", "{NoClass}"},
    };
    for (const Row& r : rows) EXPECT_EQ(LogHelper::ClassFromFunctionName(r.signature), r.cls) << r.signature;
}

} // namespace
