// The settings screen: sliders that snap to the qualities, the layout switch, and its pop-up show and hide.
#include "game/menus/SettingsCtrl.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/SelectLanguage.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/PlatformFactory.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {
// Length of the fade-in only; Hide passes no duration to FadeOutGroup.
constexpr float kFadeSeconds = 0.5f;

// Lets ShowVFX and ShowShadow run on a template without the picture: a null image is skipped.
void SetPicture(ui::Image* image, const std::string& sprite) {
    if (image) image->SetSprite(sprite);
}
}  // namespace

// The bounds belong to the upper step, so 0.333 is already medium. The snapped values map to
// themselves (0 to low, 0.5 to medium, 1 to high), and OnVFXChanged relies on this to settle after
// moving the slider.
SettingsCtrl::VFXChoice SettingsCtrl::SnapVFX(float v, VFXChoice last) {
    if (v < 0.0f) return last;
    if (v < 0.333f) return {VFXEnum::low, 0.0f};
    if (v < 0.666f) return {VFXEnum::medium, 0.5f};
    return {VFXEnum::high, 1.0f};
}

// Takes no last choice, unlike SnapVFX: a negative value simply lands on low. Exactly 0.5 is high,
// and both results, 0 and 1, snap to themselves.
SettingsCtrl::ShadowChoice SettingsCtrl::SnapShadow(float v) {
    if (v < 0.5f) return {TankMeshShadowEnum::low, 0.0f};
    return {TankMeshShadowEnum::high, 1.0f};
}

void SettingsCtrl::OnStart() {
    core::Ref<SettingsCtrl> self(this);
    // Builds a listener that reports a fixed name. It keeps only the pointer, so pass string
    // literals, which live as long as the program. Hooked to pointer-up, it reports once per
    // release rather than at every step of a drag.
    auto report = [](const char* what) { return [what] { GameAnalysticCtrl::Instance().GA_SetBt(what); }; };
    if (ui::Slider* s = SFXSlider.Get()) s->onPointerUp.AddListener(report("Sound"));
    if (ui::Slider* s = VFXSlider.Get()) s->onPointerUp.AddListener(report("Effects"));
    if (ui::Slider* s = shadowSlider.Get()) s->onPointerUp.AddListener(report("Shadow"));

    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    if (ui::Toggle* t = LeftHandedToggle.Get())
        t->onValueChanged.AddListener([self](bool on) {
            if (SettingsCtrl* me = self.Get()) me->OnLeftHandedChanged(on);
        });
    if (ui::Slider* s = SFXSlider.Get()) {
        s->onValueChanged.AddListener([self](float v) {
            if (SettingsCtrl* me = self.Get()) me->OnSFXChanged(v);
        });
        // The listener is already bound here, so if SetValue raises a change, OnSFXChanged just
        // stores the same volume again.
        s->SetValue(profile.SFXVolume());
    }

    if (ui::Slider* s = VFXSlider.Get())
        s->onValueChanged.AddListener([self](float v) {
            if (SettingsCtrl* me = self.Get()) me->OnVFXChanged(v);
        });
    // Fields and picture are set before the slider moves. A change raised by SetValue then finds
    // them in step: a stored medium gives 0.5, which snaps back to medium and 0.5, so nothing
    // moves again. Calling ShowVFX directly keeps the picture right even if the slider was already
    // there and raises nothing.
    vfxEnum = profile.getVFXType();
    value = vfxEnum == VFXEnum::low ? 0.0f : vfxEnum == VFXEnum::medium ? 0.5f : 1.0f;
    ShowVFX(vfxEnum);
    if (ui::Slider* s = VFXSlider.Get()) s->SetValue(value);

    if (ui::Slider* s = shadowSlider.Get())
        s->onValueChanged.AddListener([self](float v) {
            if (SettingsCtrl* me = self.Get()) me->OnShadowChanged(v);
        });
    // Same order as for the effects: low puts the slider at 0 and the other quality at 1, and
    // SnapShadow turns each back into the quality it came from.
    tankMeshEnum = profile.getTankMeshShow();
    value = tankMeshEnum == TankMeshShadowEnum::low ? 0.0f : 1.0f;
    ShowShadow(tankMeshEnum);
    if (ui::Slider* s = shadowSlider.Get()) s->SetValue(value);

    // Set before the change handler runs, so the screen's first frame reports nothing.
    if (ui::Toggle* t = LeftHandedToggle.Get()) t->SetIsOnWithoutNotify(profile.UseLeftHanded());
    ShowLayout(profile.UseLeftHanded());

    // Captures nothing: it uses only singletons and a constant, so it needs no check that this
    // screen still exists.
    if (ui::Button* b = openSelectLanguage.Get())
        b->onClick.AddListener([] {
            PanelMgr::Instance().OpenPanel<SelectLanguage>(SelectLanguage::kResource);
            GameAnalysticCtrl::Instance().GA_SetBt("Language");
        });
    if (ui::Button* b = SaveBTN.Get()) b->gameObject()->SetActive(false);
    if (ui::Button* b = ResdataBTN.Get()) b->gameObject()->SetActive(false);
    if (ui::Button* b = CloseBTN.Get())
        b->onClick.AddListener([self] {
            if (SettingsCtrl* me = self.Get()) me->Hide();
        });
    if (ui::Button* b = GDPRBtn.Get())
        b->onClick.AddListener([self] {
            if (SettingsCtrl* me = self.Get()) me->OnGDPRBtnClick();
        });
}

void SettingsCtrl::OnSFXChanged(float v) {
    if (v <= 0.0f) FlowAnalytics::Record("x");
    // The overload with an argument stores the volume; the one without reads it, as in OnStart.
    GlobalPersistanceData::Instance().SFXVolume(v);
}

void SettingsCtrl::OnVFXChanged(float v) {
    const VFXChoice choice = SnapVFX(v, {vfxEnum, value});
    vfxEnum = choice.kind;
    value = choice.value;
    ShowVFX(vfxEnum);
    GlobalPersistanceData::Instance().setVFXType(vfxEnum);
    // Moves the handle to its step only when it is elsewhere. At 0.4 the choice is medium, so the
    // slider goes to 0.5; if that raises another change, v equals value and the chain ends.
    if (ui::Slider* s = VFXSlider.Get(); s && value != v) s->SetValue(value);
}

void SettingsCtrl::OnShadowChanged(float v) {
    const ShadowChoice choice = SnapShadow(v);
    tankMeshEnum = choice.kind;
    value = choice.value;
    ShowShadow(tankMeshEnum);
    GlobalPersistanceData::Instance().setTankMeshShow(tankMeshEnum);
    // As in OnVFXChanged, the comparison stops the loop: 0.7 moves the slider to 1, and a second
    // call with 1 changes nothing.
    if (ui::Slider* s = shadowSlider.Get(); s && value != v) s->SetValue(value);
}

void SettingsCtrl::OnLeftHandedChanged(bool on) {
    GlobalPersistanceData::Instance().UseLeftHanded(on);
    ShowLayout(on);
    // Only switching to left-handed is reported; switching back is stored and shown without an
    // event.
    if (on) GameAnalysticCtrl::Instance().GA_SetBt("Controlmode");
}

// Swaps the two pictures by alpha, so one is opaque while the other is clear and both objects stay
// active.
void SettingsCtrl::ShowLayout(bool leftHanded) {
    if (ui::CanvasGroup* g = leftHandedCG.Get()) g->SetAlpha(leftHanded ? 1.0f : 0.0f);
    if (ui::CanvasGroup* g = UnleftHandedCG.Get()) g->SetAlpha(leftHanded ? 0.0f : 1.0f);
}

void SettingsCtrl::ShowVFX(VFXEnum kind) {
    SetPicture(VFXImage.Get(), kind == VFXEnum::low ? VFXlow : kind == VFXEnum::medium ? VFXmid : VFXhight);
}

void SettingsCtrl::ShowShadow(TankMeshShadowEnum kind) {
    SetPicture(shadowImage.Get(), kind == TankMeshShadowEnum::low ? shadowlow : shadowhight);
}

void SettingsCtrl::OnGDPRBtnClick() {
    PlatformFactory::Instance().PresentCMPForm();
}

void SettingsCtrl::Show() {
    UITweenTool::Instance().UIShow(transform(), nullptr, true);
    // Asked again at every Show, so the button follows the platform's current answer. It comes
    // before the group check, so it is right even on a panel without a canvas group.
    if (ui::Button* b = GDPRBtn.Get())
        b->gameObject()->SetActive(PlatformFactory::Instance().isPrivacySettingsButtonEnabled());
    ui::CanvasGroup* group = canvasGroup.Get();
    // Without a group there is neither a fade nor a back-stack entry, as both are tied to it.
    if (!group) return;
    UITweenTool::FadeInGroup(group, kFadeSeconds);
    core::Ref<SettingsCtrl> self(this);
    if (AndroidBack* back = AndroidBack::instance.Get())
        back->PushBackStack(group, [self] {
            if (SettingsCtrl* me = self.Get()) me->Hide();
        });
}

// Common end for the close button and the back-stack callback. Settings are stored as they change,
// so nothing has to be saved here.
void SettingsCtrl::Hide() {
    UITweenTool::FadeOutGroup(transform(), canvasGroup.Get());
}
