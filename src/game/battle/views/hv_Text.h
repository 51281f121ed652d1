// hv_Text: one floating number on the text layer, with its slots, colour, drift and life.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace core {
class Transform;
}
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui

// The direction in which a number drifts away from its target.
enum class hv_Guidance { Up = 0, Down = 1, Left = 2, Right = 3, LeftUp = 4, RightUp = 5, LeftDown = 6, RightDown = 7 };

class hv_Text : public core::Behaviour {
public:
    static constexpr float kLife = 3.0f;  ///< seconds an item may show, however slowly it fades

    core::Ref<ui::CanvasGroup> LayoutRoot;       ///< takes the item's alpha; may be absent
    core::Ref<ui::Text> m_Text;                  ///< not used by numbers
    core::Ref<ui::RectTransform> Rect;           ///< the item's placement rectangle (its own object)
    std::vector<core::Ref<ui::Image>> m_Images;  ///< character slots, left to right
    core::Color m_Color = core::Color::White();
    hv_Guidance movement = hv_Guidance::Up;
    float Xcountervail = 0;                  ///< accumulated horizontal drift, canvas units
    float Ycountervail = 0;                  ///< accumulated vertical drift, canvas units
    int32_t m_Size = 0;                      ///< stored for the producer; numbers do not use it
    float m_Speed = 0;                       ///< stored for the producer; the drift uses the layer's speed
    std::string m_text;                      ///< label text for the placement offset; empty for numbers
    core::Ref<core::Transform> m_Transform;  ///< the target the item floats over
    float Yquickness = 0;                    ///< current vertical speed factor
    float YquicknessScaleFactor = 0;         ///< change of Yquickness per second
    float _t = kLife;                        ///< remaining life, seconds

    void OnEnable() override { _t = kLife; }
    void OnDisable() override { _t = kLife; }
    void OnUpdate() override;
};

void RegisterHvTextType();
