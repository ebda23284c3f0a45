#pragma once
#include "engine/Component.h"

// Shows one warning per run when the internet or the platform's game services
// are missing, the internet one first.
class ManagerMessagesCheck : public engine::Component {
public:
    static constexpr const char* kInternetKey = "INTERNET/required";
    static constexpr const char* kServicesKey = "SPLASH/game_services_required";
    static constexpr float kWidth = 350.0f;
    static constexpr float kHeight = 200.0f;

    void OnEnable() override;

private:
    bool done_ = false;
};
