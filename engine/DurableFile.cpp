/*
 * Does file work through raw POSIX calls and reports failures as text built from errno instead of
 * throwing. Data and name reach the disk separately: fsync on a file covers its bytes, while a
 * created or renamed entry needs an fsync on its folder, which is why SyncFolder follows the calls
 * that change names. WriteAll carries the writing for Write, AppendLine and CheckWritable. Mostly
 * an empty string means success, but KeepAside returns the new path and uses empty for failure.
 */
#include "engine/DurableFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>

namespace engine {
namespace {

namespace fs = std::filesystem;

// Reads errno, so it must run straight after the failed call, before another call can overwrite
// it.
std::string Why(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// write may take less than it was given: if 6 of 10 bytes go, the next round offers the last 4. A
// signal that interrupts it is a retry, not a failure.
bool WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        data.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// A new or renamed entry lives in the folder's own data, so without this a power cut could lose
// the name of a file whose content was synced.
std::string SyncFolder(const fs::path& folder) {
    const std::string name = folder.empty() ? std::string(".") : folder.string();
    const int fd = ::open(name.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return Why("open the folder");
    std::string why;
    if (::fsync(fd) != 0) why = Why("sync the folder");
    ::close(fd);
    return why;
}

// "/data/a.txt" gives "/data", and a bare "a.txt" gives "." so that there is a folder to open.
fs::path FolderOf(const std::string& path) {
    fs::path folder = fs::path(path).parent_path();
    return folder.empty() ? fs::path(".") : folder;
}

} // namespace

std::string DurableFile::Write(const std::string& path, std::string_view content, bool privateFile) {
    static std::atomic<unsigned> counter{0};
    // The process id separates processes and the counter separates calls within one, while O_EXCL
    // refuses a name already in use. Staying beside the target keeps the rename inside one file
    // system, where it is atomic.
    const std::string temp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, privateFile ? 0600 : 0644);
    if (fd < 0) return Why("create the temporary file");
    std::string why;
    if (!WriteAll(fd, content)) why = Why("write");
    else if (::fsync(fd) != 0) why = Why("sync");
    // The descriptor is closed on every path, but an earlier failure keeps its message.
    if (::close(fd) != 0 && why.empty()) why = Why("close");
    // Must come after the sync: renaming first could leave the target name on content that is not
    // yet on disk.
    if (why.empty() && ::rename(temp.c_str(), path.c_str()) != 0) why = Why("rename");
    if (!why.empty()) {
        ::unlink(temp.c_str());
        return why;
    }
    return SyncFolder(FolderOf(path));
}

std::string DurableFile::AppendLine(const std::string& path, std::string_view line) {
    struct stat st {};
    // Remembered before the open creates the file, since a new name also needs its folder synced.
    const bool existed = ::stat(path.c_str(), &st) == 0;
    // O_NONBLOCK makes the open of a FIFO without a reader fail at once instead of waiting for
    // one.
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) return Why("open");
    std::string why;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) why = "not a regular file";
    std::string whole(line);
    whole += '\n';
    if (why.empty() && !WriteAll(fd, whole)) {
        why = Why("write");
        // st_size was taken before the write, so this cuts a half-written line off again.
        if (::ftruncate(fd, st.st_size) != 0) why += "; the line may be cut short";
    }
    if (why.empty() && ::fsync(fd) != 0) why = Why("sync");
    if (::close(fd) != 0 && why.empty()) why = Why("close");
    if (why.empty() && !existed) why = SyncFolder(FolderOf(path));
    return why;
}

std::string DurableFile::CreateFolders(const std::string& path) {
    if (path.empty()) return "no folder";
    const fs::path folder(path);
    std::error_code ec;
    if (fs::is_directory(folder, ec)) return "";
    // Parents are made first: "a/b/c" handles "a", then "a/b", then itself. The root is its own
    // parent, which ends the recursion.
    if (folder.has_parent_path() && folder.parent_path() != folder) {
        if (std::string why = CreateFolders(folder.parent_path().string()); !why.empty()) return why;
    }
    // EEXIST is accepted because another process may have made the folder meanwhile; the check
    // below tells a folder from a file of that name.
    if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) return Why("create the folder");
    if (!fs::is_directory(folder, ec)) return "something other than a folder is in its place";
    return SyncFolder(FolderOf(path));
}

DurableFile::ReadResult DurableFile::Read(const std::string& path, size_t maxBytes) {
    ReadResult result;
    // Without O_NONBLOCK a FIFO would hold the open until a writer came.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        // ENOTDIR means that a part of the path is a file, so nothing can exist below it, and it
        // counts as missing too.
        if (errno == ENOENT || errno == ENOTDIR) result.missing = true;
        else result.error = Why("open");
        return result;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) result.error = Why("stat");
    else if (!S_ISREG(st.st_mode)) result.error = "not a regular file";
    else if (static_cast<unsigned long long>(st.st_size) > maxBytes)
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
    if (!result.error.empty()) {
        ::close(fd);
        return result;
    }
    std::string text;
    // The spare byte reveals growth after fstat. A 5-byte file gets room for 6: normally 5 bytes
    // arrive and the next read returns 0, but a sixth byte makes got exceed a limit of 5.
    text.resize(static_cast<size_t>(st.st_size) + 1);
    size_t got = 0;
    while (got < text.size()) {
        const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            result.error = Why("read");
            break;
        }
        if (n == 0) break;
        got += static_cast<size_t>(n);
    }
    ::close(fd);
    if (!result.error.empty()) return result;
    if (got > maxBytes) {
        result.error = "larger than " + std::to_string(maxBytes) + " bytes";
        return result;
    }
    text.resize(got);
    result.text = std::move(text);
    return result;
}

std::string DurableFile::KeepAside(const std::string& path) {
    std::error_code ec;
    for (int n = 1; n < 1000; ++n) {
        const std::string target = path + ".damaged-" + std::to_string(n);
        // symlink_status does not follow links, so even a dangling link counts as taken; rename
        // would otherwise replace it.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        if (::rename(path.c_str(), target.c_str()) != 0) return "";
        SyncFolder(FolderOf(path));
        return target;
    }
    return "";
}

std::string DurableFile::CheckWritable(const std::string& folder) {
    const std::string probe = (fs::path(folder) / (".write-check-" + std::to_string(::getpid()))).string();
    // O_NOFOLLOW makes the open fail if the probe's name is a symbolic link, so the probe cannot
    // truncate the file behind it.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return Why("create a file");
    std::string why;
    if (!WriteAll(fd, "x")) why = Why("write");
    ::close(fd);
    ::unlink(probe.c_str());
    return why;
}

} // namespace engine
