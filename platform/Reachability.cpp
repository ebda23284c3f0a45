/*
 * Answers a connectivity ping with an operation that the caller polls: isDone first, then time.
 * The mode, the scripted delay and the ping count share one mutex-guarded state, and a ping copies
 * the mode and delay when it starts, so a later script call or Reset leaves a running operation as
 * it was. Scripted modes are decided before the settings are read; after them come the offline
 * switch, the local answer and the real probe.
 */
#include "platform/Reachability.h"

#include <mutex>
#include <string>

#include "engine/Engine.h"
#include "engine/Http.h"
#include "engine/Log.h"
#include "platform/Settings.h"

namespace platform {
namespace {

enum class Mode { Probe, Reply, Failure, NoAnswer };

constexpr int kLocalReplyMs = 20;

struct State {
    std::mutex mutex;
    Mode mode = Mode::Probe;
    int replyMs = 0;
    int pings = 0;
};

State& S() {
    static State state;
    return state;
}

} // namespace

bool PingOperation::isDone() const {
    if (probe_) return probe_->IsDone();
    if (never_) return false;
    // An operation with no probe and neither flag set is done at once; with replyMs_ at -1 that is
    // how a failure looks.
    return !scripted_ || engine::Time::realtimeSinceStartupAsDouble() >= readyAt_;
}

int PingOperation::time() const {
    // A probe still running also gives -1, so the value means failure only after isDone() is true.
    if (probe_) return probe_->IsDone() ? probe_->ReplyTimeMs() : -1;
    return replyMs_;
}

std::shared_ptr<PingOperation> Reachability::Ping(float timeoutSeconds) {
    auto op = std::make_shared<PingOperation>();
    Mode mode;
    int replyMs;
    {
        // Held just for the count and the copy, so the settings and the probe are used without the
        // lock.
        std::lock_guard lock(S().mutex);
        ++S().pings;
        mode = S().mode;
        replyMs = S().replyMs;
    }
    switch (mode) {
    case Mode::Reply:
        op->scripted_ = true;
        op->replyMs_ = replyMs;
        // The delay becomes seconds on the engine's clock: a reply of 250 ms is ready 0.25 s from
        // now.
        op->readyAt_ = engine::Time::realtimeSinceStartupAsDouble() + replyMs / 1000.0;
        return op;
    case Mode::Failure:
        op->replyMs_ = -1;
        return op;
    case Mode::NoAnswer:
        op->never_ = true;
        return op;
    case Mode::Probe:
        break;
    }
    if (Settings::GetBool("network.offline", false)) {
        engine::Log::Info("Reachability :: the network is offline (network.offline); the ping fails");
        op->replyMs_ = -1;
        return op;
    }
    const std::string host = Settings::GetString("network.probeHost");
    if (host.empty()) {
        // The services the ping stands for are the local stand-ins: they answer.
        op->scripted_ = true;
        op->replyMs_ = kLocalReplyMs;
        op->readyAt_ = engine::Time::realtimeSinceStartupAsDouble() + kLocalReplyMs / 1000.0;
        return op;
    }
    const int port = static_cast<int>(Settings::GetNumber("network.probePort", 443));
    op->probe_ = engine::Http::Probe(host, port, timeoutSeconds);
    return op;
}

void Reachability::WaitIdle() { engine::Http::WaitIdle(); }

void Reachability::ScriptReply(int replyMs) {
    std::lock_guard lock(S().mutex);
    S().mode = Mode::Reply;
    S().replyMs = replyMs;
}

void Reachability::ScriptFailure() {
    std::lock_guard lock(S().mutex);
    S().mode = Mode::Failure;
}

void Reachability::ScriptNoAnswer() {
    std::lock_guard lock(S().mutex);
    S().mode = Mode::NoAnswer;
}

void Reachability::Reset() {
    std::lock_guard lock(S().mutex);
    S().mode = Mode::Probe;
    S().replyMs = 0;
    S().pings = 0;
}

int Reachability::PingCount() {
    std::lock_guard lock(S().mutex);
    return S().pings;
}

} // namespace platform
