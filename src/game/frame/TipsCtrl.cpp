/*
 * Shows queued text ids one at a time in a single box that outlives scene changes. The front of
 * the queue is the tip on display: setTips starts it if the queue was empty, fadeIn puts up its
 * text and starts fadeOut, and that routine drops the front and calls fadeIn for the next until
 * none is left.
 */
#include "game/frame/TipsCtrl.h"

#include <algorithm>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

TipsCtrl* TipsCtrl::instance() {
    if (TipsCtrl* held = _instance.Get()) return held;
    TipsCtrl* made = nullptr;
    if (auto asset = core::Resources::Load<core::TemplateAsset>(kTemplate)) {
        core::GameObject* go = core::Instantiate(*asset);
        core::DontDestroyOnLoad(go);
        made = go->GetComponent<TipsCtrl>();
        if (!made) core::ErrorChannel::Report(core::Str("template \"", kTemplate, "\": its root has no TipsCtrl"));
    }
    if (!made) {
        // Callers never test the result, so a box that shows nothing takes its place.
        core::GameObject* go = core::GameObject::Create(kTemplate);
        core::DontDestroyOnLoad(go);
        made = go->AddComponent<TipsCtrl>();
    }
    _instance = made;
    return made;
}

void TipsCtrl::OnDestroy() {
    if (_instance == this) _instance.Reset();
}

std::string TipsCtrl::getContentTxt(std::string_view contentID) {
    const TextConfig* row = MyInfoData::getTextConfigure(contentID);
    if (!row) return {};
    return MainMenuUICtrl::TextFor(*row, GlobalPersistanceData::GetCurrentLanguage());
}

void TipsCtrl::setTips(const std::string& contentID) {
    // The test comes before the push because the front entry stays queued while its tip is on
    // screen; an id arriving then only waits its turn.
    if (list.empty()) fadeIn(contentID);
    list.push_back(contentID);
}

void TipsCtrl::fadeIn(const std::string& contentID) {
    if (ui::Text* t = tipsText.Get()) t->SetText(getContentTxt(contentID));
    if (ui::CanvasGroup* cg = _CanvasGroup.Get()) cg->SetAlpha(1);
    StartRoutine("fadeOut");
}

core::Routine TipsCtrl::fadeOut() {
    co_await core::WaitSeconds{kShowSeconds};
    _time = fadeOutTime;
    while (_time > 0) {
        co_await core::WaitFrames{2};
        // Two frames pass per step, so twice the frame time comes off: at 0.02 s a frame, 1.0
        // becomes 0.96 and the alpha follows. The clamp ends the fade at exactly 0.
        _time = std::max(0.0f, _time - 2 * core::Time::deltaTime());
        if (ui::CanvasGroup* cg = _CanvasGroup.Get()) cg->SetAlpha(_time / fadeOutTime);
    }
    co_await core::NextFrame{};
    if (!list.empty()) list.pop_front();
    if (!list.empty()) fadeIn(list.front());
}
