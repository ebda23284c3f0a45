/*
 * Every event and user property goes through Keep, which under one mutex takes up a scripted
 * failure, skips the record while collection is off, appends it as a JSON line to the log in the
 * data folder, and adds it to the in-memory list last. A record whose write failed is therefore
 * missing from the list too. The public calls build a record and hand it to Keep, or read the
 * shared state under the same mutex. That mutex is not recursive, so no function may call another
 * locking one while holding it.
 */
#include "platform/Analytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <mutex>

#include "engine/Json.h"
#include "engine/Log.h"
#include "platform/DataFolder.h"

namespace platform {
namespace {

struct State {
    std::mutex mutex;
    // Starts off: calls succeed but leave no trace until SetAnalyticsCollectionEnabled(true).
    bool collection = false;
    std::vector<AnalyticsRecord> records;
    int failures = 0;
    std::string failReason;
    std::string checkedFile;   // the log whose last line was checked for an end
    bool writeFailing = false;  // logged once until a write goes out again
};

State& S() {
    static State state;
    return state;
}

// Gives the JSON text without a line end; Keep adds the newline.
std::string Line(const AnalyticsRecord& r) {
    engine::JsonWriter w;
    if (r.kind == AnalyticsRecord::Kind::Event) {
        w.String("type", "event").String("name", r.name);
        engine::JsonWriter params;
        for (const auto& p : r.parameters) params.String(p.name, p.value);
        w.Object("params", params);
    } else {
        w.String("type", "userProperty").String("name", r.name).String("value", r.value);
    }
    return w.Text();
}

// Appends `line` to the file as a whole or not at all: a write cut short (a
// full disk) is taken back. A file left ending inside a line (by an earlier run)
// gets its newline first, so the new line starts on its own. Empty or the reason.
std::string AppendWhole(const std::string& file, std::string line, bool checkEnd) {
    const int fd = ::open(file.c_str(), O_RDWR | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return std::strerror(errno);
    std::string why;
    // The size taken here is both the place of the last byte and the length to cut back to if the
    // write falls short.
    struct stat st {};
    if (::fstat(fd, &st) != 0) why = std::strerror(errno);
    // An empty or new file has no last byte to look at. If the log ends in half a record, that
    // fragment stays as a line of its own and the new record begins below it.
    if (why.empty() && checkEnd && st.st_size > 0) {
        char last = 0;
        if (::pread(fd, &last, 1, st.st_size - 1) != 1) why = std::strerror(errno);
        else if (last != '\n') line.insert(line.begin(), '\n');
    }
    if (why.empty()) {
        ssize_t written = 0;
        do written = ::write(fd, line.data(), line.size());
        while (written < 0 && errno == EINTR);
        // A short write is not an error to write(), so the count is compared too. With a 100-byte
        // log and a 60-byte line of which 20 bytes fit, the file is cut from 120 back to 100,
        // which also removes a newline put in front.
        if (written != static_cast<ssize_t>(line.size())) {
            why = written < 0 ? std::strerror(errno) : "the disk took only part of the line";
            if (written > 0 && ::ftruncate(fd, st.st_size) != 0) why += std::string("; ") + std::strerror(errno);
        }
    }
    if (::close(fd) != 0 && why.empty()) why = std::strerror(errno);
    return why;
}

// A scripted failure is used up before the collection flag is looked at, so it counts even while
// collection is off. After FailNext(2) two calls answer false and the third goes on as usual.
bool Keep(AnalyticsRecord record, std::string* error) {
    std::lock_guard lock(S().mutex);
    if (S().failures > 0) {
        --S().failures;
        if (error) *error = S().failReason;
        return false;
    }
    if (!S().collection) return true;   // accepted, but collection is off: nothing goes out
    const std::string dir = DataFolder();
    // Without a data folder the record is kept in memory only.
    if (!dir.empty()) {
        const std::string file = (std::filesystem::path(dir) / Analytics::kFileName).string();
        // True for the first write to a path, after a failed write and after Reset; otherwise the
        // last append is known to have ended in a newline.
        const bool checkEnd = S().checkedFile != file;
        if (std::string why = AppendWhole(file, Line(record) + '\n', checkEnd); !why.empty()) {
            if (!S().writeFailing) engine::Log::Warning("the analytics log " + file + " cannot be written: " + why);
            S().writeFailing = true;
            S().checkedFile.clear();   // the end is checked again before the next line
            if (error) *error = "the analytics log cannot be written: " + why;
            return false;
        }
        S().checkedFile = file;
        S().writeFailing = false;
    }
    S().records.push_back(std::move(record));
    return true;
}

} // namespace

void Analytics::SetAnalyticsCollectionEnabled(bool enabled) {
    std::lock_guard lock(S().mutex);
    S().collection = enabled;
}

bool Analytics::CollectionEnabled() {
    std::lock_guard lock(S().mutex);
    return S().collection;
}

bool Analytics::LogEvent(const std::string& name, std::string* error) {
    return LogEvent(name, std::vector<AnalyticsParameter>{}, error);
}

bool Analytics::LogEvent(const std::string& name, const std::string& parameterName, const std::string& value,
                         std::string* error) {
    return LogEvent(name, std::vector<AnalyticsParameter>{{parameterName, value}}, error);
}

bool Analytics::LogEvent(const std::string& name, const std::vector<AnalyticsParameter>& parameters,
                         std::string* error) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::Event;
    r.name = name;
    r.parameters = parameters;
    return Keep(std::move(r), error);
}

bool Analytics::SetUserProperty(const std::string& name, const std::string& value, std::string* error) {
    AnalyticsRecord r;
    r.kind = AnalyticsRecord::Kind::UserProperty;
    r.name = name;
    r.value = value;
    return Keep(std::move(r), error);
}

std::vector<AnalyticsRecord> Analytics::Records() {
    std::lock_guard lock(S().mutex);
    return S().records;
}

std::vector<AnalyticsRecord> Analytics::Events() {
    std::vector<AnalyticsRecord> out;
    // Records() returns a copy, so its elements can be moved out without touching the stored list.
    for (auto& r : Records())
        if (r.kind == AnalyticsRecord::Kind::Event) out.push_back(std::move(r));
    return out;
}

std::optional<std::string> Analytics::UserProperty(const std::string& name) {
    std::lock_guard lock(S().mutex);
    // Searched from the newest record back: after "ON" and then "OFF" for one name the answer is
    // "OFF".
    for (auto it = S().records.rbegin(); it != S().records.rend(); ++it)
        if (it->kind == AnalyticsRecord::Kind::UserProperty && it->name == name) return it->value;
    return std::nullopt;
}

void Analytics::FailNext(int count, const std::string& reason) {
    std::lock_guard lock(S().mutex);
    S().failures = count;
    S().failReason = reason;
}

void Analytics::Reset() {
    std::lock_guard lock(S().mutex);
    S().collection = false;
    S().records.clear();
    S().failures = 0;
    S().failReason.clear();
    S().checkedFile.clear();
    S().writeFailing = false;
}

} // namespace platform
