/*
 * Declares a component that acts on its first enable only.
 */
#pragma once
#include <string>

#include "engine/Component.h"

// Makes sure exactly one ManagersRetryController exists.
class ConnectivityRetryManager : public engine::Component {
public:
    static constexpr const char* kDefaultTemplate = "Startup/ManagersRetryController";
    std::string ManagerRetryController = kDefaultTemplate;
    void OnEnable() override;

private:
    // Set before the search, so a failed attempt is not repeated.
    bool done_ = false;
};
