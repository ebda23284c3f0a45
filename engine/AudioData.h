#pragma once
// The sound behind a clip: each clip path has an OGG Vorbis file under the
// audio folder ("Sounds/UI/ClickDefault" -> <audio>/Sounds/UI/ClickDefault.ogg),
// decoded to 16-bit mono when a device first needs it. Headless runs never
// decode: the mixer's bookkeeping needs only the clips' lengths.
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class AudioClip;

struct AudioPcm {
    int rate = 0;
    std::vector<int16_t> samples;   // mono
    double seconds() const { return rate > 0 ? static_cast<double>(samples.size()) / rate : 0.0; }
};

class AudioFiles {
public:
    // ORVANTHE_AUDIO_DIR until set (tests).
    static const std::string& Dir();
    static void SetDir(const std::string& dir);
    static void ResetDir();
    // The file for a clip path; empty for a path that is not plain relative segments.
    static std::string PathFor(const std::string& clipPath);
    // Decodes the clip's file; null with the reason in `error` when it is missing or unreadable.
    static std::shared_ptr<const AudioPcm> Decode(const std::string& clipPath, std::string* error = nullptr);
};

// The decoded clips a device plays. Short clips are decoded at once on first
// use and kept; long ones (the music) are decoded on a worker thread, and only
// the last one of them is kept. A clip whose file is missing is logged once.
class AudioBank {
public:
    static constexpr double kLongClipSeconds = 8.0;
    static constexpr size_t kLongClipsKept = 1;

    AudioBank();
    ~AudioBank();
    AudioBank(const AudioBank&) = delete;
    AudioBank& operator=(const AudioBank&) = delete;

    // The clip's sound, or null while a long clip is still being decoded (or has no file).
    std::shared_ptr<const AudioPcm> Get(const AudioClip& clip);
    // Waits until every decode asked for so far is done (tests, benchmarks).
    void WaitIdle();
    size_t ResidentBytes();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace engine
