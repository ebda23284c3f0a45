/*
 * Keeps one process-wide list of jobs behind a mutex, filled by posting threads and emptied in
 * batches. Drain swaps the list out under the lock and runs the jobs after releasing it, so a
 * running job can post without deadlocking. The serial-worker flag is separate atomic state that
 * nothing here acts on.
 */
#include "engine/MainThreadQueue.h"

#include "engine/Log.h"

#include <atomic>
#include <deque>
#include <exception>
#include <mutex>

namespace engine {
namespace {

struct Queue {
    std::mutex mutex;
    std::deque<std::function<void()>> jobs;
};

// Never destroyed: worker threads may still post while the process exits.
Queue& GetQueue() {
    static Queue* queue = new Queue();
    return *queue;
}

std::atomic<bool> serialWorkers{false};

} // namespace

void MainThreadQueue::SetSerialWorkers(bool serial) { serialWorkers = serial; }
bool MainThreadQueue::SerialWorkers() { return serialWorkers; }

void MainThreadQueue::Post(std::function<void()> job) {
    if (!job) return;
    Queue& q = GetQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    q.jobs.push_back(std::move(job));
}

size_t MainThreadQueue::Drain() {
    std::deque<std::function<void()>> batch;
    {
        Queue& q = GetQueue();
        std::lock_guard<std::mutex> lock(q.mutex);
        batch.swap(q.jobs);
    }
    for (auto& job : batch) {
        try {
            job();
        } catch (const std::exception& e) {
            Log::Error(std::string("Main-thread job failed: ") + e.what());
        } catch (...) {
            Log::Error("Main-thread job failed with an unknown exception");
        }
    }
    // Jobs that threw are counted too, since this is the size of the whole batch.
    return batch.size();
}

size_t MainThreadQueue::PendingCount() {
    Queue& q = GetQueue();
    std::lock_guard<std::mutex> lock(q.mutex);
    return q.jobs.size();
}

void MainThreadQueue::Clear() {
    // Declared outside the locked block so that whatever the jobs captured is destroyed after the
    // mutex is released; such a destructor may then post.
    std::deque<std::function<void()>> dropped;
    {
        Queue& q = GetQueue();
        std::lock_guard<std::mutex> lock(q.mutex);
        dropped.swap(q.jobs);
    }
}

} // namespace engine
