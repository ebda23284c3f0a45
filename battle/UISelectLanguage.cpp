/*
 * Builds a row for each language, ties its button to a language switch and moves one shared marker
 * to the current row. The language recorded in Awake serves twice: it picks the row to scroll to,
 * and on closing it decides between destroying the window and reloading the scene. Without a
 * translations manager, the engine's localization and the saved preference take over. Once closing
 * has begun, closed_ shuts out further presses and the back key.
 */
#include "battle/UISelectLanguage.h"

#include <algorithm>

#include "engine/Button.h"
#include "engine/Engine.h"
#include "engine/Localization.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "framework/LogHelper.h"
#include "framework/SfxUIController.h"
#include "framework/TarvelInjector.h"
#include "services/AnalyticEvents.h"
#include "services/TranslationsManager.h"
#include "state/PlayerSaveController.h"

namespace {

bool TutorialDone() { return PlayerSaveController::tutorialSteps[UISelectLanguage::kTutorialDoneStep]; }

} // namespace

// Gives 1 at the top of the list and falls towards 0 further down. With rows of 100, an offset of
// 20 and a content height of 1000, index 3 gives 1 - 320 / 1000 = 0.68. A height of zero or less
// gives 1 and avoids the division.
float UISelectLanguage::ScrollPositionFor(int index, float rowHeight, float offset, float contentHeight) {
    if (contentHeight <= 0.0f) return 1.0f;
    return std::clamp(1.0f - (rowHeight * static_cast<float>(index) + offset) / contentHeight, 0.0f, 1.0f);
}

std::vector<GameLanguage> UISelectLanguage::Languages() const {
    if (auto* translations = translationsManager_.get(); translations && !translations->languages.empty())
        return translations->languages;
    return GameLanguageList::Load(GameLanguageList::kAndroidPath);
}

std::string UISelectLanguage::CurrentLanguageKey() const {
    if (auto* translations = translationsManager_.get()) return translations->currentLanguage.languageKey;
    return engine::Localization::CurrentLanguage();
}

void UISelectLanguage::Awake() {
    translationsManager_ = TranslationsManager::Instance();
    // Must be read before BuildRows, which compares each row's key with it to find the starting
    // scroll position.
    initialLanguage = CurrentLanguageKey();
    BuildRows();
    MarkRows();
    if (!TutorialDone()) TutorialAnalyticEvent::Instance()->Send(1);
}

void UISelectLanguage::BuildRows() {
    engine::RectTransform* content = scrollContent.get();
    if (!content) {
        LogHelper::LogError("the language window has no list to fill");
        return;
    }
    const std::vector<GameLanguage> languages = Languages();
    int initialIndex = -1;
    for (size_t i = 0; i < languages.size(); ++i) {
        const GameLanguage& language = languages[i];
        engine::GameObject* row = engine::Resources::Instantiate(buttonLanguageTemplate, content->transform());
        if (!row) return;
        row->name = "ButtonPressLanguage_" + language.languageKey;
        auto* rect = engine::RectTransform::Of(row);
        // The first row sets the height used for all later ones: a template of 90 with padding 10
        // gives 100, so with offset 20 the row at index 2 sits at y = -220.
        if (i == 0) rowHeight = rect->sizeDelta.y + padding;
        rect->SetAnchoredPosition({0, -(rowHeight * static_cast<float>(i) + offset)});
        auto* text = row->GetComponentInChildren<engine::Text>(true);
        if (text) {
            text->text = language.flagLabel;
            text->font = language.languageWindowFont;
        }
        if (auto* button = row->GetComponent<engine::Button>()) {
            // Copied for the handler, because language refers into a list that ends with this
            // method.
            const std::string key = language.languageKey;
            engine::Ref<UISelectLanguage> self(this);
            button->onClick.Add([self, key] {
                if (auto* window = self.get()) window->ButtonPressLanguage(key);
            });
        }
        flagRows.push_back(FlagRow{row, rect, text, language});
        if (language.languageKey == initialLanguage) initialIndex = static_cast<int>(i);
    }
    const float contentHeight = heightPadding + rowHeight * static_cast<float>(languages.size());
    content->sizeDelta.y = contentHeight;
    // A language absent from the list leaves the index at -1 and the scroll position untouched.
    if (initialIndex >= 0) {
        initialScrollPosition = ScrollPositionFor(initialIndex, rowHeight, offset, contentHeight);
        if (auto* scroll = scrollRect.get()) scroll->SetVerticalNormalizedPosition(initialScrollPosition);
    }
}

void UISelectLanguage::MarkRows() {
    // Created once and then moved from row to row, so repeated calls never add a second marker. If
    // no row matches, it stays where it was.
    if (!gameObjectSelector) gameObjectSelector = engine::Resources::Instantiate(kSelectorPath);
    const std::string current = CurrentLanguageKey();
    for (FlagRow& row : flagRows) {
        const bool selected = row.gameLanguage.languageKey == current;
        if (auto* text = row.text.get()) text->color = selected ? colorTextSelected : colorTextNormal;
        engine::GameObject* selector = gameObjectSelector.get();
        engine::GameObject* rowObject = row.gameObject.get();
        if (selected && selector && rowObject) {
            selector->transform()->SetParent(rowObject->transform(), false);
            selector->transform()->SetAsFirstSibling();
        }
    }
}

void UISelectLanguage::Start() {
    auto& injector = TarvelInjector::the();
    layersController_ = injector.InjectInstance<UILayersController>();
    sfxUIController_ = injector.InjectInstance<SfxUIController>();
    if (auto* layers = layersController_.get()) layer = layers->AddLayer(gameObject(), false);
}

void UISelectLanguage::Update() {
    // closed_ is tested first, so a window already closing no longer takes the back key.
    if (!closed_ && UILayersController::TakeBackKeyAnyLayer()) ButtonPressClose();
}

void UISelectLanguage::ButtonPressLanguage(const std::string& languageKey) {
    if (closed_) return;
    if (auto* translations = translationsManager_.get()) {
        translations->ChangeLanguageByKey(languageKey);
    } else {
        engine::Localization::SetLanguage(languageKey);
        engine::PlayerPrefs::SetString(TranslationsManager::SELECTED_LANGUAGE, languageKey);
    }
    if (auto* sfx = sfxUIController_.get()) sfx->PlaySound(SfxUI::ClickDefault);
    // Has to follow the switch, since it reads the current language afresh.
    MarkRows();
}

void UISelectLanguage::ButtonPressClose() {
    if (closed_) return;
    closed_ = true;
    if (auto* sfx = sfxUIController_.get()) sfx->PlaySound(SfxUI::ClickDefault);
    const std::string current = CurrentLanguageKey();
    // Stored and checkpointed ahead of both branches, so the choice is already written when the
    // scene reloads.
    engine::PlayerPrefs::SetString(TranslationsManager::SELECTED_LANGUAGE, current);
    PlayerSaveController::CheckpointSave();
    // Only the final choice counts: switching away and back again closes the window without a
    // reload.
    if (current == initialLanguage) {
        if (auto* layers = layersController_.get()) layers->CloseOwnLayer(layer);
        // Opened fresh each time: a closed one would only pile up.
        engine::Destroy(gameObject());
    } else {
        ChangedLanguage = true;
        engine::SceneManager::LoadScene(engine::SceneManager::GetActiveScene().name);
    }
    if (!TutorialDone()) TutorialAnalyticEvent::Instance()->Send(2);
}
