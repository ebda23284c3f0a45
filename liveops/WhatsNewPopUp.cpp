/*
 * Runs a news pop-up with as many pages as pageContainers holds, one visible at a time. Start
 * takes a layer and shows the first page; the page handlers move currentPage and leave the redraw
 * of page and buttons to OnUpdateNews. ClosePopup ends it once, whether a button or the back key
 * asked.
 */
#include "liveops/WhatsNewPopUp.h"

#include "battle/SocialLinks.h"
#include "engine/PlayerPrefs.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (go) go->SetActive(shown);
}

void Click(SfxUI sound) {
    if (auto* sfx = TarvelInjector::the().InjectInstance<SfxUIController>()) sfx->PlaySound(sound);
}

} // namespace

void WhatsNewPopUp::ShowPage(int page, bool shown) {
    // An index outside the list is ignored, so a pop-up without pages is harmless here.
    if (page >= 0 && page < Pages()) Show(pageContainers[static_cast<size_t>(page)], shown);
}

void WhatsNewPopUp::Start() {
    layers_ = TarvelInjector::the().InjectInstance<UILayersController>();
    if (UILayersController* layers = layers_.get()) layer = layers->AddLayer(gameObject(), false);
    Show(NextPageButton, Pages() > 1);
    Show(PrevPageButton, false);
    // With one page or none there is nothing to turn, so Close shows at once.
    Show(CloseButton, Pages() <= 1);
    for (int i = 0; i < Pages(); ++i) ShowPage(i, i == 0);
    currentPage = 0;
}

void WhatsNewPopUp::OnEnable() {
    // The daily gifts close every layer, this one's too, while it waits hidden under them.
    UILayersController* layers = layers_.get();
    // On an enable before Start, layers_ is still empty and nothing happens; Start adds the layer
    // itself. Later, only a layer missing from the stack is replaced, so the pop-up doesn't hold
    // two.
    if (closed_ || !layers || layers->IsOnStack(layer)) return;
    layer = layers->AddLayer(gameObject(), false);
}

void WhatsNewPopUp::Update() {
    if (closed_ || !UILayersController::TakeBackKeyAnyLayer()) return;
    // Without pages this compares 0 with -1, so the back key closes.
    if (currentPage >= Pages() - 1)
        ClosePopup();
    else
        OnNextNews();
}

void WhatsNewPopUp::OnNextNews() {
    if (currentPage >= Pages() - 1) return;
    ShowPage(currentPage, false);
    ++currentPage;
    OnUpdateNews();
}

void WhatsNewPopUp::OnPrevNews() {
    if (currentPage <= 0) return;
    ShowPage(currentPage, false);
    --currentPage;
    OnUpdateNews();
}

void WhatsNewPopUp::OnUpdateNews() {
    ShowPage(currentPage, true);
    // With three pages, index 1 shows Next and Prev; index 2 swaps Next for Close.
    const bool last = currentPage >= Pages() - 1;
    Show(NextPageButton, !last);
    Show(CloseButton, last);
    Show(PrevPageButton, currentPage > 0 && Pages() > 1);
    Click(SfxUI::ClickDefault);
}

void WhatsNewPopUp::OnClose() {
    ClosePopup();
    Click(SfxUI::ClickClose);
}

void WhatsNewPopUp::ClosePopup() {
    if (closed_) return;
    closed_ = true;
    if (!_playerSaveKey.empty()) engine::PlayerPrefs::SetInt(_playerSaveKey, 1);
    engine::PlayerPrefs::Save();
    if (UILayersController* layers = layers_.get()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}

void WhatsNewPopUp::OnOpenInstagram() { SocialLinks::Open(SocialLinks::kInstagram); }
void WhatsNewPopUp::OnOpenFacebook() { SocialLinks::OpenFacebook(); }
void WhatsNewPopUp::OnOpenDiscord() { SocialLinks::Open(SocialLinks::kDiscord); }
void WhatsNewPopUp::OnOpenYoutube() { SocialLinks::Open(SocialLinks::kYoutube); }
