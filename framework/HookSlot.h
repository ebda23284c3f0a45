#pragma once
// One installed implementation per hook interface: a folder declares what it
// needs of a folder built after it, and content/GameHooks.cpp installs the
// later folder's answer. Until something is installed the interface's own
// defaults answer "nothing available", so a folder runs alone in its tests.
#include <memory>
#include <utility>

template <class Interface>
class HookSlot {
public:
    // The installed implementation, or the do-nothing one.
    static Interface& Get() {
        static Interface none;
        return installed_ ? *installed_ : none;
    }
    static void Install(std::shared_ptr<Interface> impl) { installed_ = std::move(impl); }
    static bool Installed() { return installed_ != nullptr; }
    static void Reset() { installed_.reset(); }

private:
    static inline std::shared_ptr<Interface> installed_;
};
