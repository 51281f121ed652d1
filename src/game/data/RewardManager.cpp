#include "game/data/RewardManager.h"

#include <cmath>
#include <string>
#include <utility>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/RewardItem.h"
#include "game/data/TankFreeManager.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioController.h"
#include "game/frame/PathManager.h"
#include "game/frame/QvTools.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

constexpr const char* kCameraTag = "rewardcamera";

// How a slot shows a good.
struct SlotLook {
    std::string picture;
    bool countShown = false;
    std::string icon;  ///< empty: the small icon stays as it is
    core::Vector2 iconBox;
};

SlotLook LookFor(RewardGood good, int count) {
    switch (good) {
        case RewardGood::coin:
            return {PathManager::coinPath, true, PathManager::coinPath1, {50, 50}};
        case RewardGood::gem:
            return {PathManager::gemPath, true, PathManager::gemPath1, {75, 75}};
        // The same pictures the bundle loaders name, as resource paths the image widget loads.
        case RewardGood::tankSkin:
            return {"UI/Resources/TankICON/" + std::to_string(count), false, {}, {}};
        case RewardGood::headSkin:
            return {"UI/head/" + std::to_string(count), false, {}, {}};
        case RewardGood::coinBufferDouble:
            return {PathManager::coinBufferImg, false, {}, {}};
        case RewardGood::gemBufferDouble:
            return {PathManager::gemBufferImg, false, {}, {}};
        case RewardGood::expBufferDouble:
            return {PathManager::expBufferImg, false, {}, {}};
        case RewardGood::coinBufferfive:
            return {PathManager::coinBuffer5Img, false, {}, {}};
        case RewardGood::gemBufferfive:
            return {PathManager::gemBuffer5Img, false, {}, {}};
        case RewardGood::expBufferfive:
            return {PathManager::expBuffer5Img, false, {}, {}};
        case RewardGood::exp:
            return {PathManager::expImg, true, PathManager::expImg, {75, 75}};
    }
    return {};
}

template <typename T>
T* PartAt(core::GameObject* root, const char* path) {
    core::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- names

std::string RewardGoodName(RewardGood good) {
    switch (good) {
        case RewardGood::coin:
            return "coin";
        case RewardGood::gem:
            return "gem";
        case RewardGood::tankSkin:
            return "tankSkin";
        case RewardGood::headSkin:
            return "headSkin";
        case RewardGood::coinBufferDouble:
            return "coinBufferDouble";
        case RewardGood::gemBufferDouble:
            return "gemBufferDouble";
        case RewardGood::expBufferDouble:
            return "expBufferDouble";
        case RewardGood::coinBufferfive:
            return "coinBufferfive";
        case RewardGood::gemBufferfive:
            return "gemBufferfive";
        case RewardGood::expBufferfive:
            return "expBufferfive";
        case RewardGood::exp:
            return "exp";
    }
    return std::to_string(static_cast<int>(good));
}

std::string RewardTypeName(RewardType type) {
    switch (type) {
        case RewardType::LevelUp:
            return "LevelUp";
        case RewardType::SignIn:
            return "SignIn";
        case RewardType::Gift:
            return "Gift";
        case RewardType::Achievement:
            return "Achievement";
        case RewardType::UnLock:
            return "UnLock";
        case RewardType::WatchAd:
            return "WatchAd";
        case RewardType::Shop:
            return "Shop";
        case RewardType::Task:
            return "Task";
        case RewardType::Extra:
            return "Extra";
        case RewardType::OfflineAdmond:
            return "OfflineAdmond";
    }
    return std::to_string(static_cast<int>(type));
}

std::string_view RewardTitleId(RewardType type) {
    switch (type) {
        case RewardType::LevelUp:
            return "174";
        case RewardType::SignIn:
            return "148";
        case RewardType::Achievement:
            return "112";
        case RewardType::UnLock:
            return "169";
        case RewardType::WatchAd:
        case RewardType::OfflineAdmond:
            return "191";
        case RewardType::Shop:
            return "192";
        case RewardType::Task:
            return "271";
        case RewardType::Extra:
            return "300";
        default:
            return "149";
    }
}

float RewardPanelMatch(int screenWidth, int screenHeight) {
    if (screenWidth <= 0 || screenHeight <= 0) return 0;
    const float ratio = static_cast<float>(screenWidth) / static_cast<float>(screenHeight);
    const float rounded = std::round(ratio * 100.0f) / 100.0f;
    const float wide = std::round(16.0f / 9.0f * 100.0f) / 100.0f;
    return rounded > wide ? 1.0f : 0.0f;
}

// ---------------------------------------------------------------- requests

void RewardManager::Init() {
    rewardInfos.clear();
    rewardInfosArr.clear();
}

void RewardManager::ShowReward(RewardType rewardType, RewardGood rewardGood, int count, Action callBack) {
    Present({{RewardInfo(rewardType, rewardGood, count)}, std::move(callBack), true});
}

void RewardManager::ShowReward(std::vector<RewardInfo> rewardInfos, Action callBack) {
    Present({std::move(rewardInfos), std::move(callBack), false});
}

void RewardManager::ShowReward() {
    PopRewards();
}

void RewardManager::PushRewards(std::vector<RewardInfo> rewardInfos) {
    Queue({std::move(rewardInfos), nullptr, false});
}

void RewardManager::PushRewards(RewardType rewardType, RewardGood good, int Count) {
    Queue({{RewardInfo(rewardType, good, Count)}, nullptr, true});
}

void RewardManager::Queue(RewardRequest request) {
    (request.single ? rewardInfos : rewardInfosArr).push_back(std::move(request));
}

void RewardManager::PopRewards() {
    std::vector<RewardRequest>& stack = !rewardInfosArr.empty() ? rewardInfosArr : rewardInfos;
    if (stack.empty()) return;
    RewardRequest next = std::move(stack.back());
    stack.pop_back();
    Present(std::move(next));
}

bool RewardManager::IsShowing() const {
    return state_ == State::Open && PanelAlive();
}

void RewardManager::Present(RewardRequest request) {
    if (state_ == State::Open && !PanelAlive()) {
        // The panel went with its scene while a reward was on it: that one shows again first.
        state_ = State::Closed;
        if (current_) {
            Queue(std::move(request));
            request = std::move(*current_);
        }
        current_.reset();
        callBack = nullptr;
    }
    if (state_ != State::Closed) {
        Queue(std::move(request));
        return;
    }
    Report(request);
    if (!rewardObj()) {
        GrantAtOnce(std::move(request));
        return;
    }
    Show();
    callBack = request.callBack;
    const std::vector<RewardInfo>& rewards = request.rewards;
    if (request.single) {
        const RewardInfo& r = rewards.front();
        if (RewardItem* slot = rewardItems[0].Get()) {
            slot->gameObject()->SetActive(true);
            slot->transform()->SetLocalPosition(itemPoss1[0]);
        }
        show(0, r.rewardType, r.good, r.goodCount);
    } else {
        if (rewards.size() > rewardItems.size())
            core::ErrorChannel::Report(core::Str("RewardManager: ", rewards.size(), " rewards for ", rewardItems.size(),
                                                 " slots; the first ", rewardItems.size(),
                                                 " show, all are granted on continue"));
        if (rewards.size() >= 3) {
            itempPos = itemPoss3;
        } else if (rewards.size() == 2) {
            itempPos = itemPoss2;
        } else if (rewards.size() == 1) {
            itempPos = itemPoss1;
        }
        for (size_t i = 0; i < rewards.size() && i < rewardItems.size() && i < itempPos.size(); ++i) {
            if (RewardItem* slot = rewardItems[i].Get()) {
                slot->gameObject()->SetActive(true);
                slot->transform()->SetLocalPosition(itempPos[i]);
            }
            show(static_cast<int>(i), rewards[i].rewardType, rewards[i].good, rewards[i].goodCount);
        }
    }
    current_ = std::move(request);
    state_ = State::Open;
}

void RewardManager::Report(RewardRequest& request) {
    if (!request.single || request.reported || request.rewards.empty()) return;
    request.reported = true;
    const RewardInfo& r = request.rewards.front();
    TeaAnalystic::Analystic("gt_get_coins", {{"lev", std::to_string(PlayerInfoSystem::playerLevel.Value())},
                                             {"coin_type", RewardGoodName(r.good)},
                                             {"method", RewardTypeName(r.rewardType)},
                                             {"coin_num", std::to_string(r.goodCount)},
                                             {"coin_left", std::to_string(GlobalPersistanceData::GetCoinCount())}});
}

void RewardManager::Complete(RewardRequest& request) {
    const State before = state_;
    state_ = State::Closing;
    if (request.callBack) RunGuarded("the reward pop-up's action", request.callBack);
    for (const RewardInfo& r : request.rewards) RunGuarded("a reward grant", [&] { OnGetClick(r.good, r.goodCount); });
    state_ = before;
}

void RewardManager::GrantAtOnce(RewardRequest request) {
    Complete(request);
    state_ = State::Closed;
    PopRewards();
}

void RewardManager::CompleteAll() {
    // An action may ask for another reward; it is completed in turn. A chain that
    // never ends is cut off rather than holding the quit forever.
    constexpr int kMaxRequests = 1000;
    for (int done = 0;; ++done) {
        if (done == kMaxRequests) {
            core::ErrorChannel::Report(core::Str("RewardManager: more than ", kMaxRequests,
                                                 " rewards asked for while quitting; the rest are dropped"));
            rewardInfosArr.clear();
            rewardInfos.clear();
            return;
        }
        if (IsShowing()) {
            // Exactly the continue step.
            Hide();
            continue;
        }
        if (state_ == State::Open) {
            // The panel went with its scene while a reward was on it.
            state_ = State::Closed;
            callBack = nullptr;
            if (!current_) continue;
            RewardRequest shown = std::move(*current_);
            current_.reset();
            Complete(shown);
            continue;
        }
        if (rewardInfosArr.empty() && rewardInfos.empty()) return;
        std::vector<RewardRequest>& stack = !rewardInfosArr.empty() ? rewardInfosArr : rewardInfos;
        RewardRequest next = std::move(stack.back());
        stack.pop_back();
        Report(next);
        Complete(next);
    }
}

void RewardManager::RunGuarded(const char* what, const Action& action) {
    if (core::Engine::HasCurrent())
        core::Engine::Current().Guard(this, what, action);
    else
        action();
}

// ---------------------------------------------------------------- the panel

bool RewardManager::PanelAlive() const {
    return _rewardObj && !_rewardObj->DestroyRequested();
}

core::GameObject* RewardManager::rewardObj() {
    if (!PanelAlive() && !BuildPanel()) return nullptr;
    return _rewardObj.Get();
}

bool RewardManager::BuildPanel() {
    _rewardObj = nullptr;
    std::shared_ptr<core::TemplateAsset> asset =
        core::Resources::Load<core::TemplateAsset>(PathManager::rewardPanelPre);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("RewardManager: the template \"", PathManager::rewardPanelPre,
                                             "\" did not load; rewards are granted without the pop-up"));
        return false;
    }
    core::GameObject* root = core::Instantiate(*asset);
    auto* group = root->GetComponent<ui::CanvasGroup>();
    auto* title = PartAt<ui::Text>(root, "bk/rewardTxt");
    auto* share = PartAt<ui::Button>(root, "bk/Share");
    auto* background = PartAt<ui::Button>(root, "bk");
    core::Transform* slots = root->transform()->Find("bar");
    std::string missing;
    if (!group) missing += " the root's canvas group,";
    if (!title) missing += " bk/rewardTxt,";
    if (!share) missing += " bk/Share,";
    if (!background) missing += " bk,";
    if (!slots) missing += " bar,";
    if (slots) {
        if (slots->childCount() != static_cast<int>(rewardItems.size())) missing += " exactly three slots in bar,";
        for (int i = 0; i < slots->childCount(); ++i) {
            auto* item = slots->GetChild(i)->gameObject()->GetComponent<RewardItem>();
            if (!item || !item->Bind()) missing += core::Str(" the parts of slot ", i, ",");
        }
    }
    if (!missing.empty()) {
        missing.pop_back();
        core::ErrorChannel::Report(core::Str("RewardManager: the template \"", PathManager::rewardPanelPre, "\" lacks",
                                             missing, "; rewards are granted without the pop-up"));
        core::Destroy(root);
        return false;
    }

    _rewardObj = root;
    rewardGroup = group;
    rewardTypeTxt = title;
    shareBt = share;
    continueBt = background;
    bar = slots->gameObject();
    for (int i = 0; i < slots->childCount(); ++i) {
        core::GameObject* child = slots->GetChild(i)->gameObject();
        rewardItems[static_cast<size_t>(i)] = child->GetComponent<RewardItem>();
        child->SetActive(false);
    }
    core::Ref<RewardManager> self(this);
    shareBt->onClick.AddListener([self] {
        if (RewardManager* m = self.Get()) m->Share();
    });

    auto* canvas = root->GetComponent<ui::Canvas>();
    core::GameObject* cameraObj = core::GameObject::FindWithTag(kCameraTag);
    render::Camera* camera = cameraObj ? cameraObj->GetComponent<render::Camera>() : nullptr;
    if (canvas && camera) {
        canvas->worldCamera = camera;
    } else {
        // Camera canvases draw as an overlay here, so the panel still shows and takes clicks.
        core::ErrorChannel::Report(
            core::Str("RewardManager: no camera tagged \"", kCameraTag, "\" in the scene; the reward panel has none"));
    }

    const int w = render::Screen::width();
    const int h = render::Screen::height();
    if (auto* scaler = root->GetComponent<ui::CanvasScaler>()) scaler->matchWidthOrHeight = RewardPanelMatch(w, h);
    core::Logger::Info(core::Str("reward panel screen ratio: ", static_cast<float>(w) / static_cast<float>(h)));
    return true;
}

void RewardManager::Show() {
    core::GameObject* panel = rewardObj();
    if (!panel) return;
    if (tween::TweenEngine::HasCurrent()) tween::Kill(rewardGroup.Get());
    rewardGroup->SetAlpha(1);
    rewardGroup->interactable = true;
    rewardGroup->blocksRaycasts = true;
    // The close leaves the root at scale 0; an open panel is always at full size.
    UITweenTool::Instance().UIShow(panel->transform(), nullptr, false);
    core::Ref<RewardManager> self(this);
    auto close = [self] {
        if (RewardManager* m = self.Get()) m->Hide();
    };
    continueBt->onClick.AddListener(close);
    PlaySound(AudioName::levelup);
    // The back key leaves the pop-up the way continue does.
    if (AndroidBack* back = AndroidBack::instance.Get()) back->PushBackStack(rewardGroup.Get(), close);
}

void RewardManager::PlaySound(AudioName sound) {
    AudioController::Instance().SoundPlay(sound, GlobalPersistanceData::Instance().SFXVolume());
}

void RewardManager::show(int slot, RewardType rewardType, RewardGood rewardGood, int count) {
    PlaySound(AudioName::levelup);
    core::Logger::Info(core::Str("show:", RewardGoodName(rewardGood), "  ", count));
    _rewardGood = rewardGood;
    _lastCount = count;
    if (ui::Text* title = rewardTypeTxt.Get()) title->SetText(MainMenuUICtrl::getContentTxt(RewardTitleId(rewardType)));
    RewardItem* item = rewardItems[static_cast<size_t>(slot)].Get();
    if (!item) return;
    const SlotLook look = LookFor(rewardGood, count);
    if (ui::Image* picture = item->rewardImg.Get()) picture->SetSprite(look.picture);
    if (ui::Text* countTxt = item->rewardCountTxt.Get()) {
        countTxt->SetText(std::to_string(count));
        countTxt->gameObject()->SetActive(look.countShown);
    }
    if (ui::Image* icon = item->rewardIconImg.Get(); icon && !look.icon.empty()) {
        icon->SetSprite(look.icon);
        QvTools::Instance().SetTextureFit(icon, look.iconBox);
    }
    if (ui::Image* picture = item->rewardImg.Get()) QvTools::Instance().SetTextureFit(picture, fitScal);
}

void RewardManager::Hide() {
    if (state_ != State::Open || !PanelAlive()) return;
    std::optional<RewardRequest> closing = std::move(current_);
    current_.reset();
    state_ = State::Closing;
    for (const core::Ref<RewardItem>& item : rewardItems)
        if (RewardItem* slot = item.Get()) slot->gameObject()->SetActive(false);
    rewardGroup->SetAlpha(0);
    rewardGroup->interactable = false;
    rewardGroup->blocksRaycasts = false;
    continueBt->onClick.RemoveAllListeners();
    PlaySound(AudioName::ButtonClickback);
    Action action = std::move(callBack);
    callBack = nullptr;
    // A reward asked for in here waits its turn behind this one.
    if (action) RunGuarded("the reward pop-up's action", action);
    state_ = State::Closed;
    core::Ref<RewardManager> self(this);
    if (core::GameObject* panel = _rewardObj.Get()) {
        UITweenTool::Instance().UIHide(
            panel->transform(),
            [self] {
                if (RewardManager* m = self.Get()) m->PopRewards();
            },
            false);
    } else {
        PopRewards();
    }
    if (closing)
        for (const RewardInfo& r : closing->rewards)
            RunGuarded("a reward grant", [&] { OnGetClick(r.good, r.goodCount); });
}

void RewardManager::Share() {
    core::Logger::Info("点击分享");
    GameAnalysticCtrl::Instance().GA_ShareSkin(100);
}

// ---------------------------------------------------------------- grants

void RewardManager::OnGetClick(RewardGood good, int count) {
    switch (good) {
        case RewardGood::coin:
            GlobalPersistanceData::AddCoin(count);
            break;
        case RewardGood::gem:
            GlobalPersistanceData::AddGem(count);
            break;
        case RewardGood::tankSkin:
            GlobalPersistanceData::UnlockTank(count);
            GlobalPersistanceData::SetMyCurrentTankID(count);
            TankFreeManager::Instance().initTankId = count;
            break;
        case RewardGood::headSkin:
            PlayerInfoSystem::Instance().UnLockHeadSkin(count);
            break;
        case RewardGood::coinBufferDouble:
            PlayerBufferCtrl::Instance().AddCoinBufffer(PlayerBufferCtrl::doubleTimes, count);
            break;
        case RewardGood::gemBufferDouble:
            PlayerBufferCtrl::Instance().AddGemBufffer(PlayerBufferCtrl::doubleTimes, count);
            break;
        case RewardGood::expBufferDouble:
            PlayerBufferCtrl::Instance().AddExpBuffer(PlayerBufferCtrl::doubleTimes, count);
            break;
        case RewardGood::coinBufferfive:
            PlayerBufferCtrl::Instance().AddCoinBufffer(PlayerBufferCtrl::fivetimes, count);
            break;
        case RewardGood::gemBufferfive:
            PlayerBufferCtrl::Instance().AddGemBufffer(PlayerBufferCtrl::fivetimes, count);
            break;
        case RewardGood::expBufferfive:
            PlayerBufferCtrl::Instance().AddExpBuffer(PlayerBufferCtrl::fivetimes, count);
            break;
        case RewardGood::exp:
            PlayerInfoSystem::AddplayerExp(count);
            break;
    }
}
