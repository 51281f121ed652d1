// SettingsCtrl: the settings screen "UIPrefab/设置界面" (effect volume, effects and
// tank-shadow quality, left-handed controls, the language list and the privacy form).
#pragma once

#include <cstdint>
#include <string>

#include "game/data/GameData.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/PanelMgr.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Slider;
class Toggle;
}  // namespace ui

class SettingsCtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/设置界面";

    // Where a slider position lands: the quality and the slider value it snaps to.
    struct VFXChoice {
        VFXEnum kind;
        float value;
    };
    struct ShadowChoice {
        TankMeshShadowEnum kind;
        float value;
    };
    // Below 0.333 low (0), below 0.666 medium (0.5), else high (1); a negative
    // value keeps `last`.
    [[nodiscard]] static VFXChoice SnapVFX(float v, VFXChoice last);
    // Below 0.5 low (0), else high (1).
    [[nodiscard]] static ShadowChoice SnapShadow(float v);

    void OnStart() override;  ///< the first-frame wiring
    void Show() override;
    void Hide() override;
    void OnGDPRBtnClick();

    void OnSFXChanged(float v);
    void OnVFXChanged(float v);
    void OnShadowChanged(float v);
    void OnLeftHandedChanged(bool on);

    core::Ref<ui::Slider> SFXSlider;     ///< effect volume, 0 to 1
    core::Ref<ui::Slider> VFXSlider;     ///< effects quality, snapped to 0, 0.5 or 1
    core::Ref<ui::Slider> shadowSlider;  ///< tank shadow quality, snapped to 0 or 1
    core::Ref<ui::Image> VFXImage;
    std::string VFXlow, VFXmid, VFXhight;  ///< sprite paths of the effects pictures
    core::Ref<ui::Image> shadowImage;
    std::string shadowlow, shadowhight;  ///< sprite paths of the shadow pictures
    core::Ref<ui::Toggle> LeftHandedToggle;
    core::Ref<ui::CanvasGroup> leftHandedCG, UnleftHandedCG;  ///< the two layout pictures
    core::Ref<ui::Button> openSelectLanguage, CloseBTN, GDPRBtn;
    core::Ref<ui::Button> SaveBTN, ResdataBTN;  ///< hidden on the first frame; unused
    core::Ref<ui::CanvasGroup> canvasGroup;     ///< the panel's own

    float value = 0;  ///< the snapped slider value of the last quality change
    VFXEnum vfxEnum = VFXEnum::high;
    TankMeshShadowEnum tankMeshEnum = TankMeshShadowEnum::high;

private:
    void ShowLayout(bool leftHanded);
    void ShowVFX(VFXEnum kind);
    void ShowShadow(TankMeshShadowEnum kind);
};
