#pragma once
// The data folder the stand-ins keep their files in: the one the settings were
// loaded from, or else the folder of the open key-value store (the front end
// and the test harness open it there). Empty when neither is known, in which
// case the stand-ins keep everything in memory only.
#include <string>

namespace platform {

std::string DataFolder();

} // namespace platform
