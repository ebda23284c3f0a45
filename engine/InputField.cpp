/*
 * Edits one line of UTF-8 text for whichever field has the focus. The focus is a single reference
 * shared by the fields, so taking it first ends editing in the field that had it. Update applies
 * the frame's typed text and key presses from Input to text_ at caret_, a byte offset kept at the
 * start of a character. Refresh then copies the result to the text component.
 */
#include "engine/InputField.h"

#include "engine/Input.h"

namespace engine {

namespace {
Ref<InputField>& FocusedRef() {
    static Ref<InputField> focused;
    return focused;
}

// UTF-8 bytes after a character's first have the form 10xxxxxx; the loops here skip them so that
// no character is split.
bool IsContinuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }
} // namespace

InputField* InputField::Focused() { return FocusedRef().get(); }

bool InputField::isFocused() const { return FocusedRef().get() == this; }

void InputField::SetTextWithoutNotify(const std::string& value) {
    text_ = value;
    // The limit counts bytes, and 0 or less means none. With a limit of 4, "abcé" (5 bytes) would
    // be cut inside the é, so the cut steps back to 3 and leaves "abc".
    if (characterLimit > 0 && static_cast<int>(text_.size()) > characterLimit) {
        size_t cut = static_cast<size_t>(characterLimit);
        while (cut > 0 && IsContinuation(text_[cut])) --cut;
        text_.resize(cut);
    }
    caret_ = static_cast<int>(text_.size());
    Refresh();
}

void InputField::SetText(const std::string& value) {
    std::string old = text_;
    SetTextWithoutNotify(value);
    // Compared after trimming, so a value cut down to the old text raises no event.
    if (text_ != old) onValueChanged.Invoke(text_);
}

void InputField::SetCaretPosition(int position) {
    position = std::max(0, std::min(position, static_cast<int>(text_.size())));
    // Inside a character the caret moves back to its start; the left arrow in Update relies on
    // this to cross a whole character.
    while (position > 0 && position < static_cast<int>(text_.size()) && IsContinuation(text_[static_cast<size_t>(position)]))
        --position;
    caret_ = position;
    Refresh();
}

void InputField::ActivateInputField() {
    if (isFocused()) return;
    // The other field's onEndEdit runs here, before this one takes the focus.
    if (InputField* other = Focused()) other->DeactivateInputField();
    FocusedRef() = Ref<InputField>(this);
    Refresh();
}

void InputField::DeactivateInputField() {
    if (!isFocused()) return;
    // Released first, so Refresh draws no caret and an onEndEdit handler already sees the field
    // unfocused.
    FocusedRef() = Ref<InputField>();
    Refresh();
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData& e) {
    if (IsInteractable()) ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
    Selectable::OnDisable();
}

void InputField::Insert(const std::string& typed) {
    std::string clean;
    for (char c : typed)
        if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) clean += c;   // one line: no control characters
    if (clean.empty()) return;
    if (characterLimit > 0) {
        int room = characterLimit - static_cast<int>(text_.size());
        if (room <= 0) return;
        if (static_cast<int>(clean.size()) > room) {
            size_t cut = static_cast<size_t>(room);
            while (cut > 0 && IsContinuation(clean[cut])) --cut;
            clean.resize(cut);
        }
    }
    text_.insert(static_cast<size_t>(caret_), clean);
    caret_ += static_cast<int>(clean.size());
    onValueChanged.Invoke(text_);
}

void InputField::Update() {
    if (!isFocused() || !IsInteractable()) return;
    bool changed = false;
    const std::string& typed = Input::inputString();
    if (!typed.empty()) {
        std::string before = text_;
        Insert(typed);
        changed = text_ != before;
    }
    // Measured after Insert, which may have lengthened the text.
    auto size = static_cast<int>(text_.size());
    if (Input::GetKeyDown(KeyCode::Backspace) && caret_ > 0) {
        // With "aé" and the caret at 3, this steps back from 2 to 1 and erases both bytes of the
        // é.
        int from = caret_ - 1;
        while (from > 0 && IsContinuation(text_[static_cast<size_t>(from)])) --from;
        text_.erase(static_cast<size_t>(from), static_cast<size_t>(caret_ - from));
        caret_ = from;
        onValueChanged.Invoke(text_);
        changed = true;
    } else if (Input::GetKeyDown(KeyCode::Delete) && caret_ < size) {
        int to = caret_ + 1;
        while (to < size && IsContinuation(text_[static_cast<size_t>(to)])) ++to;
        text_.erase(static_cast<size_t>(caret_), static_cast<size_t>(to - caret_));
        onValueChanged.Invoke(text_);
        changed = true;
    }
    if (Input::GetKeyDown(KeyCode::LeftArrow) && caret_ > 0) {
        SetCaretPosition(caret_ - 1);
        changed = true;
    } else if (Input::GetKeyDown(KeyCode::RightArrow) && caret_ < static_cast<int>(text_.size())) {
        // Steps forward by hand, since SetCaretPosition would snap back to the character just
        // left.
        int to = caret_ + 1;
        while (to < static_cast<int>(text_.size()) && IsContinuation(text_[static_cast<size_t>(to)])) ++to;
        caret_ = to;
        changed = true;
    }
    if (changed) Refresh();
    // Handled last, so onEndEdit receives text typed in the same frame.
    if (Input::GetKeyDown(KeyCode::Return)) DeactivateInputField();
}

void InputField::Refresh() {
    Text* t = textComponent.get();
    if (!t) return;
    t->richText = false;   // typed text is shown as typed
    if (!isFocused()) {
        t->text = text_;
        return;
    }
    // The caret mark goes into a copy, so it does not get into text_ or the events.
    std::string shown = text_;
    shown.insert(static_cast<size_t>(caret_), kCaret);
    t->text = shown;
}

} // namespace engine
