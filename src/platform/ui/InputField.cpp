// Typing into an input field: focus by click, characters from the input module.
#include "platform/ui/InputField.h"

#include "platform/input/Input.h"
#include "platform/input/TextInput.h"

namespace ui {

size_t Utf8Count(std::string_view s) {
    size_t n = 0;
    for (char c : s)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
    return n;
}

void Utf8PopBack(std::string& s) {
    while (!s.empty()) {
        unsigned char c = static_cast<unsigned char>(s.back());
        s.pop_back();
        if ((c & 0xC0) != 0x80) break;
    }
}

void InputField::OnCreate() {
    text_.clear();
    Append(textField);
    Show();
}

void InputField::SetText(std::string text) {
    std::string old = text_;
    text_.clear();
    Append(text);
    Show();
    if (text_ != old) onValueChanged.Invoke(text_);
}

bool InputField::Append(std::string_view utf8) {
    bool changed = false;
    for (size_t i = 0; i < utf8.size();) {
        size_t n = 1;
        while (i + n < utf8.size() && (static_cast<unsigned char>(utf8[i + n]) & 0xC0) == 0x80) ++n;
        if (characterLimit > 0 && Utf8Count(text_) >= static_cast<size_t>(characterLimit)) break;
        // Line breaks and control characters end nothing here and are dropped.
        if (n == 1 && static_cast<unsigned char>(utf8[i]) < 0x20) {
            i += n;
            continue;
        }
        text_.append(utf8.substr(i, n));
        changed = true;
        i += n;
    }
    return changed;
}

void InputField::Show() {
    if (Text* t = textComponent.Get()) t->text = t->supportRichText ? EscapeRichText(text_) : text_;
    if (Graphic* p = placeholder.Get()) p->SetEnabled(text_.empty());
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled()) return;
    focused_ = true;
    focusedThisFrame_ = true;
    input::TextInput::SetActive(true);
}

void InputField::DeactivateInputField() {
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
                if (!hit || !hit->transform()->IsChildOf(transform())) {
                    DeactivateInputField();
                    return;
                }
            }
    // Each character is one keystroke: value-changed follows every one.
    const std::string& typed = input::TextInput::frameText();
    for (size_t i = 0; i < typed.size();) {
        size_t n = 1;
        while (i + n < typed.size() && (static_cast<unsigned char>(typed[i + n]) & 0xC0) == 0x80) ++n;
        if (Append(std::string_view(typed).substr(i, n))) {
            Show();
            onValueChanged.Invoke(text_);
        }
        i += n;
    }
    if (input::Input::GetKeyDown(input::KeyCode::Backspace) && !text_.empty()) {
        Utf8PopBack(text_);
        Show();
        onValueChanged.Invoke(text_);
    }
    if (input::Input::GetKeyDown(input::KeyCode::Return) || input::Input::GetKeyDown(input::KeyCode::Escape))
        DeactivateInputField();
}

}  // namespace ui
