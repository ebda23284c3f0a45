#pragma once
// Watches the saves of the running game: when they start failing (a full disk,
// a store file that cannot be written) the player is told once, in a dialog
// naming the reason, and the pending changes are saved again every few seconds
// until a save goes through. A save that recovers and fails again tells again.
#include <string>

namespace app {

class SaveWatch {
public:
    static constexpr float kRetrySeconds = 5.0f;
    static constexpr const char* kTextKey = "SAVE/failing";
    static constexpr const char* kDialogName = "SaveFailingDialog";

    // After each frame, with the frame's real time.
    void AfterFrame(float seconds);
    // How many times the player was told (tests).
    int Told() const { return told_; }
    // The text the dialog shows for a reason.
    static std::string Text(const std::string& reason);

private:
    bool failing_ = false;
    float sinceRetry_ = 0.0f;
    int told_ = 0;
};

} // namespace app
