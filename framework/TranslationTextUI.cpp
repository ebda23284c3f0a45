#include "framework/TranslationTextUI.h"

#include "engine/GameObject.h"
#include "engine/Localization.h"
#include "engine/Numbers.h"

void TranslationTextUI::Awake() {
    text_ = GetComponent<engine::Text>();
    UpdateText();
}

void TranslationTextUI::OnEnable() { UpdateText(); }

void TranslationTextUI::Update() {
    if (revision_ == engine::Localization::Revision()) return;
    // A text the code has filled in since (a count put into it) is the code's to redo.
    if (text_ && translateText && text_->text != written_) {
        revision_ = engine::Localization::Revision();
        return;
    }
    UpdateText();
}

void TranslationTextUI::UpdateText() {
    if (!text_) return;
    revision_ = engine::Localization::Revision();
    if (translateText) {
        const std::string translation = engine::Localization::Get(textLabel);
        text_->text = written_ =
            textPrevious + (formatArgs.empty() ? translation : engine::Numbers::Format(translation, formatArgs)) + textPost;
    }
    // A language without a font of its own draws with the default one.
    if (translateFont) text_->font = engine::Localization::TryGet(fontName).value_or("");
}
