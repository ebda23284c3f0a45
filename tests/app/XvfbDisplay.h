#pragma once
// A private X display for window tests: starts Xvfb on a free display number
// and points DISPLAY at it; stops it again when it goes away.
#include <string>
#include <sys/types.h>

namespace apptest {

class XvfbDisplay {
public:
    XvfbDisplay();
    ~XvfbDisplay();
    XvfbDisplay(const XvfbDisplay&) = delete;
    XvfbDisplay& operator=(const XvfbDisplay&) = delete;

    bool ok() const { return !display_.empty(); }
    // Why there is no display (Xvfb missing or failed to start).
    const std::string& why() const { return why_; }
    const std::string& display() const { return display_; }

private:
    pid_t pid_ = -1;
    std::string display_, why_, oldDisplay_;
    bool hadDisplay_ = false;
};

} // namespace apptest
