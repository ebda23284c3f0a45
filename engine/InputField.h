#pragma once
// A one-line text input. A click focuses it (and drops the focus of any other
// field); while focused it takes the frame's typed text at its caret, and
// Backspace, Delete, the left and right arrows and Return
// (which ends the edit). Its text component shows the text with a caret mark.
#include <string>

#include "engine/Ref.h"
#include "engine/Selectable.h"
#include "engine/Text.h"

namespace engine {

class InputField : public Selectable, public IPointerClickHandler {
public:
    static constexpr const char* kCaret = "|";

    Ref<Text> textComponent;
    int characterLimit = 0;          // 0: no limit (counted in bytes)
    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    const std::string& text() const { return text_; }
    void SetText(const std::string& value);              // caret to the end; raises onValueChanged
    void SetTextWithoutNotify(const std::string& value);
    int caretPosition() const { return caret_; }         // byte offset, on a character boundary
    void SetCaretPosition(int position);
    bool isFocused() const;
    void ActivateInputField();
    void DeactivateInputField();   // raises onEndEdit when it was focused

    // The focused field, or null.
    static InputField* Focused();

    void OnPointerClick(PointerEventData& e) override;
    void Update() override;
    void OnDisable() override;

private:
    void Refresh();
    void Insert(const std::string& typed);
    std::string text_;
    int caret_ = 0;
};

} // namespace engine
