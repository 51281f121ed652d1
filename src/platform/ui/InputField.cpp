// Typing into an input field: focus by click, characters from the input module.
#include "platform/ui/InputField.h"

#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"

namespace ui {

// Goes through Append, so the template obeys the limit and the character filter, but no
// value-changed is raised, unlike in SetText.
void InputField::OnCreate() {
    text_.clear();
    Append(textField);
    Show();
}

// The parameter is a copy, so passing the field's own text() survives the clear. The comparison
// uses the filtered and cut result: a new value that differs just in dropped characters raises
// nothing.
void InputField::SetText(std::string text) {
    std::string old = text_;
    text_.clear();
    Append(text);
    Show();
    if (text_ != old) onValueChanged.Invoke(text_);
}

// Walks the input one sequence at a time and returns whether anything was added. The count carries
// on from the present text: with a limit of 5 and "abc" held, "defg" adds "de". A negative limit
// counts as none.
bool InputField::Append(std::string_view utf8) {
    bool changed = false;
    size_t count = core::utf8::Count(text_);
    for (size_t i = 0; i < utf8.size();) {
        const core::utf8::Sequence s = core::utf8::DecodeAt(utf8, i);
        std::string_view bytes = utf8.substr(i, s.length);
        i += s.length;
        if (characterLimit > 0 && count >= static_cast<size_t>(characterLimit)) break;
        // Bytes that are not UTF-8 could never be saved; line breaks and other
        // control characters end nothing here. Both are dropped.
        const char32_t cp = s.codepoint;
        if (!s.valid || cp < 0x20 || (cp >= 0x7F && cp <= 0x9F)) continue;
        text_.append(bytes);
        ++count;
        changed = true;
    }
    return changed;
}

void InputField::Show() {
    // Escaping applies to the widget's copy; text_ and the events carry the plain characters.
    if (Text* t = textComponent.Get()) t->text = t->supportRichText ? EscapeRichText(text_) : text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled()) return;
    focused_ = true;
    // Makes the next OnUpdate skip its press-elsewhere test once, so a touch that began as focus
    // was given cannot end the edit.
    focusedThisFrame_ = true;
    input::TextInput::SetActive(true);
}

void InputField::DeactivateInputField() {
    // Presses elsewhere, Return, Escape and disabling all come here; this guard gives one end-edit
    // per edit. The flag is cleared before the event, so a listener that calls back in does
    // nothing.
    if (!focused_) return;
    focused_ = false;
    input::TextInput::SetActive(false);
    onEndEdit.Invoke(text_);
}

void InputField::OnPointerClick(PointerEventData&) {
    if (!GroupsAllowInteraction(*gameObject())) return;
    ActivateInputField();
}

void InputField::OnDisable() {
    DeactivateInputField();
}

void InputField::OnUpdate() {
    if (!focused_) return;
    bool justFocused = focusedThisFrame_;
    focusedThisFrame_ = false;
    // A press anywhere else ends the edit.
    if (!justFocused)
        for (const input::Touch& t : input::Input::touches())
            if (t.phase == input::TouchPhase::Began) {
                EventSystem* es = EventSystem::current();
                core::GameObject* hit = es ? es->RaycastTop(t.position) : nullptr;
                // A press on nothing, or with no event system, counts as elsewhere. The return
                // also drops this frame's typed text.
                if (!hit || !hit->transform()->IsChildOf(transform())) {
                    DeactivateInputField();
                    return;
                }
            }
    // Each character is one keystroke: value-changed follows every one.
    const std::string& typed = input::TextInput::frameText();
    for (size_t i = 0; i < typed.size();) {
        const size_t n = core::utf8::DecodeAt(typed, i).length;
        if (Append(std::string_view(typed).substr(i, n))) {
            Show();
            onValueChanged.Invoke(text_);
        }
        i += n;
    }
    // Runs after the typed text, so it can take out a character typed in the same frame. Return
    // and Escape come last, so end-edit sees both changes.
    if (input::Input::GetKeyDown(input::KeyCode::Backspace) && !text_.empty()) {
        core::utf8::PopBack(text_);
        Show();
        onValueChanged.Invoke(text_);
    }
    if (input::Input::GetKeyDown(input::KeyCode::Return) || input::Input::GetKeyDown(input::KeyCode::Escape))
        DeactivateInputField();
}

}  // namespace ui
