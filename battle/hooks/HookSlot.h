#pragma once
// One installed implementation per hook interface. Each subsystem built above
// the battle and the map fills its own interface from the running game's
// composition; until it does, the interface's own defaults answer "nothing
// available", so a battle or the map runs alone.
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
