#pragma once
// A label that translates itself when created, each time it is shown and when
// the language changes: prefix + translation of its key (with its arguments
// put in) + suffix, and the language's font.
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Text.h"

class TranslationTextUI : public engine::Component {
public:
    bool translateText = true;
    std::string textPrevious;
    std::string textLabel;   // a localisation key
    std::string textPost;
    std::vector<std::string> formatArgs;   // put into the translation's {0}, {1}, ... when given
    bool translateFont = true;
    std::string fontName = "ASSETS/font";   // the key whose translation names the font

    void Awake() override;
    void OnEnable() override;
    void Update() override;

    void UpdateText();

private:
    engine::Ref<engine::Text> text_;
    unsigned revision_ = 0;   // the language change it was translated for
    std::string written_;     // what it wrote last
};
