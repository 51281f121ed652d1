// The input field: a line of typed text with a character limit, shown through a
// text widget, with value-changed per keystroke and end-edit.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Text.h"

namespace ui {

class InputField : public core::Behaviour, public IPointerClickHandler {
public:
    core::Ref<Text> textComponent;
    core::Ref<Graphic> placeholder;  ///< shown while the text is empty
    int characterLimit = 0;          ///< characters (not bytes); 0 is no limit
    bool interactable = true;
    std::string textField;  ///< template value, read once when created

    Event<const std::string&> onValueChanged;
    Event<const std::string&> onEndEdit;

    [[nodiscard]] const std::string& text() const { return text_; }
    // Cut to the limit, without control characters or bytes that are not UTF-8;
    // raises value-changed when the text changes.
    void SetText(std::string text);
    [[nodiscard]] bool isFocused() const { return focused_; }
    void ActivateInputField();
    void DeactivateInputField();

    void OnPointerClick(PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;

private:
    bool Append(std::string_view utf8);
    void Show();
    std::string text_;
    bool focused_ = false;
    bool focusedThisFrame_ = false;
};

}  // namespace ui
