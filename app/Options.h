#pragma once
// The command line of the game executable.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
    std::string dataDir;              // the default data folder when no --data-dir is given
    std::optional<uint64_t> seed;     // a fresh seed each run when absent
    bool headless = false;
    std::optional<int64_t> frames;    // stop after this many frames
    std::string screenshot;           // a PNG of the last frame, written on the way out
    std::string script;
    std::string contentDir;           // the game's data files; the folder it was built with when empty
    bool help = false;
};

struct OptionsResult {
    Options options;
    std::string error;                // empty when the line was understood
    bool ok() const { return error.empty(); }
};

// Reads the flags (without the program name). Both "--seed 7" and "--seed=7"
// work. `getenv` answers environment variables for the default data folder.
OptionsResult ParseOptions(const std::vector<std::string>& args,
                           const std::function<std::optional<std::string>(const char*)>& getenv);

// $XDG_DATA_HOME/orvanthe when that is an absolute path, else ~/.local/share/orvanthe;
// empty when neither variable is set.
std::string DefaultDataDir(const std::function<std::optional<std::string>(const char*)>& getenv);

std::string Usage();

} // namespace app
