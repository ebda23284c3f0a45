#pragma once
// Force-included in the fuzz build of the game: clang 14 with the system's C++
// library has no std::source_location (the library needs a builtin clang 14
// lacks), and the game's log helper takes one. The same members, from the
// builtins clang 14 does have; only where the library provides none.
#include <source_location>
#if !__has_builtin(__builtin_source_location) && !defined(__cpp_lib_source_location)
#include <cstdint>
namespace std {
struct source_location {
    static constexpr source_location current(const char* file = __builtin_FILE(),
                                             const char* function = __builtin_FUNCTION(),
                                             uint_least32_t line = __builtin_LINE()) noexcept {
        source_location l;
        l.file_ = file;
        l.function_ = function;
        l.line_ = line;
        return l;
    }
    constexpr const char* file_name() const noexcept { return file_; }
    constexpr const char* function_name() const noexcept { return function_; }
    constexpr uint_least32_t line() const noexcept { return line_; }
    constexpr uint_least32_t column() const noexcept { return 0; }

private:
    const char* file_ = "";
    const char* function_ = "";
    uint_least32_t line_ = 0;
};
} // namespace std
#endif
