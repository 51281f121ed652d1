// The no-advert content's poll: ready video, tip, or the switch to no network.
#include "game/services/NoFill.h"

#include "game/frame/PanelMgr.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/net/WebClient.h"

namespace {
float Now() {
    return core::Time::realtimeSinceStartup();
}
}  // namespace

void NoFill::OnCreate() {
    auto asset = core::Resources::Load<core::TemplateAsset>(kLoadingTemplate);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("NoFill: no loading animation \"", kLoadingTemplate, "\""));
        return;
    }
    // Created as a child of this content, so it is hidden and shown with it. If the template is
    // missing, ani stays empty, which the other methods check for.
    if (core::GameObject* go = core::Instantiate(*asset, transform())) {
        go->transform()->SetLocalPosition({-73, 30, 0});
        ani = go;
    }
}

bool NoFill::VideoReady() {
    // The network is tested first, so even the developer flag doesn't count as a ready video while
    // offline.
    if (!net::Shared().IsReachable()) return false;
    return IAP_Ad::IsVideoADPlayable.Value() || PlatformFactory::Instance().isRewardLoaded();
}

// Every activation restarts both timers from now: the first poll comes after 0.4 s and the tip
// after 5 s, however long an earlier showing lasted.
void NoFill::OnEnable() {
    if (core::GameObject* a = ani.Get()) a->SetActive(true);
    if (core::GameObject* t = tip.Get()) t->SetActive(false);
    isEnable = true;
    startTime = Now();
    isTipTime = true;
    tipStartShowTime = Now();
    isShow = false;
}

void NoFill::OnUpdate() {
    if (!isEnable) return;
    NetWork* notice = gameObject()->GetComponentInParent<NetWork>();
    const float now = Now();
    // Unscaled time keeps the animation turning at 270 degrees a second while the game is paused.
    if (core::GameObject* a = ani.Get(); a && a->activeSelf())
        a->transform()->Rotate(core::Vector3{0, 0, -1}, 270.0f * core::Time::unscaledDeltaTime());
    if (now - startTime >= kPollSeconds) {
        // Restarting from now rather than adding 0.4 s means a long frame causes one check, not a
        // burst of them: after a 2 s stall the next poll is again 0.4 s away.
        startTime = now;
        if (VideoReady()) {
            // The action is moved out before it runs, so it can't run twice and may store a new
            // one. The return skips the tip steps, since the notice has just been hidden.
            auto run = std::move(callBack);
            callBack = nullptr;  // once
            if (run) run();
            if (notice) notice->Hide();
            return;
        }
    }
    if (isTipTime && now - tipStartShowTime >= kTipAfterSeconds) {
        isTipTime = false;
        if (net::Shared().IsReachable()) {
            if (core::GameObject* t = tip.Get()) t->SetActive(true);
            if (core::GameObject* a = ani.Get()) a->SetActive(false);
            isShow = true;
            // The same field now times the tip itself. With the network up, the tip replaces the
            // animation at about 5 s and the panel closes at about 6 s; polling goes on in
            // between, so a video arriving then still runs the action.
            tipStartShowTime = now;
        } else if (notice) {
            notice->ShowNoNet();  // deactivates this content
            return;
        }
    }
    if (isShow && now - tipStartShowTime >= kTipShowSeconds) {
        isShow = false;
        PanelMgr::Instance().DisablePanel<NetWork>();
    }
}

void NoFill::OnDisable() {
    // The notice never stops time, so it leaves the time scale as it finds it.
    isEnable = false;
    isTipTime = false;
    isShow = false;
}
