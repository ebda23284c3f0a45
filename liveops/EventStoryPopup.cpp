/*
 * Pages through an event's localized story, one text and one picture per page. Initialize fills
 * two parallel lists and shows page 0; after that the page handlers move only through ShowPage,
 * which sets text, picture and buttons together. The back key ends in ClosePopup, which runs the
 * caller's callback and then removes the layer and the object.
 */
#include "liveops/EventStoryPopup.h"

#include "engine/Localization.h"
#include "framework/SfxUIController.h"
#include "liveops/ColliseumEventsManager.h"
#include "progression/UpgradeWindowHooks.h"

void EventStoryPopup::Start() {
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layer = layers->AddLayer(gameObject(), false);
}

void EventStoryPopup::Update() {
    if (closed_) return;
    UILayersController* layers = UpgradeWindowHooks::Layers();
    if (layers ? layers->TakeBackKey(layer) : UILayersController::TakeBackKeyAnyLayer()) ClosePopup();
}

void EventStoryPopup::Initialize(const EventDefinition& event, int storyNumber, std::function<void()> onClose_) {
    onClose = std::move(onClose_);
    if (title) title->text = engine::Localization::Get(event.eventTitle);
    std::vector<std::string> entries;
    if (storyNumber == 1 || storyNumber == 3) entries = event.story1;
    // With storyNumber 3, a story1 of 2 entries and a story2 of 3 give 5 pages, story1 first.
    if (storyNumber != 1) entries.insert(entries.end(), event.story2.begin(), event.story2.end());
    pageTexts.clear();
    pagePictures.clear();
    for (const auto& entry : entries) {
        pageTexts.push_back(engine::Localization::Get(entry));
        // Pushed even when the path is empty, so both lists keep the same indices.
        pagePictures.push_back(ColliseumEventsManager::PortraitPath(entry));
    }
    pagesLength = static_cast<int>(entries.size());
    ShowPage(0);
}

void EventStoryPopup::ShowPage(int index) {
    currentIndex = index;
    const bool hasPage = index >= 0 && index < pagesLength;
    if (pageText) pageText->text = hasPage ? pageTexts[static_cast<size_t>(index)] : std::string();
    if (pageImage) pageImage->sprite = hasPage ? pagePictures[static_cast<size_t>(index)] : std::string();
    // With no pages, index 0 is already past -1 and counts as the last page: text and picture are
    // blank and both arrows are hidden.
    const bool lastPage = index >= pagesLength - 1;
    if (NextPageButton) NextPageButton->SetActive(!lastPage);
    if (PrevPageButton) PrevPageButton->SetActive(index > 0 && pagesLength > 1);
    if (PlayButton) PlayButton->SetActive(lastPage && OpenFromColosseumEvent);
    if (SfxUIController* sfx = UpgradeWindowHooks::Sfx()) sfx->PlaySound(SfxUI::ClickDefault);
}

void EventStoryPopup::OnNextNews() {
    if (currentIndex < pagesLength - 1) ShowPage(currentIndex + 1);
}

void EventStoryPopup::OnPrevNews() {
    if (currentIndex > 0) ShowPage(currentIndex - 1);
}

void EventStoryPopup::ClosePopup() {
    if (closed_) return;
    // Set before the callback runs, so a callback that calls ClosePopup again returns at once.
    closed_ = true;
    OpenFromColosseumEvent = false;
    auto action = std::move(onClose);
    onClose = nullptr;
    if (action) action();
    if (UILayersController* layers = UpgradeWindowHooks::Layers()) layers->CloseOwnLayer(layer);
    engine::Destroy(gameObject());
}
