// The kill-streak banner.
#include "game/battle/hud/SkillTip.h"

#include "game/frame/AudioController.h"
#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

// Shows kill-streak messages one at a time, each with a text and, except for -1, a voice. Push
// only stores a number and sets a flag; OnUpdate then has ShowNext take the newest, counts its
// time down and goes on to the next or hides. ClearStack empties this state on a match-over event.
// OnCreate must run first, since it publishes Instance and adds the listener that OnDestroy
// removes.
std::string SkillTip::TextIdFor(int tipNum) {
    if (tipNum == -1) return "127";
    if (tipNum >= 1 && tipNum <= 7) return std::to_string(158 + tipNum);
    return "166";
}

std::optional<AudioName> SkillTip::SoundFor(int tipNum) {
    static constexpr AudioName kKills[] = {AudioName::kill1, AudioName::kill2, AudioName::kill3, AudioName::kill4,
                                           AudioName::kill5, AudioName::kill6, AudioName::kill7};
    if (tipNum == -1) return std::nullopt;
    if (tipNum >= 1 && tipNum <= 7) return kKills[tipNum - 1];
    return AudioName::kill8;
}

std::string SkillTip::TextFor(int tipNum) {
    std::string text = MainMenuUICtrl::getContentTxt(TextIdFor(tipNum));
    // "Kill{0}": the kill that broke no streak names nobody.
    return tipNum == -1 ? textformat::Fill(text, {""}) : text;
}

void SkillTip::Push(int tipNum) {
    core::Logger::Debug(core::Str("SkillTip Push tipNum:", tipNum));
    tipStack_.push_back(tipNum);
    newTip_ = true;
}

void SkillTip::ClearStack(GameOverOperationType) {
    tipStack_.clear();
    newTip_ = false;
    Hide();
}

void SkillTip::ShowNext() {
    if (tipStack_.empty()) return;
    // Taking from the back gives the newest first: after pushes of 1, 2 and 3 in one frame the
    // banner shows 3, then 2, then 1.
    const int tip = tipStack_.back();
    tipStack_.pop_back();
    const std::string text = TextFor(tip);
    core::Logger::Debug(core::Str("SkillTip Pull killCount:", tip, " tipTxt:", text));
    shown_ = tip;
    left_ = kShowSeconds;
    if (core::GameObject* banner = ani.Get()) banner->SetActive(true);
    if (ui::Text* line = tipTxt.Get()) line->SetText(text);
    if (const auto sound = SoundFor(tip)) AudioController::Instance().SoundPlay(*sound, 1.0f);
}

void SkillTip::Hide() {
    shown_.reset();
    left_ = 0.0f;
    if (core::GameObject* banner = ani.Get()) banner->SetActive(false);
}

void SkillTip::OnCreate() {
    Instance = this;
    tipStack_.clear();
    Hide();
    GameEvent::evtGameOver.AddListener(this, &SkillTip::ClearStack);
}

void SkillTip::OnUpdate() {
    if (newTip_) {
        newTip_ = false;
        ShowNext();
        // Returning here keeps this frame's time from being taken off the new tip's two seconds.
        // The tip it replaced was already popped, so it does not come back.
        return;
    }
    if (!shown_) return;
    left_ -= core::Engine::Current().deltaTime();
    if (left_ > 0.0f) return;
    if (tipStack_.empty()) {
        Hide();
    } else {
        ShowNext();
    }
}

void SkillTip::OnDestroy() {
    GameEvent::evtGameOver.RemoveListener(this, &SkillTip::ClearStack);
    // Instance is cleared only if it still points here, so a newer banner that took it over stays
    // reachable.
    if (Instance == this) Instance.Reset();
}

void RegisterSkillTipType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<SkillTip>("SkillTip").Field("ani", &SkillTip::ani).Field("tipTxt", &SkillTip::tipTxt);
}
