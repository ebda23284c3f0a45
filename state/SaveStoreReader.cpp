/*
 * Reads stored preferences whose kind may differ from the one the caller wants. Each reader asks
 * the store for the key's kind first, reads it with the matching getter and converts the result if
 * needed. Conversions and rejected values are logged as warnings, while a missing key quietly
 * gives the default. The flag and range readers build on ReadInt and so inherit its conversions.
 */
#include "state/SaveStoreReader.h"

#include <cmath>

#include "engine/Numbers.h"
#include "engine/PlayerPrefs.h"
#include "framework/LogHelper.h"

using engine::PlayerPrefs;
using engine::PrefKind;

namespace save_store {

namespace {

// Only logs. The stored value is not rewritten, so the same warning comes back at each read until
// something else saves the key.
void Repaired(const std::string& key, const std::string& what) {
    LogHelper::LogWarning("stored \"" + key + "\" " + what);
}

std::optional<int> IntOf(float value) {
    // The upper bound is exclusive because 2147483648 is one more than the largest int, while
    // -2147483648 still fits. Casting a float outside this range is undefined behaviour, so the
    // test must precede the cast. For example, 3.0 gives 3, while 3.5 gives nothing.
    if (!std::isfinite(value) || value != std::floor(value) || value < -2147483648.0f || value >= 2147483648.0f)
        return std::nullopt;
    return static_cast<int>(value);
}

} // namespace

int ReadInt(const std::string& key, int defaultValue) {
    auto& store = PlayerPrefs::Store();
    auto kind = store.KindOf(key);
    if (!kind) return defaultValue;
    switch (*kind) {
        case PrefKind::Int: return store.GetInt(key, defaultValue);
        case PrefKind::Float: {
            const float f = store.GetFloat(key, 0.0f);
            if (auto v = IntOf(f)) {
                Repaired(key, "is a float; read as the integer " + std::to_string(*v));
                return *v;
            }
            Repaired(key, "is the float " + engine::Numbers::Float(f) + ", no integer; the default is used");
            return defaultValue;
        }
        case PrefKind::String: {
            const std::string text = store.GetString(key, "");
            if (auto v = engine::Numbers::ParseInt(text)) {
                Repaired(key, "is text; read as the integer " + std::to_string(*v));
                return *v;
            }
            Repaired(key, "is the text \"" + text + "\", no integer; the default is used");
            return defaultValue;
        }
    }
    return defaultValue;
}

// Returns an empty optional for both a missing key and unreadable text, so a caller can tell these
// from a stored 0.
std::optional<float> TryReadFloat(const std::string& key) {
    auto& store = PlayerPrefs::Store();
    auto kind = store.KindOf(key);
    if (!kind) return std::nullopt;
    switch (*kind) {
        case PrefKind::Float: return store.GetFloat(key, 0.0f);
        case PrefKind::Int: {
            const int v = store.GetInt(key, 0);
            Repaired(key, "is an integer; read as a float");
            // Integers beyond 2^24 can lose their last digits here.
            return static_cast<float>(v);
        }
        case PrefKind::String: {
            const std::string text = store.GetString(key, "");
            if (auto v = engine::Numbers::ParseFloat(text)) {
                Repaired(key, "is text; read as a number");
                return *v;
            }
            Repaired(key, "is the text \"" + text + "\", no number");
            return std::nullopt;
        }
    }
    return std::nullopt;
}

float ReadFloat(const std::string& key, float defaultValue) {
    if (!PlayerPrefs::HasKey(key)) return defaultValue;
    auto v = TryReadFloat(key);
    return v ? *v : defaultValue;
}

std::string ReadString(const std::string& key, const std::string& defaultValue) {
    auto& store = PlayerPrefs::Store();
    auto kind = store.KindOf(key);
    if (!kind) return defaultValue;
    switch (*kind) {
        case PrefKind::String: return store.GetString(key, defaultValue);
        case PrefKind::Int: Repaired(key, "is an integer; read as text"); return std::to_string(store.GetInt(key, 0));
        case PrefKind::Float:
            Repaired(key, "is a float; read as text");
            return engine::Numbers::Float(store.GetFloat(key, 0.0f));
    }
    return defaultValue;
}

// Any non-zero value counts as true, so a stored 2 gives true here but false in ReadFlagOnly1.
bool ReadFlag(const std::string& key, bool defaultValue) { return ReadInt(key, defaultValue ? 1 : 0) != 0; }

bool ReadFlagOnly1(const std::string& key, bool defaultValue) { return ReadInt(key, defaultValue ? 1 : 0) == 1; }

// Moves an outside value to the nearest bound: with 0..10, a stored 12 gives 10 and -3 gives 0.
// The default passes the same test, so one outside the range is clamped too, even when the key is
// missing. Expects minValue <= maxValue.
int ReadIntClamped(const std::string& key, int defaultValue, int minValue, int maxValue) {
    const int v = ReadInt(key, defaultValue);
    if (v >= minValue && v <= maxValue) return v;
    const int repaired = v < minValue ? minValue : maxValue;
    Repaired(key, "holds " + std::to_string(v) + ", outside " + std::to_string(minValue) + ".." +
                      std::to_string(maxValue) + "; clamped to " + std::to_string(repaired));
    return repaired;
}

// Drops an outside value instead of clamping it: with 0..10 and a default of 5, a stored 12 gives
// 5. The default is returned unchecked, so the caller must choose one that is valid.
int ReadIntInRange(const std::string& key, int defaultValue, int minValue, int maxValue) {
    const int v = ReadInt(key, defaultValue);
    if (v >= minValue && v <= maxValue) return v;
    Repaired(key, "holds " + std::to_string(v) + ", outside " + std::to_string(minValue) + ".." +
                      std::to_string(maxValue) + "; the default " + std::to_string(defaultValue) + " is used");
    return defaultValue;
}

} // namespace save_store
