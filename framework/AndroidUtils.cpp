/*
 * Asks the source for a fresh list on each call and looks for an exact match; having no source is
 * logged and answers false.
 */
#include "framework/AndroidUtils.h"

#include <algorithm>

#include "framework/LogHelper.h"

bool AndroidUtils::CheckPackageAppIsPresent(const std::string& package) {
    if (!installedPackages) {
        LogHelper::LogWarning("no package list: '" + package + "' counts as not installed");
        return false;
    }
    const std::vector<std::string> packages = installedPackages();
    return std::find(packages.begin(), packages.end(), package) != packages.end();
}
