// Small shared helpers.
#include "game/frame/QvTools.h"

#include <chrono>
#include <cmath>

#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/render/Image.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {
// FitBounds multiplies by the same 100, so both must change together for length, wight and scal to
// stay in pixels.
constexpr float kPixelsPerUnit = 100.0f;
}

float QvTools::GetSeconds(save::DateTime startTime, save::DateTime endTime) const {
    // duration_cast truncates toward zero, as each part of the difference does.
    return static_cast<float>(std::chrono::duration_cast<std::chrono::seconds>(endTime - startTime).count());
}

// With a length of 60 and a start 12.7 seconds ago, elapsed is 12 and 48 is returned. A start less
// than a second ahead truncates to 0 and still gives the full length.
int QvTools::CoolDownLeft(save::DateTime start, save::DateTime now, int length) const {
    const auto elapsed = static_cast<long long>(GetSeconds(start, now));
    if (elapsed < 0 || elapsed >= length) return 0;
    return static_cast<int>(length - elapsed);
}

void QvTools::AddEventTrigger(core::Transform* insObject, ui::EventTrigger::Type eventType,
                              std::function<void(ui::PointerEventData&)> myFunction) {
    if (!insObject) return;
    core::GameObject* go = insObject->gameObject();
    auto* trigger = go->GetComponent<ui::EventTrigger>();
    // An existing trigger is reused, so handlers from separate calls collect on one component.
    if (!trigger) trigger = go->AddComponent<ui::EventTrigger>();
    trigger->Add(eventType, std::move(myFunction));
}

core::Vector2 QvTools::FitBounds(const SpriteBounds& spriteBounds, core::Vector2 tragetScal) {
    bounds = spriteBounds;
    length = (bounds.max.x - bounds.min.x) * 100.0f;
    wight = (bounds.max.y - bounds.min.y) * 100.0f;
    // The smaller ratio keeps both sides inside the target. A 200 by 100 pixel sprite in a 100 by
    // 100 target gives min(0.5, 1), so the result is 100 by 50. Both divisors must be nonzero,
    // which SetTextureFit ensures by turning away images without width or height.
    scal = std::min(tragetScal.x / length, tragetScal.y / wight);
    return {scal * length, scal * wight};
}

void QvTools::SetTextureFit(ui::Image* traget, core::Vector2 tragetScal) {
    if (!traget) return;
    auto image = traget->spriteImage();
    if (!image || image->width() <= 0 || image->height() <= 0) return;  // nothing to fit
    auto sprite = std::make_shared<render::Sprite>();
    sprite->path = traget->sprite;
    sprite->image = image;
    sp = sprite;
    const core::Vector2 half(static_cast<float>(image->width()) / kPixelsPerUnit / 2.0f,
                             static_cast<float>(image->height()) / kPixelsPerUnit / 2.0f);
    const core::Vector2 size = FitBounds({core::Vector2(-half.x, -half.y), half}, tragetScal);
    if (auto* rect = dynamic_cast<ui::RectTransform*>(traget->transform())) rect->SetSizeDelta(size);
}

void QvTools::SetTextureFit(ui::RectTransform* traget, core::Vector2 tragetScal) {
    if (!traget) return;
    SetTextureFit(traget->gameObject()->GetComponent<ui::Image>(), tragetScal);
}

core::Transform* QvTools::GetLastChildInScenes(core::Transform* parentTf) const {
    if (!parentTf) return nullptr;
    // Walking from the end makes the first hit the last active child. Under an inactive parent no
    // child qualifies, so the result is null.
    for (int i = parentTf->childCount() - 1; i >= 0; --i) {
        core::Transform* child = parentTf->GetChild(i);
        if (child && child->gameObject()->activeInHierarchy()) return child;
    }
    return nullptr;
}

int QvTools::UnderlineCount(float textWidth, float underscoreWidth) {
    // Written as a negation so that NaN is caught along with zero and negative widths, before the
    // division.
    if (!(underscoreWidth > 0.0f)) return 1;
    // With underscores 10 wide, a text of 105 gives 10 and one of 115 gives 12.
    return static_cast<int>(std::nearbyint(textWidth / underscoreWidth));  // the default mode rounds half to even
}

ui::Text* QvTools::CreateLink(ui::Text* text, std::function<void()> onClickBtn) {
    if (!text) return nullptr;
    // The copy is taken before the button below is added, so that button stays on the text alone.
    core::GameObject* copy = core::Instantiate(*text->gameObject(), text->transform());
    copy->SetName("Underline");
    if (auto* rect = dynamic_cast<ui::RectTransform*>(copy->transform())) {
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetOffsetMin({0, 0});
        rect->SetOffsetMax({0, 0});
        rect->SetAnchoredPosition({0, 0});
    }
    auto* underline = copy->GetComponent<ui::Text>();
    // One underscore is measured first as the unit width; a count of 0 or 1 leaves it as it is.
    underline->SetText("_");
    const int n = UnderlineCount(text->preferredWidth(), underline->preferredWidth());
    if (n > 1) underline->SetText(std::string(static_cast<size_t>(n), '_'));
    if (onClickBtn) {
        auto* button = text->gameObject()->AddComponent<ui::Button>();
        button->onClick.AddListener(std::move(onClickBtn));
    }
    return underline;
}

void QvTools::UpdateUIPosition(core::Vector3 traget, core::GameObject* ui_Canvas, render::Camera* UI_Camera,
                               ui::RectTransform* uiRect) const {
    render::Camera* mainCamera = render::Camera::main();
    if (!mainCamera || !ui_Canvas || !uiRect) return;
    auto* canvasRect = dynamic_cast<ui::RectTransform*>(ui_Canvas->transform());
    if (!canvasRect) return;
    // The point goes from world to screen through the main camera, then from screen to canvas
    // through UI_Camera. If the second step fails, uiRect is left untouched.
    const core::Vector3 screen = mainCamera->WorldToScreenPoint(traget);
    core::Vector2 local;
    if (!ui::ScreenPointToLocalPointInRectangle(*canvasRect, core::Vector2(screen.x, screen.y), UI_Camera, local))
        return;
    uiRect->SetAnchoredPosition(local);
    // Read back after the anchored position is set, so x and y survive while z is flattened onto
    // the canvas plane.
    core::Vector3 p = uiRect->localPosition();
    p.z = 0;
    uiRect->SetLocalPosition(p);
}
