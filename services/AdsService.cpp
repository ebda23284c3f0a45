/*
 * Passes each advertising log line unchanged to the crash reporter.
 */
#include "services/AdsService.h"

#include "platform/CrashReports.h"

void SendAdsCrashLine(const std::string& line) { platform::CrashReports::Log(line); }
