#pragma once
// The two-page news pop-up about the second region: Next turns to page two,
// where Close shows; closing stores its key so it shows once.
#include <string>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "framework/UILayersController.h"

class WhatsNewEgypt : public engine::Component {
public:
    engine::Ref<engine::GameObject> TitlePageOne, TitlePageTwo, FirstPageContainer, SecondPageContainer, NextPageButton,
        CloseButton;
    std::string _playerSaveKey;
    UILayer layer;

    void SetPlayerSaveKey(const std::string& key) { _playerSaveKey = key; }
    bool OnSecondPage() const { return onSecondPage_; }
    void Start() override;
    void Update() override;
    void OnNextNews();
    void OnClose();
    void ClosePopup();
    void OnOpenInstagram();
    void OnOpenFacebook();
    void OnOpenDiscord();
    void OnOpenYoutube();

private:
    void ShowPage(bool second);
    engine::Ref<UILayersController> layers_;
    bool onSecondPage_ = false;
    bool closed_ = false;
};
