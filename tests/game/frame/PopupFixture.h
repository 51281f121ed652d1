// A profile and sound test with tweens, timers and keys attached, the shipped
// templates readable ("UIPrefab/AndroidBack", "shadowImg", "Tips", the toast),
// a canvas to put pop-ups on, and the match-wide switches cleared around it.
#pragma once

#include <string>

#include "game/battle/systems/BattleSystemTypes.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioFixture.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/frame/UITweenTool.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Device.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Ui.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace popup_test {

class PopupTest : public audio_test::AudioFixture {
protected:
    PopupTest() {
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterPopupTypes();
        RegisterTextViewTypes();
        RegisterBattleSystemTypes();
        input::Input::Reset();
        input::Input::Attach(*engine);
        JoystickInputSystem::noMove = false;
        assets.Write("scenes/0.json", R"({"name": "Menu", "objects": []})");
        assets.Write("scenes/5.json", R"({"name": "Offline", "objects": []})");
        GlobalPersistanceData::Instance().SFXVolume(1.0f);
        engine->LoadScene(0);
    }
    ~PopupTest() override {
        // Hooks run while the tweens and timers they reach still exist.
        engine->DestroyAllObjects();
        input::Input::Reset();
        JoystickInputSystem::noMove = false;
        core::CurrentDevice().ClearQuitRequest();
        core::Resources::ClearCache();
    }

    // A full-screen overlay canvas at the root of the active scene.
    ui::RectTransform* Canvas(const std::string& name = "Canvas") {
        core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>(name);
        go->AddComponent<ui::Canvas>();
        auto* rect = static_cast<ui::RectTransform*>(go->transform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        return rect;
    }
    // A shown pop-up under `parent`: a canvas group, interactable.
    static ui::CanvasGroup* Popup(const std::string& name, core::Transform* parent) {
        core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>(name, parent);
        return go->AddComponent<ui::CanvasGroup>();
    }
    // The shipped back-navigation object with its quit dialog.
    static AndroidBack* Back() {
        auto asset = core::Resources::Load<core::TemplateAsset>("UIPrefab/AndroidBack");
        if (!asset) return nullptr;
        return core::Instantiate(*asset)->GetComponent<AndroidBack>();
    }
    static UITweenTool& Tool() { return UITweenTool::Instance(); }
    // Short plays of "ButtonClickback" that are running.
    static int Clicks() { return PlaysOf("ButtonClickback"); }

    // A key press seen in the next frame, released after it.
    void Press(input::KeyCode key) {
        input::Input::QueueKey(key, true);
        Frames(1);
        input::Input::QueueKey(key, false);
        Frames(1);
    }
    // Frames for `seconds` of game time at 1/30 s each.
    void Seconds(float seconds) { Frames(static_cast<int>(seconds * 30.0f + 0.5f)); }

    tween::TweenEngine tweens;
    rx::TimerScheduler timers;
};

}  // namespace popup_test
