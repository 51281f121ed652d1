// The notice panel for a missing network or a missing advert: one panel, two
// contents, one of them shown at a time, a button to close it, and the backdrop.
#pragma once

#include <functional>

#include "game/frame/PanelMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Event.h"
#include "platform/ui/Widgets.h"

class NetWork : public PanelBase {
public:
    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Button> goSetBt;                    ///< does nothing
    core::Ref<ui::Button> laterBt;                    ///< hides the panel
    core::Ref<core::GameObject> noNetObj, noFillObj;  ///< the two contents
    core::Ref<core::GameObject> shadowObj;            ///< the dimming backdrop
    // Set by a video button that found no video ready; the next opening dims
    // the screen even over the main menu. Cleared by Hide.
    static inline bool isShowShadow = false;

    // The setting that turns on the developer shortcut: the space key (which
    // also fires in a match) flips the video-ready flag.
    static constexpr const char* kDeveloperToggleSetting = "developer.videoReadyKey";

    void OnCreate() override;
    void OnDestroy() override;
    void OnUpdate() override;

    void Show() override;
    void Hide() override;
    void ShowNoNet();
    void ShowNoFill();
    // The no-fill content, with an action for when a video becomes ready.
    void OnPlayingNoad(std::function<void()> callBack);

    [[nodiscard]] static bool DeveloperToggleEnabled();

private:
    ui::ListenerId laterListener_ = 0;
};
