#pragma once
// The small window that offers to retry the game-services sign-in or to go on
// without it. It uses neither the layer stack nor sounds; whichever flow shows
// it creates it from kTemplatePath.
#include "engine/Component.h"

class UIGameServicesError : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Windows/CanvasGameServicesError";

    void RetryConnection();
    void ContinueGame();

private:
    bool answered_ = false;
};
