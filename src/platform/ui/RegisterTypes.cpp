// Template types of the user interface and the "rect" node key.
#include <memory>

#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace core {
// "padding": [left, right, top, bottom]
template <>
struct FieldTraits<ui::RectOffset> {
    static bool Parse(const Json& j, ui::RectOffset& out, std::string& err) {
        // The comma expression stores the message and then returns false. All checks come before
        // the assignment to out, so a failed parse leaves it as it was.
        if (!j.is_array() || j.size() != 4) return err = "expected [left, right, top, bottom]", false;
        for (const auto& v : j)
            if (!v.is_number_integer()) return err = "expected whole numbers", false;
        out = {j[0].get<int>(), j[1].get<int>(), j[2].get<int>(), j[3].get<int>()};
        return true;
    }
};
}  // namespace core

namespace ui {

namespace {

// "rect": { "anchorMin": [x, y], "anchorMax": [x, y], "pivot": [x, y],
//           "anchoredPosition": [x, y], "sizeDelta": [w, h] }
const char* const kRectKeys[] = {"anchorMin", "anchorMax", "pivot", "anchoredPosition", "sizeDelta"};

// Returns the first problem found, or an empty string when the value is acceptable. Every key is
// optional, so an empty object passes. A key that ApplyRect is to read must also be in kRectKeys,
// or it is refused here.
std::string ValidateRect(const core::Json& j) {
    if (!j.is_object()) return "expected an object with anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta";
    for (auto it = j.begin(); it != j.end(); ++it) {
        bool known = false;
        for (const char* k : kRectKeys) known = known || it.key() == k;
        // A misspelt key such as "anchormin" is reported instead of silently leaving the default
        // in place.
        if (!known) return "unknown rect key \"" + it.key() + "\"";
        core::Vector2 v;
        std::string err;
        // This is the same parser that ApplyRect uses, so a value accepted here can be read there.
        if (!core::FieldTraits<core::Vector2>::Parse(it.value(), v, err)) return it.key() + ": " + err;
    }
    return {};
}

// Does nothing on an object whose transform is no rectangle.
void ApplyRect(core::GameObject& go, const core::Json& j) {
    auto* r = dynamic_cast<RectTransform*>(go.transform());
    if (!r) return;
    // A missing key gives the fallback, which the calls below set to the rectangle's current
    // value, so a partial "rect" changes only what it names. The error text is dropped here;
    // ValidateRect is what reports it.
    auto read = [&](const char* key, core::Vector2 fallback) {
        core::Vector2 v = fallback;
        std::string err;
        if (j.contains(key)) core::FieldTraits<core::Vector2>::Parse(j[key], v, err);
        return v;
    };
    r->SetAnchorMin(read("anchorMin", r->anchorMin()));
    r->SetAnchorMax(read("anchorMax", r->anchorMax()));
    r->SetPivot(read("pivot", r->pivot()));
    r->SetSizeDelta(read("sizeDelta", r->sizeDelta()));
    // Without the key this writes back the current anchored position, which the shape setters
    // above preserve.
    r->SetAnchoredPosition(read("anchoredPosition", r->anchoredPosition()));
}

// Registers T with the two fields that graphics share and returns the builder, so the caller can
// chain the type's own fields. T must have members with these names.
template <typename T>
core::TypeBuilder<T> GraphicType(std::string name) {
    auto b = core::RegisterType<T>(std::move(name));
    b.Field("color", &T::color).Field("raycastTarget", &T::raycastTarget);
    return b;
}

// Does the same for Button, Toggle and Slider with their five shared fields. InputField is
// registered without it and therefore lists "interactable" itself.
template <typename T>
core::TypeBuilder<T> SelectableType(std::string name) {
    auto b = core::RegisterType<T>(std::move(name));
    b.Field("interactable", &T::interactable)
        .Field("targetGraphic", &T::targetGraphic)
        .Field("normalColor", &T::normalColor)
        .Field("pressedColor", &T::pressedColor)
        .Field("disabledColor", &T::disabledColor);
    return b;
}

// Shares only padding and alignment among the three layout groups; "spacing" is listed by each
// group itself.
template <typename T>
core::TypeBuilder<T> LayoutGroupType(std::string name) {
    auto b = core::RegisterType<T>(std::move(name));
    b.Field("padding", &T::padding).Field("childAlignment", &T::childAlignment);
    return b;
}

}  // namespace

// The strings below are the names that templates use. The compiler checks the member pointers but
// not the strings, so changing a string breaks the templates that use it, while a member can be
// renamed freely if its string stays.
void RegisterTypes() {
    // Three steps for one key: check the value, create the transform, apply the value. The factory
    // has to make a RectTransform, because ApplyRect ignores other transforms.
    core::RegisterNodeKey("rect", {ValidateRect, [] { return std::make_unique<RectTransform>(); }, ApplyRect});
    // Known by type so a cloned object keeps its rectangle instead of a plain transform.
    core::RegisterType<RectTransform>("RectTransform");

    core::RegisterType<Canvas>("Canvas")
        .Field("renderMode", &Canvas::renderMode)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("overrideSorting", &Canvas::overrideSorting)
        .Field("planeDistance", &Canvas::planeDistance)
        .Field("worldCamera", &Canvas::worldCamera);
    core::RegisterType<CanvasScaler>("CanvasScaler")
        .Field("uiScaleMode", &CanvasScaler::uiScaleMode)
        .Field("scaleFactor", &CanvasScaler::scaleFactor)
        .Field("referenceResolution", &CanvasScaler::referenceResolution)
        .Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
    core::RegisterType<CanvasGroup>("CanvasGroup")
        .Field("alpha", &CanvasGroup::alpha)
        .Field("interactable", &CanvasGroup::interactable)
        .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
        .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
    // Has no fields, so a template can add the component but set nothing on it.
    core::RegisterType<RectMask2D>("RectMask2D");

    GraphicType<Image>("Image")
        .Field("sprite", &Image::sprite)
        .Field("imageType", &Image::type)  // "type" names the component in a template
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillAmount", &Image::fillAmount)
        .Field("fillClockwise", &Image::fillClockwise)
        .Field("preserveAspect", &Image::preserveAspect);
    // "color" and "raycastTarget" come from GraphicType and are not repeated in this list; the
    // same goes for Image.
    GraphicType<Text>("Text")
        .Field("text", &Text::text)
        .Field("font", &Text::font)
        .Field("fontSize", &Text::fontSize)
        .Field("alignment", &Text::alignment)
        .Field("horizontalOverflow", &Text::horizontalOverflow)
        .Field("supportRichText", &Text::supportRichText)
        .Field("lineSpacing", &Text::lineSpacing)
        .Field("bestFit", &Text::bestFit)
        .Field("minFontSize", &Text::minFontSize);
    // Offers only the two shared graphic fields.
    GraphicType<MeshGraphic>("MeshGraphic");
    // Registered without GraphicType, so its colour key is "effectColor" and it takes no "color".
    core::RegisterType<Outline>("Outline")
        .Field("effectColor", &Outline::effectColor)
        .Field("effectDistance", &Outline::effectDistance);

    core::RegisterType<EventSystem>("EventSystem").Field("dragThreshold", &EventSystem::dragThreshold);
    core::RegisterType<EventTrigger>("EventTrigger");

    // Adds nothing to the five shared fields.
    SelectableType<Button>("Button");
    // "isOn" and "group" fill the members isOnField and groupField, so here the key and the member
    // differ in name.
    SelectableType<Toggle>("Toggle")
        .Field("isOn", &Toggle::isOnField)
        .Field("group", &Toggle::groupField)
        .Field("graphic", &Toggle::graphic);
    core::RegisterType<ToggleGroup>("ToggleGroup").Field("allowSwitchOff", &ToggleGroup::allowSwitchOff);
    // "value" likewise fills valueField, while the limits go to members of the same name.
    SelectableType<Slider>("Slider")
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("direction", &Slider::direction)
        .Field("value", &Slider::valueField)
        .Field("fillRect", &Slider::fillRect)
        .Field("handleRect", &Slider::handleRect);
    // "viewport" may be left out: ScrollRect then uses its own rectangle as the view. Without
    // "content" it has nothing to move and its scrolling calls do nothing. "decelerationRate" is
    // the share of speed left after one second of coasting, as the velocity is multiplied by
    // pow(rate, dt): 0.1 keeps a tenth.
    core::RegisterType<ScrollRect>("ScrollRect")
        .Field("content", &ScrollRect::content)
        .Field("viewport", &ScrollRect::viewport)
        .Field("horizontal", &ScrollRect::horizontal)
        .Field("vertical", &ScrollRect::vertical)
        .Field("inertia", &ScrollRect::inertia)
        .Field("decelerationRate", &ScrollRect::decelerationRate)
        .Field("scrollSensitivity", &ScrollRect::scrollSensitivity);
    // The key "text" fills textField, the initial string, whereas "textComponent" is a separate
    // field.
    core::RegisterType<InputField>("InputField")
        .Field("textComponent", &InputField::textComponent)
        .Field("placeholder", &InputField::placeholder)
        .Field("characterLimit", &InputField::characterLimit)
        .Field("interactable", &InputField::interactable)
        .Field("text", &InputField::textField);

    core::RegisterType<LayoutElement>("LayoutElement")
        .Field("ignoreLayout", &LayoutElement::ignoreLayout)
        .Field("preferredWidth", &LayoutElement::preferredWidth)
        .Field("preferredHeight", &LayoutElement::preferredHeight);
    // Takes the same keys as VerticalLayoutGroup below, so a template can switch between the two
    // without changing its fields. A key added to one should be added to the other to keep that
    // true.
    LayoutGroupType<HorizontalLayoutGroup>("HorizontalLayoutGroup")
        .Field("spacing", &HorizontalLayoutGroup::spacing)
        .Field("childControlWidth", &HorizontalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &HorizontalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &HorizontalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &HorizontalLayoutGroup::childForceExpandHeight);
    LayoutGroupType<VerticalLayoutGroup>("VerticalLayoutGroup")
        .Field("spacing", &VerticalLayoutGroup::spacing)
        .Field("childControlWidth", &VerticalLayoutGroup::childControlWidth)
        .Field("childControlHeight", &VerticalLayoutGroup::childControlHeight)
        .Field("childForceExpandWidth", &VerticalLayoutGroup::childForceExpandWidth)
        .Field("childForceExpandHeight", &VerticalLayoutGroup::childForceExpandHeight);
    // Has "cellSize" and the constraint fields in place of the child control and expand switches
    // of the other two groups.
    LayoutGroupType<GridLayoutGroup>("GridLayoutGroup")
        .Field("cellSize", &GridLayoutGroup::cellSize)
        .Field("spacing", &GridLayoutGroup::spacing)
        .Field("constraint", &GridLayoutGroup::constraint)
        .Field("constraintCount", &GridLayoutGroup::constraintCount);
    core::RegisterType<ContentSizeFitter>("ContentSizeFitter")
        .Field("horizontalFit", &ContentSizeFitter::horizontalFit)
        .Field("verticalFit", &ContentSizeFitter::verticalFit);

    core::RegisterType<Joystick>("Joystick").Field("radius", &Joystick::radius);

    // Called from here so that one call to RegisterTypes sets up the animatable properties along
    // with the template types.
    RegisterAnimatableProperties();
}

}  // namespace ui
