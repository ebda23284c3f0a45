#pragma once
// Whether another application is installed, to choose between it and the web
// when opening a social page.
#include <functional>
#include <string>
#include <vector>

class AndroidUtils {
public:
    // The device's installed package names. The platform wiring installs it;
    // without it no package counts as installed.
    using InstalledPackagesSource = std::function<std::vector<std::string>()>;
    static inline InstalledPackagesSource installedPackages;

    static bool CheckPackageAppIsPresent(const std::string& package);
};
