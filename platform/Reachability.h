#pragma once
// Stand-in for the network ping the connectivity check sends: a TCP connect
// with a time-out to the probe address of the settings
//
//   { "network": { "probeHost": "203.0.113.7", "probePort": 443 } }
//
// (no raw ICMP: a connect answers the same question without privileges). With
// no probe address set the network is this machine's stand-ins, so a ping is
// answered after 20 ms; "network.offline": true makes every ping fail at once. Tests script the answers; a
// scripted answer arrives after its delay on the engine's real-time clock, so a
// stepped test sees it in an exact frame.
#include <memory>
#include <optional>

namespace engine {
class ReachabilityProbe;
}

namespace platform {

class PingOperation {
public:
    // The ping has an answer (a reply or a failure).
    bool isDone() const;
    // Milliseconds until the reply; negative for a failure. Valid once done.
    int time() const;

private:
    friend class Reachability;
    std::shared_ptr<engine::ReachabilityProbe> probe_;
    double readyAt_ = 0;        // engine real time of a scripted answer
    bool scripted_ = false;
    bool never_ = false;
    int replyMs_ = -1;
};

class Reachability {
public:
    static std::shared_ptr<PingOperation> Ping(float timeoutSeconds);

    // --- scripting (tests): every later ping answers this way ---
    // A reply of `replyMs` milliseconds, seen that long after the ping started.
    static void ScriptReply(int replyMs);
    // A failure reported at once.
    static void ScriptFailure();
    // No answer at all, ever.
    static void ScriptNoAnswer();
    // Back to the probe address of the settings.
    static void Reset();
    static int PingCount();
    // Blocks until every probe started so far has its answer queued for the main thread.
    static void WaitIdle();
};

} // namespace platform
