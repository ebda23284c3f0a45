#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;   // as the game wrote it, colour markup included
    std::string stack;  // call stack of the writer (warnings and errors only)
};

// The one sink every log line goes through. Listeners (the log console, tests)
// see every line in order; the default listener prints to stderr.
class Log {
public:
    using Listener = std::function<void(const LogEntry&)>;

    static void Write(LogLevel level, const std::string& text);
    static void Info(const std::string& text) { Write(LogLevel::Info, text); }
    static void Warning(const std::string& text) { Write(LogLevel::Warning, text); }
    static void Error(const std::string& text) { Write(LogLevel::Error, text); }

    // Returns an id for RemoveListener.
    static int AddListener(Listener listener);
    static void RemoveListener(int id);

    // Printing to stderr; tests and the headless runner may quiet it. On a
    // terminal the colour marks become terminal colours; into a file or a pipe
    // they are taken out. SetEchoColours overrides what stderr was found to be.
    static void SetEcho(bool echo);
    static void SetEchoColours(bool colours);
    static void SetEchoLevel(LogLevel minimum);

    // Counts since start or since ResetCounts (for "no error logged" checks).
    static int ErrorCount();
    static int WarningCount();
    static void ResetCounts();
};

// A line's "<color=..>", "<b>" and "<i>" marks as terminal escapes (`colours`)
// or taken out. Anything else that looks like a tag stays as written.
std::string FormatLogLine(const std::string& text, bool colours);

// Keeps every line written while it lives (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(const std::string& fragment) const;
    bool Contains(LogLevel level, const std::string& fragment) const;
    int Count(LogLevel level) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
    int id_;
};

} // namespace engine
