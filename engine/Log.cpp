#include "engine/Log.h"

#include <execinfo.h>
#include <cstdio>
#include <cstdlib>
#include <mutex>

namespace engine {
namespace {

struct Sink {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool echo = true;
    LogLevel echoLevel = LogLevel::Info;
    int errors = 0;
    int warnings = 0;
};

Sink& GetSink() {
    static Sink sink;
    return sink;
}

std::string CaptureStack() {
    void* frames[32];
    int n = backtrace(frames, 32);
    char** symbols = backtrace_symbols(frames, n);
    std::string out;
    // Skip this helper and Log::Write.
    for (int i = 2; i < n && symbols; ++i) {
        out += symbols[i];
        out += '\n';
    }
    std::free(symbols);
    return out;
}

const char* LevelName(LogLevel level) {
    switch (level) {
    case LogLevel::Info: return "info";
    case LogLevel::Warning: return "warning";
    case LogLevel::Error: return "error";
    }
    return "?";
}

} // namespace

void Log::Write(LogLevel level, const std::string& text) {
    Sink& sink = GetSink();
    bool heard = false;
    {
        std::lock_guard<std::mutex> lock(sink.mutex);
        heard = !sink.listeners.empty();
        if (!heard) {
            // Nobody reads an entry: count and print only.
            if (level == LogLevel::Error) ++sink.errors;
            if (level == LogLevel::Warning) ++sink.warnings;
            if (sink.echo && level >= sink.echoLevel) std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
            return;
        }
    }
    // Naming the stack's symbols costs milliseconds: only when a listener may read it.
    LogEntry entry{level, text, level == LogLevel::Info ? std::string() : CaptureStack()};
    std::vector<Listener> snapshot;
    {
        std::lock_guard<std::mutex> lock(sink.mutex);
        if (level == LogLevel::Error) ++sink.errors;
        if (level == LogLevel::Warning) ++sink.warnings;
        if (sink.echo && level >= sink.echoLevel)
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), text.c_str());
        for (auto& [id, l] : sink.listeners) snapshot.push_back(l);
    }
    for (auto& l : snapshot) l(entry);
}

int Log::AddListener(Listener listener) {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    int id = sink.nextId++;
    sink.listeners.emplace_back(id, std::move(listener));
    return id;
}

void Log::RemoveListener(int id) {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    std::erase_if(sink.listeners, [id](auto& p) { return p.first == id; });
}

void Log::SetEcho(bool echo) {
    std::lock_guard<std::mutex> lock(GetSink().mutex);
    GetSink().echo = echo;
}

void Log::SetEchoLevel(LogLevel minimum) {
    std::lock_guard<std::mutex> lock(GetSink().mutex);
    GetSink().echoLevel = minimum;
}

int Log::ErrorCount() { return GetSink().errors; }
int Log::WarningCount() { return GetSink().warnings; }
void Log::ResetCounts() {
    GetSink().errors = 0;
    GetSink().warnings = 0;
}

LogCapture::LogCapture() {
    id_ = Log::AddListener([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

bool LogCapture::Contains(const std::string& fragment) const {
    for (auto& e : entries_)
        if (e.text.find(fragment) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(LogLevel level, const std::string& fragment) const {
    for (auto& e : entries_)
        if (e.level == level && e.text.find(fragment) != std::string::npos) return true;
    return false;
}

int LogCapture::Count(LogLevel level) const {
    int n = 0;
    for (auto& e : entries_) n += e.level == level;
    return n;
}

} // namespace engine
