/*
 * Runs the game executable as a child process and gathers how it ended. The chained calls record
 * what a run needs; Start and Launch write the store rows and settings.json, raise the run number
 * and hand over to Spawn, and Finish waits for the child and reads its log. A held run adds a
 * named pipe that blocks the game while it writes its screenshot, until the pipe is drained or the
 * game killed. The log name and start time belong to the latest run, so finish one run before
 * starting the next.
 */
#include "tests/support/GameRun.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <thread>

#include "engine/DataFiles.h"
#include "engine/Json.h"

extern char** environ;

namespace test {

std::string GameExecutablePath() {
    const auto self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "orvanthe").string();
}

// Walks the shipped members in their own order, so a key in raw that the shipped file lacks is not
// added. Values in raw go in as JSON text: a string needs its own quotes.
std::string ShippedRemoteWith(const std::map<std::string, std::string>& raw) {
    const auto text = engine::DataFiles::ReadDataAsset("Data/RemoteConfigDefaults.json");
    const engine::JsonParseResult defaults = engine::Json::ParseObject(text.value_or(""));
    engine::JsonWriter out;
    for (const engine::JsonMember& m : defaults.value.Members()) {
        if (auto it = raw.find(m.key); it != raw.end())
            out.Raw(m.key, it->second);
        else
            out.Value(m.key, m.value);
    }
    return out.Text();
}

GameRun::GameRun(const std::string& prefix) : dir_(prefix), data_(dir_.File("data")) {
    std::filesystem::create_directories(data_);
}

GameRun::~GameRun() { CloseHold(); }

GameRun& GameRun::Folder(const std::string& name) {
    data_ = !name.empty() && name[0] == '/' ? name : dir_.File(name);
    return *this;
}

bool GameRun::Available() { return std::filesystem::exists(GameExecutablePath()); }

GameRun& GameRun::ReturningPlayer(int wave) {
    return Seed([wave](engine::KeyValueStore& store) { SeedReturningPlayer(store, wave); });
}

GameRun& GameRun::Seed(const std::function<void(engine::KeyValueStore&)>& rows) {
    // Seeds run in the order they were added, so a later one wins: ReturningPlayer(30) followed by
    // a seed setting playerWave to 5 leaves 5.
    seeds_.push_back(rows);
    return *this;
}

GameRun& GameRun::Settings(const std::string& json) {
    settings_ = json;
    return *this;
}

GameRun& GameRun::WithServer(double serverNow, const std::string& remoteConfig) {
    ownServer_ = std::make_unique<LocalServer>();
    server_ = ownServer_.get();
    server_->SetClock(serverNow);
    serveConfig_ = !remoteConfig.empty();
    if (serveConfig_) server_->Route(LocalServer::kConfigPath, remoteConfig);
    return *this;
}

GameRun& GameRun::UseServer(LocalServer& server) {
    ownServer_.reset();
    server_ = &server;
    serveConfig_ = false;
    return *this;
}

GameRun& GameRun::Args(std::vector<std::string> extra) {
    args_.insert(args_.end(), extra.begin(), extra.end());
    return *this;
}

GameRun& GameRun::Env(const std::string& name, const std::string& value) {
    env_.emplace_back(name, value);
    return *this;
}

GameRun& GameRun::InWindow(const std::string& display) {
    display_ = display;
    return *this;
}

GameRun& GameRun::TimeLimit(int seconds) {
    limit_ = seconds;
    return *this;
}

GameRun& GameRun::FileSizeLimit(long long bytes) {
    fileSizeLimit_ = bytes;
    return *this;
}

void GameRun::WriteSeedAndSettings() {
    // The store object goes out of scope at the end of this block, before the game opens the same
    // file. Clearing the seeds makes them apply once, so a second run in the folder keeps what the
    // first one saved.
    if (!seeds_.empty()) {
        std::filesystem::create_directories(data_);
        engine::KeyValueStore store(data_ + "/prefs.sqlite3");
        for (const auto& seed : seeds_) seed(store);
        store.Save();
        seeds_.clear();
    }
    // With neither settings nor a server, a settings.json already in the folder stays as it is.
    if (settings_.empty() && !server_) return;
    engine::JsonValue given;
    if (!settings_.empty()) given = engine::Json::ParseObject(settings_).value;
    // The server's addresses (JSON values by section and key) over what the test wrote there.
    struct Section {
        std::string name;
        std::vector<std::pair<std::string, std::string>> values;
    };
    std::vector<Section> sections;
    if (server_) {
        if (!given.Get("serverTime").Has("offline"))
            sections.push_back({"serverTime", {{"url", "\"" + server_->ClockUrl() + "\""}}});
        sections.push_back({"network", {{"probeHost", "\"127.0.0.1\""}, {"probePort", std::to_string(server_->Port())}}});
        // A server that serves no configuration stands for a service that has none,
        // unless the settings read it from a file.
        if (serveConfig_)
            sections.push_back({"remoteConfig", {{"url", "\"" + server_->ConfigUrl() + "\""}}});
        else if (!given.Get("remoteConfig").Has("file"))
            sections.push_back({"remoteConfig", {{"offline", "true"}}});
    }
    auto find = [&](const std::string& name) -> const Section* {
        for (const Section& section : sections)
            if (section.name == name) return &section;
        return nullptr;
    };
    // Merges one section: the test's members stay unless the server sets the same key. A network
    // section of {"probePort":1,"x":2} comes out as x, then probeHost and probePort with the
    // server's values.
    auto write = [&](const Section& section, const engine::JsonValue& written) {
        engine::JsonWriter object;
        for (const engine::JsonMember& m : written.Members()) {
            bool replaced = false;
            for (const auto& [key, value] : section.values) replaced = replaced || key == m.key;
            if (!replaced) object.Value(m.key, m.value);
        }
        for (const auto& [key, value] : section.values) object.Raw(key, value);
        return object;
    };
    engine::JsonWriter out;
    for (const engine::JsonMember& m : given.Members())
        if (!find(m.key)) out.Value(m.key, m.value);
    for (const Section& section : sections) out.Object(section.name, write(section, given.Get(section.name)));
    std::filesystem::create_directories(data_);
    std::ofstream(data_ + "/settings.json", std::ios::binary | std::ios::trunc) << out.Text();
}

pid_t GameRun::Start(const std::string& script) {
    WriteSeedAndSettings();
    // Raised before Spawn, which names the log by it: the first run has script-1.txt and
    // run-1.log.
    ++runs_;
    const std::string scriptFile = dir_.Write("script-" + std::to_string(runs_) + ".txt", script);
    std::vector<std::string> args;
    if (display_.empty()) args.push_back("--headless");
    args.insert(args.end(), {"--data-dir", data_, "--script", scriptFile});
    args.insert(args.end(), args_.begin(), args_.end());
    return Spawn(args);
}

GameRun::Outcome GameRun::Launch(const std::vector<std::string>& given) {
    WriteSeedAndSettings();
    ++runs_;
    return Finish(Spawn(given));
}

pid_t GameRun::Spawn(const std::vector<std::string>& given) {
    const std::string log = dir_.File(LogName());
    std::vector<std::string> args = {GameExecutablePath()};
    args.insert(args.end(), given.begin(), given.end());
    std::vector<char*> argv;
    // These pointers lead into the strings of args, which must not change or move until execve.
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    // The run sees neither the tester's display nor their data folder.
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string name = entry.substr(0, entry.find('='));
        if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "SDL_VIDEODRIVER" || name == "XDG_DATA_HOME" ||
            name == "HOME" || name == "LC_ALL" || name == "LC_MESSAGES" || name == "LANG")
            continue;
        bool replaced = false;
        for (const auto& [key, value] : env_) replaced = replaced || key == name;
        if (!replaced) env.push_back(entry);
    }
    env.push_back("HOME=" + dir_.Path());
    // Nor the tester's language: a first start takes it, and the texts a script expects are English.
    bool language = false;
    for (const auto& [key, value] : env_) language = language || key == "LC_ALL" || key == "LC_MESSAGES" || key == "LANG";
    if (!language) env.push_back("LANG=C.UTF-8");
    if (!display_.empty()) env.push_back("DISPLAY=" + display_);
    for (const auto& [key, value] : env_) env.push_back(key + "=" + value);
    std::vector<char*> envp;
    for (auto& e : env) envp.push_back(e.data());
    envp.push_back(nullptr);

    // Everything the child needs is made before the fork: after it, only calls
    // that are safe in a copy of a threaded process.
    const long long fileSizeLimit = fileSizeLimit_;
    started_ = std::chrono::steady_clock::now();
    // A failed fork returns -1 here; Finish then waits for nothing and reports a run that did not
    // exit.
    const pid_t pid = fork();
    if (pid == 0) {
        const int out = open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        // 127 marks a child that never became the game, here or when execve fails below. _exit
        // leaves the parent's copied buffers and exit handlers alone.
        if (out < 0 || in < 0) _exit(127);
        dup2(out, 1);
        dup2(out, 2);
        dup2(in, 0);
        // An ignored signal and a resource limit both outlive execve, so the game starts with
        // them. The limit holds for each file it writes, its log included.
        if (fileSizeLimit > 0) {
            signal(SIGXFSZ, SIG_IGN);   // a write past the limit fails with EFBIG instead
            const rlimit limit{static_cast<rlim_t>(fileSizeLimit), static_cast<rlim_t>(fileSizeLimit)};
            setrlimit(RLIMIT_FSIZE, &limit);
        }
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    return pid;
}

GameRun::Outcome GameRun::Finish(pid_t pid) {
    Outcome out;
    int status = 0;
    bool waited = false;
    if (pid > 0 && limit_ > 0) {
        // The time runs from the launch, not from this call: with a limit of 60 seconds, 50 spent
        // before Finish leave 10.
        const auto deadline = started_ + std::chrono::seconds(limit_);
        while (!waited) {
            const pid_t done = waitpid(pid, &status, WNOHANG);
            if (done == pid) waited = true;
            else if (done < 0) break;
            else if (std::chrono::steady_clock::now() >= deadline) {
                kill(pid, SIGKILL);
                out.timedOut = true;
                waited = waitpid(pid, &status, 0) == pid;
            } else std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    } else if (pid > 0) waited = waitpid(pid, &status, 0) == pid;
    // Without a reaped child the defaults stay: not exited, exit code -1, signal 0. A child ended
    // by a signal also has exit code -1.
    if (waited) {
        out.exited = WIFEXITED(status);
        out.exitCode = out.exited ? WEXITSTATUS(status) : -1;
        out.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    }
    out.log = Log();
    return out;
}

GameRun::Outcome GameRun::Play(const std::string& script) { return Finish(Start(script)); }

void GameRun::CloseHold() {
    if (holdFd_ >= 0) close(holdFd_);
    holdFd_ = -1;
}

pid_t GameRun::StartHeld(const std::string& script, bool* held) {
    // The read end is open before the game starts, so its write never waits for
    // a reader; the pipe is made small so the game blocks inside the write.
    CloseHold();
    const std::string fifo = dir_.File("hold.png");
    // mkfifo fails on an existing name, so the pipe of an earlier held run goes first.
    std::filesystem::remove(fifo);
    // O_NONBLOCK lets the read end open with no writer yet. O_CLOEXEC keeps it out of the game,
    // which would otherwise hold a reader of its own pipe.
    if (mkfifo(fifo.c_str(), 0600) == 0) holdFd_ = open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (holdFd_ >= 0) fcntl(holdFd_, F_SETPIPE_SZ, 4096);
    *held = false;
    const pid_t pid = Start(script);
    if (pid <= 0 || holdFd_ < 0) return pid;
    const auto deadline = started_ + std::chrono::seconds(limit_);
    for (;;) {
        pollfd p{holdFd_, POLLIN, 0};
        // Bytes in the pipe mean the game has reached its hold line and is writing; they are left
        // unread so that it stays there.
        if (poll(&p, 1, 20) > 0 && (p.revents & POLLIN)) {
            *held = true;
            return pid;
        }
        // Ended first: left for Finish to reap.
        siginfo_t info{};
        // WNOHANG also succeeds while the game still runs, with si_pid left 0, so the pid is
        // compared too.
        if (waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == pid)
            return pid;
        if (limit_ > 0 && std::chrono::steady_clock::now() >= deadline) return pid;   // Finish kills it
    }
}

void GameRun::Release() {
    if (holdFd_ < 0) return;
    // The picture read to its end: the game closes the file and plays on.
    fcntl(holdFd_, F_SETFL, 0);
    char buffer[65536];
    // With O_NONBLOCK cleared, read waits for more of the picture and returns 0 only once the game
    // has closed its end; otherwise a pipe drained faster than the game fills it would end this
    // loop early.
    while (read(holdFd_, buffer, sizeof buffer) > 0) {
    }
    CloseHold();
}

GameRun::Outcome GameRun::PlayAndKillAtHold(const std::string& script, int signal) {
    bool held = false;
    const pid_t pid = StartHeld(script, &held);
    if (held) kill(pid, signal);
    Outcome out = Finish(pid);
    // The read end stays open until the child is reaped: without a reader the blocked write would
    // fail with EPIPE or raise SIGPIPE.
    CloseHold();
    out.held = held;
    return out;
}

engine::KeyValueStore GameRun::Store() const { return engine::KeyValueStore(data_ + "/prefs.sqlite3"); }

} // namespace test
