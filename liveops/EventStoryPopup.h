#pragma once
// The paged story of an arena event ("Canvas/CanvasEventStory"): shown before
// an event's first and last wave (its play control then starts the wave) and
// from the heroes window for a won skin. It sits on the layer stack and closes
// on its close control or the back key.
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "liveops/EventDefinition.h"

class EventStoryPopup : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Canvas/CanvasEventStory";
    static constexpr const char* CARDS_PATH = "Sprites/Colliseum/";

    engine::Ref<engine::Text> title, pageText;
    engine::Ref<engine::Image> pageImage;
    engine::Ref<engine::GameObject> NextPageButton, PrevPageButton, CloseButton, PlayButton;
    bool OpenFromColosseumEvent = false;
    int currentIndex = 0;
    int pagesLength = 0;
    std::vector<std::string> pageTexts;
    std::vector<std::string> pagePictures;   // sprite paths; empty when the name is not usable
    std::function<void()> onClose;
    UILayer layer;

    void Start() override;
    void Update() override;

    // storyNumber 1: story1; 3: story1 then story2; any other: story2.
    void Initialize(const EventDefinition& event, int storyNumber, std::function<void()> onClose_);
    void OnNextNews();
    void OnPrevNews();
    void ClosePopup();
    void ShowPage(int index);

private:
    bool closed_ = false;
};
