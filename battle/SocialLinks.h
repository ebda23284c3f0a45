#pragma once
// The maker's pages on the social networks that the pause window opens. The
// addresses are settings ("social.instagram", ...) with the defaults below;
// only web addresses and the store's and the social app's own links are opened,
// so a bad settings file cannot make the device run anything else.
//
//   { "social": { "instagram": "https://...", "facebookApp": "fb://..." } }
#include <string>

class SocialLinks {
public:
    static constexpr const char* kInstagram = "social.instagram";
    static constexpr const char* kDiscord = "social.discord";
    static constexpr const char* kYoutube = "social.youtube";
    static constexpr const char* kFacebook = "social.facebook";
    // The page inside the social network's own app.
    static constexpr const char* kFacebookApp = "social.facebookApp";
    static constexpr const char* kFacebookPackage = "com.facebook.katana";

    // The setting's value, or its default ("" for an unknown key).
    static std::string Address(const std::string& settingKey);
    static std::string DefaultAddress(const std::string& settingKey);
    // http, https, market or fb, followed by "://" and text without spaces or control characters.
    static bool IsOpenable(const std::string& address);
    // Opens the address of the setting; false (logged) when it is not openable.
    static bool Open(const std::string& settingKey);
    // The page through the app when it is installed, else on the web.
    static bool OpenFacebook();
};
