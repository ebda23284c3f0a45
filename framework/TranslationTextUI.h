#pragma once
// A label that translates itself when created and each time it is shown:
// prefix + translation of its key + suffix, and the language's font.
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class TranslationTextUI : public engine::Component {
public:
    bool translateText = true;
    std::string textPrevious;
    std::string textLabel;   // a localisation key
    std::string textPost;
    bool translateFont = true;
    std::string fontName = "ASSETS/font";   // the key whose translation names the font

    void Awake() override;
    void OnEnable() override;

    void UpdateText();

private:
    engine::Ref<engine::Text> text_;
};
