/*
 * Turns a setting key into an address, checks it and hands it to the device. Open takes the
 * configured value or the built-in default and refuses what IsOpenable rejects; OpenFacebook only
 * chooses between two keys and then goes the same way.
 */
#include "battle/SocialLinks.h"

#include <algorithm>
#include <cctype>

#include "framework/LogHelper.h"
#include "platform/DeviceInfo.h"
#include "platform/Settings.h"

namespace {

struct DefaultLink {
    const char* key;
    const char* address;
};

// The one place the built-in addresses live.
constexpr DefaultLink kDefaults[] = {
    {SocialLinks::kInstagram, "https://www.instagram.com/orvanthegame"},
    {SocialLinks::kDiscord, "https://discord.gg/orvanthe"},
    {SocialLinks::kYoutube, "https://www.youtube.com/@orvanthegame"},
    {SocialLinks::kFacebook, "https://www.facebook.com/orvanthegame"},
    {SocialLinks::kFacebookApp, "fb://facewebmodal/f?href=https://www.facebook.com/orvanthegame"},
};

// Keep these in lower case: IsOpenable lowers the scheme before it compares.
constexpr const char* kSchemes[] = {"http", "https", "market", "fb"};

} // namespace

std::string SocialLinks::DefaultAddress(const std::string& settingKey) {
    for (const DefaultLink& link : kDefaults)
        if (settingKey == link.key) return link.address;
    // With no setting either, this empty text reaches IsOpenable and is refused, so Open returns
    // false.
    return "";
}

std::string SocialLinks::Address(const std::string& settingKey) {
    return platform::Settings::GetString(settingKey, DefaultAddress(settingKey));
}

bool SocialLinks::IsOpenable(const std::string& address) {
    // The first separator decides, so an app link that carries a whole web address in its query is
    // still read as fb.
    const size_t sep = address.find("://");
    if (sep == std::string::npos || sep == 0 || sep + 3 >= address.size()) return false;
    std::string scheme = address.substr(0, sep);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (std::find(std::begin(kSchemes), std::end(kSchemes), scheme) == std::end(kSchemes)) return false;
    return std::none_of(address.begin(), address.end(), [](unsigned char c) { return c <= ' ' || c == 0x7f; });
}

bool SocialLinks::Open(const std::string& settingKey) {
    const std::string address = Address(settingKey);
    if (!IsOpenable(address)) {
        LogHelper::LogWarning("the address in " + settingKey + " is not a web or store address; nothing opens");
        return false;
    }
    platform::DeviceInfo::OpenURL(address);
    return true;
}

bool SocialLinks::OpenFacebook() {
    // An empty list counts as not installed and leads to the web page.
    const auto packages = platform::DeviceInfo::InstalledPackages();
    const bool appInstalled = std::find(packages.begin(), packages.end(), kFacebookPackage) != packages.end();
    return Open(appInstalled ? kFacebookApp : kFacebook);
}
