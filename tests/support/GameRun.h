#pragma once
// One run of the real orvanthe executable, for the tests that play it as a
// player does: a data folder of its own, optionally a returning player seeded
// into its store, a settings file and a loopback server for the outside
// services; then a script played to its end (or held at a line of it, to be
// killed or let go there), and what the run left behind (exit code, log,
// store, files).
//
//   test::GameRun run("orvanthe-bank");
//   run.ReturningPlayer(30).WithServer(kServerNow);
//   const test::GameRun::Outcome out = run.Play("frames 600\ntap ButtonPressUpgradeBank\nquit\n");
//   ASSERT_TRUE(out.Succeeded()) << out.log;
//   EXPECT_EQ(run.Store().GetInt("playerGems", 0), 7);
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "tests/support/LocalServer.h"
#include "tests/support/PlayerSeeds.h"
#include "tests/support/TempDir.h"

namespace test {

// The game is built one folder above the test programs.
std::string GameExecutablePath();
// The shipped remote values (content/data/Data/RemoteConfigDefaults.json) with
// the members in `raw` (JSON text by key) in place of theirs.
std::string ShippedRemoteWith(const std::map<std::string, std::string>& raw);

class GameRun {
public:
    struct Outcome {
        bool exited = false;   // ended by exiting, not by a signal
        int exitCode = -1;
        int signal = 0;
        bool timedOut = false; // killed by the time limit
        bool held = false;     // reached the hold line (and was ended there by a kill)
        std::string log;       // stdout and stderr together
        bool Succeeded() const { return exited && exitCode == 0; }
    };

    explicit GameRun(const std::string& prefix = "orvanthe-run");
    ~GameRun();
    GameRun(const GameRun&) = delete;
    GameRun& operator=(const GameRun&) = delete;

    // Whether the executable is built (a test skips without it).
    static bool Available();

    const std::string& Root() const { return dir_.Path(); }
    // The data folder of the runs from here on: `name` under Root(), or an
    // absolute path as it stands (made by the first seed or settings written
    // there, or by the game).
    GameRun& Folder(const std::string& name);
    const std::string& DataDir() const { return data_; }
    const TempDir& Dir() const { return dir_; }

    // A player past the first-run tutorial, privacy accepted, at `wave`, who
    // has seen this version's news.
    GameRun& ReturningPlayer(int wave = 30);
    // More rows for the store, written before the run.
    GameRun& Seed(const std::function<void(engine::KeyValueStore&)>& rows);
    // DATA_DIR/settings.json. With a server, its addresses are added to this text.
    GameRun& Settings(const std::string& json);
    // A loopback server answering the server clock at `serverNow` and taking
    // the connectivity check; with `remoteConfig`, it also serves that as the
    // fetched remote configuration, without it there is none (unless the
    // settings name a file). Its addresses go into settings.json, but for a
    // section the settings mark offline.
    GameRun& WithServer(double serverNow, const std::string& remoteConfig = "");
    // The same addresses for a server the test keeps (shared by several runs).
    GameRun& UseServer(LocalServer& server);
    LocalServer* Server() { return server_; }
    GameRun& Args(std::vector<std::string> extra);   // more command-line flags
    GameRun& Env(const std::string& name, const std::string& value);
    // Runs in a window on `display` (an X display such as ":99") instead of headless.
    GameRun& InWindow(const std::string& display);
    // A hang guard: Finish kills a run still going `seconds` after it started.
    GameRun& TimeLimit(int seconds);
    // Writes past `bytes` in a file fail as on a full disk (0: no limit).
    GameRun& FileSizeLimit(long long bytes);

    // Plays `script` (the text of a script file) to its end.
    Outcome Play(const std::string& script);
    // Starts the game on `script` and returns at once (for tests that kill it);
    // Finish waits for it.
    pid_t Start(const std::string& script);
    Outcome Finish(pid_t pid);

    // A script line that holds the game in the frame it stands in: it writes a
    // screenshot into a pipe the test reads only when it lets the game go.
    std::string HoldLine() const { return "screenshot " + dir_.File("hold.png"); }
    // Starts `script` and returns once the game is held at its hold line
    // (`*held` true) or has ended first; Finish waits for it.
    pid_t StartHeld(const std::string& script, bool* held);
    // Lets a held game play on.
    void Release();
    // Plays `script`; a game that reaches the hold line is ended there with `signal`.
    Outcome PlayAndKillAtHold(const std::string& script, int signal);
    // Runs the executable with exactly `args` (no headless, data folder or
    // script flags added) in this run's environment, to its end.
    Outcome Launch(const std::vector<std::string>& args);

    engine::KeyValueStore Store() const;
    std::string Read(const std::string& relativeToRoot) const { return dir_.Read(relativeToRoot); }
    std::string Log() const { return dir_.Read(LogName()); }

private:
    std::string LogName() const { return "run-" + std::to_string(runs_) + ".log"; }
    void WriteSeedAndSettings();
    pid_t Spawn(const std::vector<std::string>& args);
    void CloseHold();

    TempDir dir_;
    std::string data_;
    std::vector<std::function<void(engine::KeyValueStore&)>> seeds_;
    std::string settings_;
    std::unique_ptr<LocalServer> ownServer_;
    LocalServer* server_ = nullptr;
    bool serveConfig_ = false;
    std::vector<std::string> args_;
    std::vector<std::pair<std::string, std::string>> env_;
    std::string display_;
    int limit_ = 0;
    long long fileSizeLimit_ = 0;
    int holdFd_ = -1;
    std::chrono::steady_clock::time_point started_;
    int runs_ = 0;
};

} // namespace test
