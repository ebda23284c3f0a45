/*
 * Counts log messages, prints them to stderr and passes them to listeners. One Sink holds the
 * listeners, counters and echo settings; Write takes its mutex to count and print, and releases it
 * before calling the listeners. Without listeners, Write takes a short path that builds no entry
 * and captures no stack. FormatLogLine turns markup into terminal styles for the printed line,
 * while listeners get the text as it was written. LogCapture is such a listener and collects
 * entries for as long as it exists.
 */
#include "engine/Log.h"

#include <execinfo.h>
#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace engine {
namespace {

// On a terminal, an unset TERM counts as able to show colours; only "dumb" rules them out.
bool StderrIsTerminal() {
    if (!isatty(fileno(stderr))) return false;
    const char* term = std::getenv("TERM");
    return !(term && std::strcmp(term, "dumb") == 0);
}

// The terminal's select-graphic-rendition parameters for a colour mark's value;
// empty for a value no terminal colour stands for.
std::string ColourCode(std::string v) {
    if (!v.empty() && (v.front() == '"' || v.front() == '\'')) v.erase(0, 1);
    if (!v.empty() && (v.back() == '"' || v.back() == '\'')) v.pop_back();
    if (!v.empty() && v[0] == '#') {
        // Six digits, or eight with a last pair that is ignored: "#FF8000" gives 38;2;255;128;0.
        if (v.size() != 7 && v.size() != 9) return {};
        int ch[3];
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            const std::string pair = v.substr(1 + 2 * i, 2);
            ch[i] = static_cast<int>(std::strtol(pair.c_str(), &end, 16));
            if (end != pair.c_str() + 2) return {};
        }
        return "38;2;" + std::to_string(ch[0]) + ";" + std::to_string(ch[1]) + ";" + std::to_string(ch[2]);
    }
    static const struct { const char* name; const char* code; } named[] = {
        {"black", "30"}, {"red", "31"},     {"green", "32"},   {"yellow", "33"},      {"blue", "34"},
        {"magenta", "35"}, {"cyan", "36"},  {"white", "37"},   {"grey", "90"},        {"gray", "90"},
        {"orange", "38;5;208"},
    };
    for (auto& n : named)
        if (v == n.name) return n.code;
    return {};
}

struct Sink {
    std::mutex mutex;
    std::vector<std::pair<int, Log::Listener>> listeners;
    int nextId = 1;
    bool echo = true;
    // Decided once, when the first use builds the Sink; SetEchoColours can override it.
    bool colours = StderrIsTerminal();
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
    // The names come in one allocated block, so a single free releases them all. On failure the
    // pointer is null: the loop is skipped and free accepts it.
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

// Known marks are removed even with colours off, and other tags stay as text. With colours on, a
// red x inside bold, both marks closed, writes the styles 0;1 and 0;1;31, then x, then 0;1 and 0.
std::string FormatLogLine(const std::string& text, bool colours) {
    std::string out;
    out.reserve(text.size() + 16);
    std::vector<std::string> colourStack;  // one entry per open colour mark ("" for none)
    int bold = 0, italic = 0;
    std::string current = "0";  // the style last written; "0" is the terminal's own
    auto restyle = [&] {
        if (!colours) return;
        // Starting from 0 clears earlier styles, so each change states the whole style and needs
        // no codes for switching one off.
        std::string sgr = "0";
        if (bold > 0) sgr += ";1";
        if (italic > 0) sgr += ";3";
        // The innermost known colour wins. An unknown one still has its empty entry, so that its
        // closing mark does not end an outer colour.
        for (auto it = colourStack.rbegin(); it != colourStack.rend(); ++it)
            if (!it->empty()) {
                sgr += ";" + *it;
                break;
            }
        if (sgr == current) return;
        out += "\033[" + sgr + "m";
        current = sgr;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '<') {
            const size_t close = text.find('>', i);
            if (close != std::string::npos) {
                const std::string tag = text.substr(i + 1, close - i - 1);
                bool mark = true;
                if (tag.rfind("color=", 0) == 0 && tag.size() > 6) colourStack.push_back(ColourCode(tag.substr(6)));
                else if (tag == "/color") {
                    if (!colourStack.empty()) colourStack.pop_back();
                } else if (tag == "b") ++bold;
                else if (tag == "/b") bold = std::max(0, bold - 1);
                else if (tag == "i") ++italic;
                else if (tag == "/i") italic = std::max(0, italic - 1);
                else mark = false;
                if (mark) {
                    restyle();
                    i = close;
                    continue;
                }
            }
        }
        // Only the '<' of an unknown tag is copied here and the scan goes on right behind it, so a
        // stray '<' does not hide a real mark that follows.
        out += text[i];
    }
    // Marks left open must not style what the terminal prints next.
    if (current != "0") out += "\033[0m";
    return out;
}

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
            if (sink.echo && level >= sink.echoLevel)
                std::fprintf(stderr, "[%s] %s\n", LevelName(level), FormatLogLine(text, sink.colours).c_str());
            return;
        }
    }
    // Naming the stack's symbols costs milliseconds: only when a listener may read it.
    LogEntry entry{level, text, level == LogLevel::Info ? std::string() : CaptureStack()};
    std::vector<Listener> snapshot;
    {
        // The lock was released while the stack was captured. This path has not counted or printed
        // the message before, so it does both here.
        std::lock_guard<std::mutex> lock(sink.mutex);
        if (level == LogLevel::Error) ++sink.errors;
        if (level == LogLevel::Warning) ++sink.warnings;
        if (sink.echo && level >= sink.echoLevel)
            std::fprintf(stderr, "[%s] %s\n", LevelName(level), FormatLogLine(text, sink.colours).c_str());
        // Copied so that the calls run without the lock; the mutex is not recursive, and a
        // listener that logs or removes itself would otherwise deadlock.
        for (auto& [id, l] : sink.listeners) snapshot.push_back(l);
    }
    for (auto& l : snapshot) l(entry);
}

int Log::AddListener(Listener listener) {
    Sink& sink = GetSink();
    std::lock_guard<std::mutex> lock(sink.mutex);
    // Ids count up and are not handed out again on removal, so an old one does not remove a later
    // listener.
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

void Log::SetEchoColours(bool colours) {
    std::lock_guard<std::mutex> lock(GetSink().mutex);
    GetSink().colours = colours;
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
    // The listener keeps this object's address, so the destructor has to take it off the list
    // before entries_ goes away.
    id_ = Log::AddListener([this](const LogEntry& e) { entries_.push_back(e); });
}

LogCapture::~LogCapture() { Log::RemoveListener(id_); }

// Searches the text as logged, with its marks still in it. An empty fragment matches as soon as
// there is one entry.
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
