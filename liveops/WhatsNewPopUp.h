#pragma once
// A paged news pop-up: Next and Prev turn the pages, Close shows on the last
// one; closing stores its key so it never shows again. The back key turns to
// the next page, or closes on the last. Shown again after a window that closed
// the whole stack over it, it takes the top of the stack again.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"

class WhatsNewPopUp : public engine::Component {
public:
    engine::Ref<engine::Text> title;
    std::vector<engine::Ref<engine::GameObject>> pageContainers;
    engine::Ref<engine::GameObject> NextPageButton, PrevPageButton, CloseButton;
    std::string _playerSaveKey;
    int currentPage = 0;
    UILayer layer;

    void SetPlayerSaveKey(const std::string& key) { _playerSaveKey = key; }
    void Start() override;
    void OnEnable() override;
    void Update() override;
    void OnNextNews();
    void OnPrevNews();
    void OnUpdateNews();
    void OnClose();
    void ClosePopup();
    void OnOpenInstagram();
    void OnOpenFacebook();
    void OnOpenDiscord();
    void OnOpenYoutube();

private:
    int Pages() const { return static_cast<int>(pageContainers.size()); }
    void ShowPage(int page, bool shown);
    engine::Ref<UILayersController> layers_;
    bool closed_ = false;
};
