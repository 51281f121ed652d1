// Pressable widgets: the selectable base with its colour tint, button, toggle
// with toggle groups, and slider.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"

namespace ui {

// Takes presses when interactable and every canvas group above allows it; tints its
// target graphic while pressed or not interactable.
class Selectable : public core::Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    core::Ref<Graphic> targetGraphic;  ///< the object's own graphic when empty
    Color normalColor = Color::White();
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};

    [[nodiscard]] bool IsInteractable() const;
    void SetInteractable(bool on) { interactable = on; }
    [[nodiscard]] bool isPressed() const { return pressed_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnLateUpdate() override;  ///< applies the tint

protected:
    Selectable() = default;
    Selectable(const Selectable& other);
    [[nodiscard]] Graphic* tintTarget() const;
    bool pressed_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;
    Button(const Button& other) : Selectable(other) {}

    Event<> onClick;
    void OnPointerClick(PointerEventData& e) override;
    // A click from code (tests, keyboard shortcuts): the same listeners, when interactable.
    void Press();
};

class Toggle;

// At most one toggle of a group is on; with switch-off allowed, none may be.
class ToggleGroup : public core::Behaviour {
public:
    bool allowSwitchOff = false;

    void RegisterToggle(Toggle* t);
    void UnregisterToggle(Toggle* t);
    // Turns the others off after `t` went on.
    void NotifyToggleOn(Toggle* t, bool notify = true);
    [[nodiscard]] bool AnyTogglesOn() const;
    [[nodiscard]] std::vector<Toggle*> ActiveToggles() const;
    void SetAllTogglesOff(bool notify = true);

    // A group without switch-off turns one of its toggles on when none is.
    void EnsureValidState();

private:
    std::vector<core::Ref<Toggle>> toggles_;
};

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;
    Toggle(const Toggle& other);
    ~Toggle() override;

    core::Ref<Graphic> graphic;  ///< the checkmark, shown while on
    Event<bool> onValueChanged;

    [[nodiscard]] bool isOn() const { return isOn_; }
    // Raises value-changed only when the value changes.
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    [[nodiscard]] ToggleGroup* group() const { return group_.Get(); }
    void SetGroup(ToggleGroup* g);

    void OnPointerClick(PointerEventData& e) override;

    bool isOnField = false;             ///< template value, read once when created
    core::Ref<ToggleGroup> groupField;  ///< template value

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    void ShowGraphic();
    bool isOn_ = false;
    core::Ref<ToggleGroup> group_;
};

class Slider : public Selectable, public IDragHandler, public IBeginDragHandler {
public:
    enum class Direction { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
    Slider() = default;
    Slider(const Slider& other);

    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    int direction = static_cast<int>(Direction::LeftToRight);
    core::Ref<RectTransform> fillRect;    ///< stretched from the start to the value
    core::Ref<RectTransform> handleRect;  ///< placed at the value
    float valueField = 0;                 ///< template value, read once when created

    Event<float> onValueChanged;
    Event<> onPointerUp;  ///< the finger left the slider (the game saves settings then)

    [[nodiscard]] float value() const { return value_; }
    void SetValue(float v) { Set(v, true); }
    void SetValueWithoutNotify(float v) { Set(v, false); }
    [[nodiscard]] float normalizedValue() const;
    void SetNormalizedValue(float n) { SetValue(minValue + (maxValue - minValue) * n); }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void Set(float v, bool notify);
    void FromPointer(const PointerEventData& e);
    void UpdateVisuals();
    float value_ = 0;
};

}  // namespace ui
