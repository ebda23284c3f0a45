// A preload library that plays a disk which keeps only what was synced: the
// game's writes under POWERCUT_ROOT go to the real files (the game reads back
// what it wrote), while a model holds what a power cut would leave - each
// file's content as of its last fsync/fdatasync, and each folder's entries as
// of the folder's last sync (entries that were on disk at start count as
// synced). The sync calls under the root are numbered from 1; at the one
// numbered POWERCUT_AT (before it takes effect) the model is written out as a
// folder tree to POWERCUT_IMAGE and the process is killed, as the power would
// be. POWERCUT_COUNT, when set, names a file that always holds the number of
// sync calls seen so far. After each sync of prefs.sqlite3 or its -wal the
// live store files are copied to POWERCUT_SYNCED: the store as of its last
// synced commit, which the image's store must equal.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <stdarg.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>

namespace {

using OpenFn = int (*)(const char*, int, ...);
using OpenAtFn = int (*)(int, const char*, int, ...);
using FopenFn = FILE* (*)(const char*, const char*);
using SyncFn = int (*)(int);
using RenameFn = int (*)(const char*, const char*);
using RenameAtFn = int (*)(int, const char*, int, const char*);
using RenameAt2Fn = int (*)(int, const char*, int, const char*, unsigned);
using PathFn = int (*)(const char*);
using PathAtFn = int (*)(int, const char*, int);
using MkdirFn = int (*)(const char*, mode_t);
using MkdirAtFn = int (*)(int, const char*, mode_t);

// RTLD_NEXT finds the next definition after this library, normally libc's. A plain call by name
// from here could land in the wrapper below and call itself again.
template <class F>
F Real(const char* name) {
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

// One flag per thread, so bookkeeping on one thread does not hide another thread's calls from the
// model.
thread_local bool inside = false;   // the shim's own calls pass straight through

// Puts back the earlier value instead of clearing it, so a nested Guard does not switch tracking
// on again while an outer one is still at work.
struct Guard {
    bool was;
    Guard() : was(inside) { inside = true; }
    ~Guard() { inside = was; }
};

// Files and folders are known by id, not by path, so a rename changes only `live`; what was synced
// stays tied to the id. Say save is id 3 and its folder is synced, then tmp is written as id 5,
// synced and renamed over save. Now `live` has save as 5, but `entries` still has save as 3, so a
// cut leaves the old content until the folder is synced again.
struct Model {
    // Recursive because Moved calls Removed, and both call Ready, while the lock may already be
    // held.
    std::recursive_mutex mutex;
    bool ready = false;
    std::string root;
    // Zero means no cut, since the first sync is number 1.
    long cutAt = 0;
    long syncs = 0;
    std::string image, countFile, synced;
    unsigned long long nextId = 1;
    std::map<std::string, unsigned long long> live;      // path under the root -> id
    std::map<unsigned long long, bool> isDir;
    // Kept after an unlink or a replacing rename, because a folder's last synced entries may still
    // point at the id.
    std::map<unsigned long long, std::string> content;   // what a file's last sync left
    std::map<unsigned long long, std::map<std::string, unsigned long long>> entries;   // a folder's last sync
};

Model& M() {
    static Model* model = new Model();   // never destroyed: calls may come during exit
    return *model;
}

std::string ReadWhole(const std::string& path) {
    std::string out;
    // O_NONBLOCK keeps the open from hanging if the path turns out to be a pipe with no writer. A
    // file that cannot be opened reads as empty.
    const int fd = Real<OpenFn>("open")(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return out;
    char buffer[65536];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) out.append(buffer, static_cast<size_t>(n));
    ::close(fd);
    return out;
}

void WriteWhole(const std::string& path, const std::string& bytes) {
    const int fd = Real<OpenFn>("open")(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return;
    // write may take only part of the bytes, so the loop goes on from where the last one stopped;
    // an error ends it and leaves the file short.
    for (size_t done = 0; done < bytes.size();) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
}

// Lexically tidied absolute path ("//", "/./" and "/x/.." folded).
std::string Tidy(const std::string& path) {
    // Builds the result part by part: "/a/./b/../c//d" grows to "/a/b", drops back to "/a" at the
    // "..", and ends as "/a/c/d". A ".." at the top has nothing to drop, so "/.." gives "/".
    std::string out;
    size_t i = 0;
    while (i < path.size()) {
        size_t j = path.find('/', i);
        if (j == std::string::npos) j = path.size();
        const std::string part = path.substr(i, j - i);
        if (part == "..") {
            const size_t cut = out.rfind('/');
            out.erase(cut == std::string::npos ? 0 : cut);
        } else if (!part.empty() && part != ".") {
            out += "/" + part;
        }
        i = j + 1;
    }
    return out.empty() ? "/" : out;
}

// Asks the kernel which path the descriptor has now, so a file renamed while open is found under
// its new name. A deleted one comes back with a suffix and matches no entry in `live`. Empty on
// failure, which Under rejects.
std::string FdPath(int fd) {
    char link[64], target[PATH_MAX];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, target, sizeof target - 1);
    if (n <= 0) return "";
    // readlink does not null-terminate, so the length has to come from its return value.
    return std::string(target, static_cast<size_t>(n));
}

// The path as the model names it: absolute, its folder's symlinks resolved.
std::string Absolute(int dirFd, const char* path) {
    if (!path) return "";
    std::string p = path;
    if (p.empty()) return "";
    if (p[0] != '/') {
        std::string base;
        if (dirFd == AT_FDCWD) {
            char cwd[PATH_MAX];
            if (!::getcwd(cwd, sizeof cwd)) return "";
            base = cwd;
        } else {
            base = FdPath(dirFd);
        }
        p = base + "/" + p;
    }
    p = Tidy(p);
    const size_t slash = p.rfind('/');
    const std::string folder = slash == 0 ? "/" : p.substr(0, slash);
    // Only the folder is resolved: the last part may not exist yet, and unlink and rename act on a
    // link itself, not on its target. Resolving matters because the root and the paths from FdPath
    // have no symlinks in them, and the keys in `live` must match both. If the folder cannot be
    // resolved the tidied path is used as it is.
    char resolved[PATH_MAX];
    if (::realpath(folder.c_str(), resolved)) p = Tidy(std::string(resolved) + "/" + p.substr(slash + 1));
    return p;
}

// Strictly below the root, so the root itself gives false. The slash test keeps neighbours out:
// with root "/tmp/game", "/tmp/game2/x" has the same prefix but a "2" where the slash must be.
// Before Ready has set a root this is false for every path.
bool Under(const std::string& path) {
    const std::string& r = M().root;
    return !r.empty() && path.size() > r.size() && path.compare(0, r.size(), r) == 0 && path[r.size()] == '/';
}

std::string Parent(const std::string& path) { return path.substr(0, path.rfind('/')); }
std::string Name(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// Fills `live` and the synced side together, which is how what is found on disk starts out as
// already synced. lstat keeps it from following links out of the tree or round in a loop.
void Scan(const std::string& folder, unsigned long long id) {
    Model& m = M();
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = folder + "/" + name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) continue;
        const unsigned long long child = m.nextId++;
        m.live[path] = child;
        m.entries[id][name] = child;
        m.isDir[child] = S_ISDIR(st.st_mode);
        if (S_ISDIR(st.st_mode)) Scan(path, child);
        else if (S_ISREG(st.st_mode)) m.content[child] = ReadWhole(path);
    }
    ::closedir(dir);
}

// Loads the settings and scans the root once, on the first tracked call. Returns null when
// POWERCUT_ROOT is unset or does not resolve, and on later calls too, since `root` then stays
// empty; callers take null as "leave the model alone". Callers must hold a Guard, as the scan
// makes file calls of its own.
Model* Ready() {
    Model& m = M();
    std::lock_guard lock(m.mutex);
    if (m.ready) return m.root.empty() ? nullptr : &m;
    m.ready = true;
    const char* root = std::getenv("POWERCUT_ROOT");
    char resolved[PATH_MAX];
    if (!root || !::realpath(root, resolved)) return nullptr;
    m.root = resolved;
    if (const char* at = std::getenv("POWERCUT_AT")) m.cutAt = std::atol(at);
    if (const char* v = std::getenv("POWERCUT_IMAGE")) m.image = v;
    if (const char* v = std::getenv("POWERCUT_COUNT")) m.countFile = v;
    if (const char* v = std::getenv("POWERCUT_SYNCED")) m.synced = v;
    const unsigned long long rootId = m.nextId++;
    m.isDir[rootId] = true;
    m.live[m.root] = rootId;
    Scan(m.root, rootId);
    return &m;
}

// Walks `entries`, not `live`, so a file created but not yet listed by a sync of its folder is
// left out, and one unlinked since that sync is still written. A folder that was never synced
// comes out empty.
void WriteImage(const std::string& folder, unsigned long long id) {
    Model& m = M();
    Real<MkdirFn>("mkdir")(folder.c_str(), 0755);
    // The recursion can add to `entries` while this loop runs; that is fine because inserting into
    // a std::map leaves references to its other elements valid.
    for (const auto& [name, child] : m.entries[id]) {
        const std::string path = folder + "/" + name;
        if (m.isDir[child]) WriteImage(path, child);
        else WriteWhole(path, m.content[child]);   // a file never synced is empty
    }
}

// A new file starts with empty content and is not added to its parent's `entries`; only a sync of
// the parent does that. The path gets a fresh id, so it does not inherit the synced content of an
// earlier file with that name.
void Created(const std::string& path, bool dir) {
    Model* m = Ready();
    if (!m || !Under(path)) return;
    std::lock_guard lock(m->mutex);
    const unsigned long long id = m->nextId++;
    m->live[path] = id;
    m->isDir[id] = dir;
    if (dir) m->entries[id];
    else m->content[id];
}

// Touches `live` alone. The id, its content and the folder's synced entry stay, because an unlink
// is not on disk until the folder is synced.
void Removed(const std::string& path) {
    Model* m = Ready();
    if (!m || !Under(path)) return;
    std::lock_guard lock(m->mutex);
    for (auto it = m->live.lower_bound(path); it != m->live.end();) {
        const std::string& p = it->first;
        if (p != path && p.compare(0, path.size() + 1, path + "/") != 0) break;
        it = m->live.erase(it);
    }
}

// Takes the moved paths out of `live` first, then drops what stood at the target, then puts them
// back under the new name. Putting them back before Removed(to) would erase them again. A child
// keeps its tail: moving "/g/a" to "/g/b" turns "/g/a/x" into "/g/b/x".
void Moved(const std::string& from, const std::string& to) {
    Model* m = Ready();
    if (!m) return;
    std::lock_guard lock(m->mutex);
    std::map<std::string, unsigned long long> moved;
    for (auto it = m->live.lower_bound(from); it != m->live.end();) {
        const std::string& p = it->first;
        if (p != from && p.compare(0, from.size() + 1, from + "/") != 0) break;
        moved[to + p.substr(from.size())] = it->second;
        it = m->live.erase(it);
    }
    Removed(to);
    // Moved out of the root: the paths are forgotten in `live`, while the old folder's synced
    // entries still hold them.
    if (!Under(to)) return;
    for (auto& [p, id] : moved) m->live[p] = id;
}

void CopyStore(const Model& m) {
    if (m.synced.empty()) return;
    Real<MkdirFn>("mkdir")(m.synced.c_str(), 0755);
    for (const char* suffix : {"", "-wal"}) {
        const std::string from = m.root + "/prefs.sqlite3" + suffix;
        const std::string to = m.synced + "/prefs.sqlite3" + suffix;
        struct stat st {};
        // When a live file is gone its old copy is deleted as well, so a stale -wal is not left
        // beside a newer database. The unlink goes straight through because the caller's Guard is
        // set.
        if (::stat(from.c_str(), &st) == 0) WriteWhole(to, ReadWhole(from));
        else ::unlink(to.c_str());
    }
}

// Counts the call, cuts the power if this is the chosen one, and otherwise does the real sync and
// then brings the model up to date. Descriptors outside the root go straight to the real call and
// are not counted.
int Sync(int fd, SyncFn real) {
    if (inside) return real(fd);
    Guard guard;
    Model* m = Ready();
    const std::string path = m ? FdPath(fd) : "";
    if (!m || (!Under(path) && path != m->root)) return real(fd);
    // Held over the real sync too, so tracked syncs run one at a time and the numbers follow the
    // order in which they take effect.
    std::lock_guard lock(m->mutex);
    const long number = ++m->syncs;
    // Written before the cut is checked, so the file already includes the fatal call when the
    // process dies.
    if (!m->countFile.empty()) WriteWhole(m->countFile, std::to_string(number) + "\n");
    if (number == m->cutAt) {
        // The image is written before the real sync and before the model changes, so what this
        // call was meant to save is missing from it. SIGKILL cannot be caught, so no exit handler
        // or stream flush runs afterwards.
        WriteImage(m->image, m->live[m->root]);
        ::kill(::getpid(), SIGKILL);
    }
    const int rc = real(fd);
    auto it = m->live.find(path);
    // A failed sync promises nothing, so the model keeps its previous state, though the call has
    // been counted.
    if (rc != 0 || it == m->live.end()) return rc;
    if (m->isDir[it->second]) {
        auto& list = m->entries[it->second];
        list.clear();
        for (auto c = m->live.upper_bound(path); c != m->live.end(); ++c) {
            if (c->first.compare(0, path.size() + 1, path + "/") != 0) break;
            // Direct children only: for "/g/saves", "/g/saves/a" is listed but "/g/saves/old/b" is
            // not, as it belongs to the last sync of "old".
            if (c->first.find('/', path.size() + 1) == std::string::npos) list[Name(c->first)] = c->second;
        }
    } else {
        m->content[it->second] = ReadWhole(path);
        const std::string name = Name(path);
        if (Parent(path) == m->root && (name == "prefs.sqlite3" || name == "prefs.sqlite3-wal")) CopyStore(*m);
    }
    return rc;
}

// lstat, so a link counts as existing even when its target does not.
bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Shared by the open and creat wrappers; `at` picks which real function is called. Without O_CREAT
// no name can be added, so the call passes through. Truncating an existing file is not recorded
// either: its id and last synced content stand until the next sync.
int OpenCommon(int dirFd, const char* path, int flags, mode_t mode, bool at) {
    static const OpenFn realOpen = Real<OpenFn>("open");
    static const OpenAtFn realOpenAt = Real<OpenAtFn>("openat");
    auto call = [&] { return at ? realOpenAt(dirFd, path, flags, mode) : realOpen(path, flags, mode); };
    if (inside || !(flags & O_CREAT)) return call();
    Guard guard;
    const std::string abs = Absolute(at ? dirFd : AT_FDCWD, path);
    // Has to be asked before the call, since after a successful O_CREAT the file exists either
    // way.
    const bool existed = Exists(abs);
    const int fd = call();
    if (fd >= 0 && !existed) Created(abs, false);
    return fd;
}

} // namespace

extern "C" {

int open(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(AT_FDCWD, path, flags, mode, false);
}
int open64(const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(AT_FDCWD, path, flags, mode, false);
}
int openat(int dirFd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(dirFd, path, flags, mode, true);
}
int openat64(int dirFd, const char* path, int flags, ...) {
    mode_t mode = 0;
    if (flags & (O_CREAT | O_TMPFILE)) {
        va_list args;
        va_start(args, flags);
        mode = static_cast<mode_t>(va_arg(args, int));
        va_end(args);
    }
    return OpenCommon(dirFd, path, flags, mode, true);
}
// By definition creat is open with these three flags, so it can share the same path.
int creat(const char* path, mode_t mode) { return OpenCommon(AT_FDCWD, path, O_CREAT | O_WRONLY | O_TRUNC, mode, false); }
int creat64(const char* path, mode_t mode) { return creat(path, mode); }

// Needed beside the open wrappers because libc's fopen does not open its file through the exported
// open. Only modes with "w" or "a" can create a file; "r+" cannot, so it passes through.
static FILE* FopenCommon(const char* name, const char* path, const char* mode) {
    static const FopenFn real64 = Real<FopenFn>("fopen64");
    static const FopenFn real = Real<FopenFn>("fopen");
    const FopenFn f = std::strcmp(name, "fopen64") == 0 ? real64 : real;
    if (inside || !mode || !(std::strchr(mode, 'w') || std::strchr(mode, 'a'))) return f(path, mode);
    Guard guard;
    const std::string abs = Absolute(AT_FDCWD, path);
    const bool existed = Exists(abs);
    FILE* file = f(path, mode);
    if (file && !existed) Created(abs, false);
    return file;
}
FILE* fopen(const char* path, const char* mode) { return FopenCommon("fopen", path, mode); }
FILE* fopen64(const char* path, const char* mode) { return FopenCommon("fopen64", path, mode); }

int mkdir(const char* path, mode_t mode) {
    static const MkdirFn real = Real<MkdirFn>("mkdir");
    if (inside) return real(path, mode);
    Guard guard;
    const int rc = real(path, mode);
    // Recorded only on success; Absolute works for the new folder because it resolves just the
    // parent.
    if (rc == 0) Created(Absolute(AT_FDCWD, path), true);
    return rc;
}
int mkdirat(int dirFd, const char* path, mode_t mode) {
    static const MkdirAtFn real = Real<MkdirAtFn>("mkdirat");
    if (inside) return real(dirFd, path, mode);
    Guard guard;
    const int rc = real(dirFd, path, mode);
    if (rc == 0) Created(Absolute(dirFd, path), true);
    return rc;
}

int rename(const char* from, const char* to) {
    static const RenameFn real = Real<RenameFn>("rename");
    if (inside) return real(from, to);
    Guard guard;
    // Both names are worked out before the call, while they still resolve as the caller meant
    // them; the model moves only if the real rename succeeded.
    const std::string a = Absolute(AT_FDCWD, from), b = Absolute(AT_FDCWD, to);
    const int rc = real(from, to);
    if (rc == 0) Moved(a, b);
    return rc;
}
int renameat(int fromFd, const char* from, int toFd, const char* to) {
    static const RenameAtFn real = Real<RenameAtFn>("renameat");
    if (inside) return real(fromFd, from, toFd, to);
    Guard guard;
    const std::string a = Absolute(fromFd, from), b = Absolute(toFd, to);
    const int rc = real(fromFd, from, toFd, to);
    if (rc == 0) Moved(a, b);
    return rc;
}
int renameat2(int fromFd, const char* from, int toFd, const char* to, unsigned flags) {
    static const RenameAt2Fn real = Real<RenameAt2Fn>("renameat2");
    if (inside) return real(fromFd, from, toFd, to, flags);
    Guard guard;
    const std::string a = Absolute(fromFd, from), b = Absolute(toFd, to);
    const int rc = real(fromFd, from, toFd, to, flags);
    if (rc == 0) Moved(a, b);
    return rc;
}

static int RemovedCall(const char* name, const char* path) {
    // Looked up on each call, not kept in a static: three functions share this code, and a static
    // would hold on to whichever name came first.
    const PathFn real = Real<PathFn>(name);
    if (inside) return real(path);
    Guard guard;
    const std::string abs = Absolute(AT_FDCWD, path);
    const int rc = real(path);
    if (rc == 0) Removed(abs);
    return rc;
}
int unlink(const char* path) { return RemovedCall("unlink", path); }
int rmdir(const char* path) { return RemovedCall("rmdir", path); }
int remove(const char* path) { return RemovedCall("remove", path); }
// With AT_REMOVEDIR this also removes folders; the model treats both the same way.
int unlinkat(int dirFd, const char* path, int flags) {
    static const PathAtFn real = Real<PathAtFn>("unlinkat");
    if (inside) return real(dirFd, path, flags);
    Guard guard;
    const std::string abs = Absolute(dirFd, path);
    const int rc = real(dirFd, path, flags);
    if (rc == 0) Removed(abs);
    return rc;
}

int fsync(int fd) {
    static const SyncFn real = Real<SyncFn>("fsync");
    return Sync(fd, real);
}
// Handled just like fsync: in the model either one makes the file's whole current content durable.
int fdatasync(int fd) {
    static const SyncFn real = Real<SyncFn>("fdatasync");
    return Sync(fd, real);
}

} // extern "C"
