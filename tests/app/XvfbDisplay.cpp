/*
 * Runs an Xvfb server as a child process and points DISPLAY at it for the life of the object. The
 * constructor looks for the binary on PATH, forks, and reads the display number back through a
 * pipe; a failure at any of these steps sets why_ and leaves display_ empty, which is what ok()
 * tests. DISPLAY changes only once a number has arrived, and its old value is kept so that the
 * destructor can put it back or unset it. Clients of the display must be gone before the object
 * is, since the destructor terminates the server.
 */
#include "tests/app/XvfbDisplay.h"

#include <cerrno>
#include <fcntl.h>
#include <csignal>
#include <cstdlib>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <vector>

namespace apptest {

namespace {

std::string FindXvfb() {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "/usr/bin:/bin";
    size_t start = 0;
    // With "/usr/bin:/bin" this tries /usr/bin/Xvfb, then /bin/Xvfb, and ends when start has
    // passed the end of the string.
    while (start <= dirs.size()) {
        size_t end = dirs.find(':', start);
        if (end == std::string::npos) end = dirs.size();
        std::string candidate = dirs.substr(start, end - start) + "/Xvfb";
        if (access(candidate.c_str(), X_OK) == 0) return candidate;
        start = end + 1;
    }
    return "";
}

} // namespace

XvfbDisplay::XvfbDisplay() {
    std::string xvfb = FindXvfb();
    if (xvfb.empty()) {
        why_ = "Xvfb is not installed (scripts/install-deps.sh installs the xvfb package)";
        return;
    }
    int fds[2];
    if (pipe(fds) != 0) {
        why_ = "no pipe for Xvfb";
        return;
    }
    pid_ = fork();
    if (pid_ == 0) {
        close(fds[0]);
        // Xvfb picks a free display itself and writes its number to the pipe.
        std::string fd = std::to_string(fds[1]);
        int devnull = open("/dev/null", O_WRONLY);
        if (devnull >= 0) {
            dup2(devnull, STDOUT_FILENO);
            dup2(devnull, STDERR_FILENO);
        }
        execl(xvfb.c_str(), "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x720x24", "-nolisten", "tcp",
              static_cast<char*>(nullptr));
        _exit(127);
    }
    // The parent has to drop its write end. The child then holds the last one, so a failed exec
    // gives end of file at once instead of a full 10 s wait in poll.
    close(fds[1]);
    if (pid_ < 0) {
        close(fds[0]);
        why_ = "cannot start Xvfb";
        return;
    }
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    // The display number arrives once the server is ready for clients.
    while (poll(&p, 1, 10000) > 0) {
        char buf[32];
        ssize_t n = read(fds[0], buf, sizeof buf);
        if (n <= 0) break;
        number.append(buf, static_cast<size_t>(n));
        if (number.find('\n') != std::string::npos) break;
    }
    close(fds[0]);
    while (!number.empty() && (number.back() == '\n' || number.back() == '\r')) number.pop_back();
    if (number.empty()) {
        why_ = "Xvfb did not start";
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
        return;
    }
    display_ = ":" + number;
    if (const char* old = std::getenv("DISPLAY")) {
        hadDisplay_ = true;
        oldDisplay_ = old;
    }
    setenv("DISPLAY", display_.c_str(), 1);
}

XvfbDisplay::~XvfbDisplay() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    if (hadDisplay_) setenv("DISPLAY", oldDisplay_.c_str(), 1);
    else if (!display_.empty()) unsetenv("DISPLAY");
}

} // namespace apptest
