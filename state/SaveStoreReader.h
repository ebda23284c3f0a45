#pragma once
// Reads of the save model's keys that survive a damaged store. An absent key
// gives the default. A key that holds another kind is converted when the value
// is plainly the same number (an int stored as 12.0, a number stored as text)
// and otherwise gives the default; either way it is logged. Nothing here throws.
#include <optional>
#include <string>

namespace save_store {

int ReadInt(const std::string& key, int defaultValue);
float ReadFloat(const std::string& key, float defaultValue);
std::string ReadString(const std::string& key, const std::string& defaultValue);

// The stored number as a float, converting an int or numeric text; empty when
// the key is absent or holds no number.
std::optional<float> TryReadFloat(const std::string& key);

// A flag: true when the stored integer is non-zero.
bool ReadFlag(const std::string& key, bool defaultValue);
// A flag for which only 1 counts as true.
bool ReadFlagOnly1(const std::string& key, bool defaultValue);

// ReadInt held within [minValue, maxValue]: a value outside is logged and
// clamped to the nearest bound.
int ReadIntClamped(const std::string& key, int defaultValue, int minValue, int maxValue);
// ReadInt for a stored enumeration or index: a value outside [minValue,
// maxValue] is logged and gives the default.
int ReadIntInRange(const std::string& key, int defaultValue, int minValue, int maxValue);

} // namespace save_store
