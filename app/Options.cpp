/*
 * Turns the argument list into an Options value in one pass from left to right, stopping at the
 * first argument it cannot accept and returning that reason in the result. The value of a flag
 * comes from its own text or from the argument after it, and is checked on the spot, so a later
 * repeat of a flag replaces the earlier value. The default data folder is worked out last, from
 * the environment lookup passed in, because --data-dir may stand anywhere on the line.
 */
#include "app/Options.h"

#include <charconv>

namespace app {

namespace {

// Accepts the text only if all of it is one number that fits T. from_chars skips no spaces and
// takes no plus sign, and an unsigned T takes no minus, so "-1" is refused as a seed. For "7x" it
// reads 7 but stops at the x, so ptr is not the end and the result is nullopt; a number too large
// for T comes back as an error in ec.
template <class T>
std::optional<T> ParseWhole(const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
    return value;
}

} // namespace

std::string DefaultDataDir(const std::function<std::optional<std::string>(const char*)>& getenv) {
    // A relative XDG_DATA_HOME is invalid and ignored.
    if (auto xdg = getenv("XDG_DATA_HOME"); xdg && !xdg->empty() && (*xdg)[0] == '/') return *xdg + "/orvanthe";
    if (auto home = getenv("HOME"); home && !home->empty()) return *home + "/.local/share/orvanthe";
    return "";
}

OptionsResult ParseOptions(const std::vector<std::string>& args,
                           const std::function<std::optional<std::string>(const char*)>& getenv) {
    OptionsResult result;
    Options& o = result.options;
    bool dataDirGiven = false;

    for (size_t i = 0; i < args.size(); ++i) {
        std::string flag = args[i];
        std::optional<std::string> inlineValue;
        // Splits at the first '=' of an argument that starts with "--": "--seed=7" becomes flag
        // "--seed" with value "7", and "--script=a=b" keeps "a=b" as the value. The short -h is
        // not split.
        if (auto eq = flag.find('='); flag.rfind("--", 0) == 0 && eq != std::string::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // Call this at most once per flag: without an inline value it moves i on, so the loop does
        // not read the value as a flag of its own. The next argument is taken whatever it looks
        // like. "--data-dir=" gives an empty string rather than nullopt, which is why the callers
        // that need text test for both.
        auto value = [&]() -> std::optional<std::string> {
            if (inlineValue) return inlineValue;
            if (i + 1 < args.size()) return args[++i];
            return std::nullopt;
        };
        auto fail = [&](const std::string& why) {
            result.error = why;
            return result;
        };

        if (flag == "--headless" || flag == "--help" || flag == "-h") {
            if (inlineValue) return fail(flag + " takes no value");
            if (flag == "--headless") o.headless = true;
            else o.help = true;
        } else if (flag == "--data-dir") {
            auto v = value();
            if (!v || v->empty()) return fail("--data-dir needs a folder");
            o.dataDir = *v;
            dataDirGiven = true;
        } else if (flag == "--content-dir") {
            auto v = value();
            if (!v || v->empty()) return fail("--content-dir needs a folder");
            o.contentDir = *v;
        } else if (flag == "--seed") {
            auto v = value();
            // A missing value and an unreadable one both end as nullopt here, so one check covers
            // them; the message then shows '' for the missing one.
            auto n = v ? ParseWhole<uint64_t>(*v) : std::nullopt;
            if (!n) return fail("--seed needs a whole number from 0 up, not '" + v.value_or("") + "'");
            o.seed = n;
        } else if (flag == "--frames") {
            auto v = value();
            auto n = v ? ParseWhole<int64_t>(*v) : std::nullopt;
            if (!n || *n < 0) return fail("--frames needs a whole number from 0 up, not '" + v.value_or("") + "'");
            o.frames = n;
        } else if (flag == "--screenshot" || flag == "--script") {
            auto v = value();
            if (!v || v->empty()) return fail(flag + " needs a file");
            (flag == "--script" ? o.script : o.screenshot) = *v;
        } else {
            // Shows args[i] rather than flag, so an unknown "--foo=1" is reported with its value.
            return fail("unknown argument '" + args[i] + "'");
        }
    }

    if (!dataDirGiven) {
        o.dataDir = DefaultDataDir(getenv);
        // Help is exempt: it must still be printed where no data folder can be worked out.
        if (o.dataDir.empty() && !o.help) result.error = "no data folder: set HOME or give --data-dir";
    }
    return result;
}

std::string Usage() {
    return "usage: orvanthe [--data-dir DIR] [--seed N] [--headless] [--frames N]\n"
           "                [--screenshot FILE] [--script FILE] [--content-dir DIR]\n"
           "  --data-dir DIR     where the saved game and settings live\n"
           "                     (default $XDG_DATA_HOME/orvanthe or ~/.local/share/orvanthe)\n"
           "  --seed N           seed the random streams (a fresh seed each run otherwise)\n"
           "  --headless         run without a window, as fast as possible, 1/30 s a frame\n"
           "  --frames N         stop after N frames\n"
           "  --screenshot FILE  write a PNG of the last frame\n"
           "  --script FILE      run a script of commands against the game\n"
           "  --content-dir DIR  read the game's data files from DIR (default: the built-in folder)\n"
           "script commands, one a line (# starts a comment):\n"
           "  wait S | frames N | tap NAME | tapat X Y | drag X1 Y1 X2 Y2 S | key back |\n"
           "  screenshot FILE | expect TEXT | quit\n"
           "  points are screen pixels from the top-left corner\n";
}

} // namespace app
