#pragma once
// The system's display, sound and message-bus libraries keep allocations for
// the life of the process; in sanitizer builds they are not this game's leaks.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

struct ForeignAllocations {
#if defined(__SANITIZE_ADDRESS__)
    ForeignAllocations() { __lsan_disable(); }
    ~ForeignAllocations() { __lsan_enable(); }
#else
    ForeignAllocations() {}
    ~ForeignAllocations() {}
#endif
    ForeignAllocations(const ForeignAllocations&) = delete;
    ForeignAllocations& operator=(const ForeignAllocations&) = delete;
};

} // namespace engine
