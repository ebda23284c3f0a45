#include "framework/TranslationTextUI.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"

void TranslationTextUI::Awake() {
    text_ = GetComponent<engine::Text>();
    UpdateText();
}

void TranslationTextUI::OnEnable() { UpdateText(); }

void TranslationTextUI::UpdateText() {
    if (!text_) return;
    if (translateText) text_->text = textPrevious + engine::Localization::Get(textLabel) + textPost;
    // A language without a font of its own draws with the default one.
    if (translateFont) text_->font = engine::Localization::TryGet(fontName).value_or("");
}
