// Small shared helpers: time differences, saved values with defaults, picture
// fitting, screen elements over world points, underlined texts, pointer hooks.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "game/frame/Singleton.h"
#include "platform/core/Math.h"
#include "platform/save/DateTime.h"
#include "platform/save/Storage.h"
#include "platform/ui/EventSystem.h"

namespace render {
class Camera;
class Sprite;
}  // namespace render
namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui

// A sprite's extent in world units (100 pixels each), centred on its pivot.
struct SpriteBounds {
    core::Vector2 min;
    core::Vector2 max;
};

class QvTools : public Singleton<QvTools> {
    friend class Singleton<QvTools>;
    QvTools() = default;

public:
    // Whole seconds of end - start, truncated toward zero (negative when end is earlier).
    [[nodiscard]] float GetSeconds(save::DateTime startTime, save::DateTime endTime) const;
    // Seconds left of a `length`-second cooldown started at `start`, counted in whole seconds;
    // 0 once it has run out, and 0 for a start in the future (the clock was set back).
    [[nodiscard]] int CoolDownLeft(save::DateTime start, save::DateTime now, int length) const;

    // The value saved under `key`, else `defaultValue`; reading never creates the key.
    template <typename T>
    [[nodiscard]] static T LoadSaved(const std::string& key, const T& defaultValue) {
        return save::Shared().Values().Load<T>(key, defaultValue);
    }

    // Appends an entry for `eventType` to the object's pointer trigger (added when missing).
    void AddEventTrigger(core::Transform* insObject, ui::EventTrigger::Type eventType,
                         std::function<void(ui::PointerEventData&)> myFunction);

    // Fits the sprite of the image on `traget`'s object into `tragetScal`, keeping its
    // proportions, and sizes `traget`. Nothing happens when there is no sprite.
    void SetTextureFit(ui::RectTransform* traget, core::Vector2 tragetScal);
    void SetTextureFit(ui::Image* traget, core::Vector2 tragetScal);
    // The fitting itself: records the fields below and returns the new size.
    core::Vector2 FitBounds(const SpriteBounds& spriteBounds, core::Vector2 tragetScal);

    // The last child that is active in the hierarchy, or null.
    [[nodiscard]] core::Transform* GetLastChildInScenes(core::Transform* parentTf) const;

    // Adds an underline child "Underline" under `text` and, when given, a button calling
    // `onClickBtn`. Returns the underline, or null when `text` is null.
    ui::Text* CreateLink(ui::Text* text, std::function<void()> onClickBtn = {});
    // Underscores that span a text: the ratio of widths rounded half to even.
    [[nodiscard]] static int UnderlineCount(float textWidth, float underscoreWidth);

    // Places `uiRect` over the world point `traget` as the main camera sees it, in the
    // plane of `ui_Canvas`'s rectangle seen through `UI_Camera` (null: an overlay canvas).
    void UpdateUIPosition(core::Vector3 traget, core::GameObject* ui_Canvas, render::Camera* UI_Camera,
                          ui::RectTransform* uiRect) const;

    // Results of the last picture fitting.
    std::shared_ptr<render::Sprite> sp;
    SpriteBounds bounds;
    float length = 0;  ///< sprite width × 100
    float wight = 0;   ///< sprite height × 100
    float scal = 0;    ///< the scale applied
};
