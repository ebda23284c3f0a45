#pragma once
// The game loop shared by the window and the headless runner: opens the data
// folder, seeds the random streams, loads the start scene and runs frames,
// with a script when one is given, until the game quits.
#include <string>

#include "app/FrontEnd.h"
#include "app/Options.h"

namespace app {

// The final save at quit failed: what was played since the last good save is lost.
constexpr int kExitSaveFailed = 3;

struct RunResult {
    int exitCode = 0;      // 0 when the game quit; 1 a script or screenshot failure; 2 bad input; 3 not saved
    std::string message;   // what to print when it did not go well
    long long frames = 0;  // frames run
};

// The scenes must be registered first (content::RegisterAll, or a test's own).
RunResult RunGame(const Options& options, FrontEnd& frontEnd, const std::string& startScene);

// Empty when the folder exists (it is created if need be) and is a folder; else why not.
std::string DataFolderError(const std::string& folder);
// Empty when the folder a screenshot goes into exists; else why not.
std::string ScreenshotPathError(const std::string& path);

// The whole executable: reads the flags, picks the front end and runs.
int Main(const std::vector<std::string>& args);

} // namespace app
