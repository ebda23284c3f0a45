#pragma once
// Sound clips by resource path ("Sounds/Click"). There is no sound data: a clip
// is its path and its length, registered by content. Clips live as long as the
// process, so a pointer to one never dangles.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioClip {
public:
    static constexpr float kDefaultLength = 1.0f;

    // Registers (or re-registers with a new length) the clip at `path`. A length
    // that is not a positive number gives kDefaultLength.
    static const AudioClip* Register(const std::string& path, float length = kDefaultLength);
    // The clip at `path`; an unknown path is logged as an error and gives null.
    static const AudioClip* Load(const std::string& path);
    // The same without the error (for callers with their own fallback).
    static const AudioClip* Find(const std::string& path);
    static std::vector<std::string> Paths();   // sorted
    // Forgets every registration (tests). Pointers already handed out stay valid.
    static void ClearRegistry();

    const std::string& path() const { return path_; }
    // The last part of the path ("Sounds/Click" -> "Click").
    std::string name() const;
    float length() const { return length_; }
    // Bumps whenever a clip's length changes (the mixer's sounds may end sooner or later).
    static uint64_t LengthsVersion();

    AudioClip(std::string path, float length) : path_(std::move(path)), length_(length) {}

private:
    std::string path_;
    float length_;
    bool registered_ = true;
    friend struct AudioClipRegistry;
};

} // namespace engine
