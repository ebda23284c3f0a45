#pragma once
// The cloud save's text: one flat JSON object, printed without white space.
// Every member is a JSON string, apart from the tutorial steps and the unlocked
// skin markers, which are JSON numbers. Encodings:
//   int        decimal digits, "-" for negatives
//   truncated  a float truncated toward zero, written as int
//   bool text  "True" / "False"
//   flag       "1" / "0"
//   float      the 7-significant-digit general text ("0.5", "2E+07")
//   text       the string unchanged
//
// Read checks the whole text before it hands anything back, so a text that fails
// anywhere changes nothing of the player's progress.
#include <optional>
#include <string>
#include <string_view>

#include "state/CloudSaveData.h"

class CloudSaveJson {
public:
    // The member (and store key) of the first-sign-in flag; it holds no "_" so the
    // reader's split keeps it whole.
    static constexpr std::string_view kFirstTimeSignInKey = "firstTimeSignIn";
    static constexpr std::string_view kWinsSuffix = "_winsAmount";
    static constexpr std::string_view kUnlockedSuffix = "_unlocked";

    // Every member `data` holds, in the format's order.
    static std::string Write(const CloudSaveData& data);

    // Parses and checks `text`. On success `out` holds what it carried and true is
    // returned; otherwise `out` is unchanged and `error` says what failed first.
    static bool Read(std::string_view text, CloudSaveData& out, std::string* error = nullptr);

    // The value parsers; empty with the format's message in `error` on failure.
    static std::optional<int32_t> GetIntegerValue(std::string_view key, std::string_view text, std::string* error);
    static std::optional<float> GetFloatValue(std::string_view key, std::string_view text, std::string* error);
    static std::optional<bool> GetBooleanValue(std::string_view key, std::string_view text, std::string* error);
};
