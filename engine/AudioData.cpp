/*
 * Turns clip paths into mono 16-bit samples and caches them. AudioFiles maps a path to an OGG file
 * and decodes it in one go; AudioBank calls it and keeps the result or the failure. Short clips
 * are decoded inside Get, long ones by a single worker thread fed through a queue. One mutex
 * guards the bank's maps, queue and flags, and is released during each decode.
 */
#include "engine/AudioData.h"

#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <list>
#include <set>
#include <thread>

#include "engine/AudioClip.h"
#include "engine/DataFiles.h"
#include "engine/Log.h"

#ifndef ORVANTHE_AUDIO_DIR
#define ORVANTHE_AUDIO_DIR "content/audio"
#endif

namespace engine {

namespace {
std::string& AudioDir() {
    static std::string dir = ORVANTHE_AUDIO_DIR;
    return dir;
}
} // namespace

const std::string& AudioFiles::Dir() { return AudioDir(); }
// Affects later decodes only: a bank goes on serving the clips it holds and refusing the paths it
// has marked missing.
void AudioFiles::SetDir(const std::string& dir) { AudioDir() = dir; }
void AudioFiles::ResetDir() { AudioDir() = ORVANTHE_AUDIO_DIR; }

std::string AudioFiles::PathFor(const std::string& clipPath) {
    if (!DataFiles::IsSafeAssetPath(clipPath)) return "";
    // The extension is appended, not substituted, so a dot in a clip's name survives:
    // "Sounds/Hit.2" ends in "Hit.2.ogg".
    return (std::filesystem::path(Dir()) / (clipPath + ".ogg")).string();
}

std::shared_ptr<const AudioPcm> AudioFiles::Decode(const std::string& clipPath, std::string* error) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<const AudioPcm> {
        if (error) *error = why;
        return nullptr;
    };
    const std::string file = PathFor(clipPath);
    if (file.empty()) return fail("not a plain clip path");
    OggVorbis_File vf;
    if (ov_fopen(file.c_str(), &vf) != 0) return fail("no readable OGG Vorbis file at '" + file + "'");
    // Declared only once the open has succeeded, so every return below closes the file.
    struct Closer {
        OggVorbis_File* f;
        ~Closer() { ov_clear(f); }
    } closer{&vf};
    const vorbis_info* info = ov_info(&vf, -1);
    if (!info || info->channels < 1 || info->rate <= 0) return fail("'" + file + "' has no usable stream");
    const int channels = info->channels;
    auto pcm = std::make_shared<AudioPcm>();
    pcm->rate = static_cast<int>(info->rate);
    const ogg_int64_t total = ov_pcm_total(&vf, -1);
    // The total is negative when the stream can't be seeked; it only sizes the allocation, and the
    // loop reads to the end regardless.
    if (total > 0) pcm->samples.reserve(static_cast<size_t>(total));
    char buffer[8192];
    int section = 0;
    for (;;) {
        // Asks for little-endian, 2-byte, signed samples, interleaved by channel. A gap in the
        // data also comes back negative, so it fails the whole clip.
        long got = ov_read(&vf, buffer, sizeof buffer, 0, 2, 1, &section);
        if (got == 0) break;
        if (got < 0) return fail("'" + file + "' is damaged");
        const auto* frames = reinterpret_cast<const int16_t*>(buffer);
        const long count = got / (2 * channels);
        for (long i = 0; i < count; ++i) {
            int sum = 0;
            for (int c = 0; c < channels; ++c) sum += frames[i * channels + c];
            // Averaging keeps the mix within 16 bits: stereo 30000 and 20000 sum to 50000 in an
            // int and store 25000.
            pcm->samples.push_back(static_cast<int16_t>(sum / channels));
        }
    }
    return pcm;
}

// --- the bank -------------------------------------------------------------------

struct AudioBank::Impl {
    std::mutex mutex;
    std::condition_variable wake, idle;
    std::unordered_map<std::string, std::shared_ptr<const AudioPcm>> clips;
    std::set<std::string> missing;         // logged once, never tried again
    std::list<std::string> longKept;       // most recent first
    std::deque<std::string> queue;         // long clips waiting for the worker
    std::set<std::string> queued;
    bool busy = false, stop = false;
    std::thread worker;

    void Remember(const std::string& path, std::shared_ptr<const AudioPcm> pcm, const std::string& why) {
        if (!pcm) {
            if (missing.insert(path).second) Log::Warning("sound '" + path + "' cannot be played: " + why);
            return;
        }
        clips[path] = std::move(pcm);
    }

    // Call with the mutex held. Dropping a clip gives up only the bank's share, so samples a
    // caller still holds live on; the next Get queues the path again.
    void KeepLong(const std::string& path) {
        longKept.remove(path);
        longKept.push_front(path);
        while (longKept.size() > kLongClipsKept) {
            clips.erase(longKept.back());
            longKept.pop_back();
        }
    }

    void Run() {
        std::unique_lock lock(mutex);
        for (;;) {
            wake.wait(lock, [&] { return stop || !queue.empty(); });
            // Stopping wins over waiting work: clips still queued are left undecoded.
            if (stop) return;
            std::string path = queue.front();
            queue.pop_front();
            busy = true;
            lock.unlock();
            std::string why;
            auto pcm = AudioFiles::Decode(path, &why);
            lock.lock();
            busy = false;
            // The path stays in `queued` until here, so a Get during the decode doesn't queue it a
            // second time.
            queued.erase(path);
            Remember(path, std::move(pcm), why);
            if (clips.count(path)) KeepLong(path);
            if (queue.empty()) idle.notify_all();
        }
    }
};

AudioBank::AudioBank() : impl_(std::make_unique<Impl>()) {}

AudioBank::~AudioBank() {
    {
        std::lock_guard lock(impl_->mutex);
        // Set under the mutex so the worker can't miss it between testing its condition and going
        // to sleep. The join then waits out any decode in progress, since the worker uses this
        // Impl.
        impl_->stop = true;
    }
    impl_->wake.notify_all();
    if (impl_->worker.joinable()) impl_->worker.join();
}

std::shared_ptr<const AudioPcm> AudioBank::Get(const AudioClip& clip) {
    const std::string& path = clip.path();
    Impl& m = *impl_;
    {
        std::lock_guard lock(m.mutex);
        if (auto it = m.clips.find(path); it != m.clips.end()) {
            // Being asked for counts as use and moves a long clip to the front; the first test
            // skips the list work when it is there already.
            if (clip.length() >= kLongClipSeconds && (m.longKept.empty() || m.longKept.front() != path)) m.KeepLong(path);
            return it->second;
        }
        if (m.missing.count(path)) return nullptr;
        // The registered length decides, not the decoded one. Null here means "not yet" as well as
        // "cannot", so the caller has to ask again.
        if (clip.length() >= kLongClipSeconds) {
            // A long decode would hold the frame up: the sound starts when it is ready.
            if (m.queued.insert(path).second) {
                m.queue.push_back(path);
                if (!m.worker.joinable()) m.worker = std::thread([&m] { m.Run(); });
                m.wake.notify_one();
            }
            return nullptr;
        }
    }
    std::string why;
    auto pcm = AudioFiles::Decode(path, &why);
    // Two threads may decode the same short clip at once; the later result replaces the earlier in
    // the map, and each caller keeps its own.
    std::lock_guard lock(m.mutex);
    m.Remember(path, pcm, why);
    return pcm;
}

void AudioBank::WaitIdle() {
    std::unique_lock lock(impl_->mutex);
    // An empty queue isn't enough: the worker pops a path before decoding it, and `busy` covers
    // that span.
    impl_->idle.wait(lock, [&] { return impl_->queue.empty() && !impl_->busy; });
}

size_t AudioBank::ResidentBytes() {
    std::lock_guard lock(impl_->mutex);
    size_t bytes = 0;
    for (const auto& [path, pcm] : impl_->clips) bytes += pcm->samples.size() * sizeof(int16_t);
    return bytes;
}

} // namespace engine
