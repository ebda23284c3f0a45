#pragma once
// Ad kinds as the ads manager and the services pass them: plain integers.
class AdTypes {
public:
    static constexpr int NONE = 0;
    static constexpr int INTERSTITIAL = 3;
    static constexpr int BANNER_BOTTOM = 8;
    static constexpr int BANNER_TOP = 16;
    static constexpr int REWARDED_VIDEO = 128;
    static constexpr int REWARDED_INTERSTITIAL = 256;
};

// The names of two stored keys of the save model that ad code refers to.
class AdConstants {
public:
    static constexpr const char* iOSModelShowInterstitial = "showInterstitial";
    static constexpr const char* rateReminder = "rateReminder";
};
