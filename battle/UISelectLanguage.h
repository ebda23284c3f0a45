#pragma once
// The language window: the game's languages as a scrolling column of rows, the
// current one marked. A press switches the language at once; closing keeps the
// choice, and when it differs from the language the window opened with, the
// scene reloads so every text is built again in the new language (the main
// scene reads ChangedLanguage to tell that reload from a first start).
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/RectTransform.h"
#include "engine/ScrollRect.h"
#include "engine/Text.h"
#include "framework/UILayersController.h"
#include "state/GameLanguage.h"

class SfxUIController;
class TranslationsManager;

struct FlagRow {
    engine::Ref<engine::GameObject> gameObject;
    engine::Ref<engine::RectTransform> rectTransform;
    engine::Ref<engine::Text> text;
    GameLanguage gameLanguage;
};

class UISelectLanguage : public engine::Component {
public:
    static constexpr const char* kTemplatePath = "Windows/CanvasLanguage";
    static constexpr const char* kSelectorPath = "UI/WindowTechs/SelectorLanguage";
    static constexpr const char* kRowPath = "UI/WindowTechs/ButtonLanguage";
    static constexpr int kTutorialDoneStep = 26;

    // Set just before the reload a language change causes.
    static inline bool ChangedLanguage = false;

    engine::Color colorTextSelected = engine::Color::white();
    engine::Color colorTextNormal = engine::Color::white();
    float padding = 0.0f;
    float offset = 0.0f;
    float heightPadding = 0.0f;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::RectTransform> scrollContent;
    // The template of one row: a button with a text child.
    std::string buttonLanguageTemplate = kRowPath;
    engine::Ref<engine::GameObject> gameObjectSelector;
    std::string initialLanguage;
    std::vector<FlagRow> flagRows;
    UILayer layer;

    // The row's height (template height + padding) and where the list starts scrolled.
    float rowHeight = 0.0f;
    float initialScrollPosition = 1.0f;

    // The vertical scroll position that shows row `index` (0..1).
    static float ScrollPositionFor(int index, float rowHeight, float offset, float contentHeight);

    void Awake() override;
    void Start() override;
    void Update() override;

    void ButtonPressLanguage(const std::string& languageKey);
    void ButtonPressClose();

    std::string CurrentLanguageKey() const;

private:
    void BuildRows();
    void MarkRows();
    std::vector<GameLanguage> Languages() const;

    engine::Ref<TranslationsManager> translationsManager_;
    engine::Ref<UILayersController> layersController_;
    engine::Ref<SfxUIController> sfxUIController_;
    bool closed_ = false;
};
