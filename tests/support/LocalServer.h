#pragma once
// A loopback HTTP server standing in for the game's outside services in tests:
// it answers the server clock, takes the connectivity check's connections and
// serves a remote configuration, each by the request's path.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace test {

class LocalServer {
public:
    // `answer` false holds every connection open without a reply (a server that hangs).
    explicit LocalServer(std::string defaultBody = "", bool answer = true);
    ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    int Port() const { return port_; }
    // http://127.0.0.1:PORT + path
    std::string Url(const std::string& path) const;
    // The address the server clock is asked at, answering `ClockBody`.
    std::string ClockUrl() const { return Url(kClockPath); }
    std::string ConfigUrl() const { return Url(kConfigPath); }

    // What a request for `path` gets; any other path gets the default body.
    void Route(const std::string& path, std::string body);
    void SetDefaultBody(std::string body);
    void SetClock(double serverNow);   // the clock's answer
    int Requests() const { return requests_.load(); }   // connections taken, probes included

    static constexpr const char* kClockPath = "/GetDravikTimestamp";
    static constexpr const char* kConfigPath = "/remote-config.json";

private:
    void Serve();
    std::string BodyFor(const std::string& request);

    bool answer_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> requests_{0};
    std::thread thread_;
    std::mutex mutex_;
    std::string defaultBody_;
    std::map<std::string, std::string> routes_;
    std::vector<int> held_;
};

// The server clock's answer for a time in seconds since the epoch.
std::string ClockBody(double serverNow);

} // namespace test
