#pragma once
// Work handed to the main thread: any thread may Post; the engine calls Drain at
// the start of each frame on the main thread. Jobs run in the order posted; a job
// posted while Drain runs waits for the next frame. A job that throws is logged and
// the others still run.
#include <cstddef>
#include <functional>

namespace engine {

class MainThreadQueue {
public:
    static void Post(std::function<void()> job);
    // Runs the jobs posted before this call; returns how many ran.
    static size_t Drain();
    static size_t PendingCount();
    // Drops every queued job without running it (tests).
    static void Clear();

    // Headless runs: the stand-ins wait for a worker they start before going on,
    // so what workers post is queued in the order their work was started, not in
    // the order threads happen to finish (a seed replays the same frames).
    static void SetSerialWorkers(bool serial);
    static bool SerialWorkers();
};

} // namespace engine
