// The level-rewards list: building the items from the table, their reached and taken
// looks, the claim, the red point and the pop-up show and hide.
#include "game/menus/LevelRewardCtrl.h"

#include <algorithm>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/RewardManager.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/PathManager.h"
#include "game/frame/QvTools.h"
#include "game/frame/TipPanel.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Lists the level rewards and lets the player claim them. Init copies the template item once per
// shown table row, and UpdateItemShow fills an item from its row, the player's level and the
// stored claim state. A tap goes to OnItemClick, which pays, raises the state change, refills that
// one item and has CheckTip settle the red point. The reached look follows the player's level,
// whereas claiming follows the state in the profile's itemStateDic. The reached count grows inside
// UpdateItemShow, so whoever refills an item must first take its share out.
constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.5f;
constexpr float kInertiaDelay = 0.5f;
const core::Vector2 kShowPosition{-400, 170};

core::GameObject* Part(core::GameObject* item, const char* path) {
    core::Transform* t = item ? item->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}
template <class T>
T* PartWidget(core::GameObject* item, const char* path) {
    core::GameObject* go = Part(item, path);
    return go ? go->GetComponent<T>() : nullptr;
}
void Shown(core::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

}  // namespace

// The range check comes before the cast, so a stored number such as 7 becomes unArrived instead of
// an enum value that no switch case handles. A level with no entry is unArrived as well.
ItemState LevelRewardCtrl::StateOf(int level) {
    const auto& states = PlayerInfoSystem::Instance().itemStateDic;
    auto it = states.find(level);
    if (it == states.end() || it->second < 0 || it->second > 2) return ItemState::unArrived;
    return static_cast<ItemState>(it->second);
}

// Works from the table and the profile, not from the built items, so it needs no panel. Rows that
// are not shown are skipped: a reward the player cannot see must not light the red point.
bool LevelRewardCtrl::AnyClaimable() {
    for (const LevelRewardConfig& row : MyInfoData::getLevelRewardConfigure()) {
        if (row.isShow != "0") continue;
        const std::optional<int> level = configparse::ParseInt(row.levelId);
        if (level && StateOf(*level) == ItemState::unGet) return true;
    }
    return false;
}

void LevelRewardCtrl::OnStart() {
    isTip = false;
    Init();
    CheckTip();
}

void LevelRewardCtrl::Init() {
    // The counters and lists are filled by appending and incrementing below, so they have to start
    // empty.
    showItemNum = 0;
    arriveItemNum = 0;
    textInfo.clear();
    items.clear();
    itemFitScal = {160, 120};
    levelRewardConfig = MyInfoData::getLevelRewardConfigure();
    core::Ref<LevelRewardCtrl> self(this);
    if (ui::Button* b = closeBt.Get())
        b->onClick.AddListener([self] {
            if (LevelRewardCtrl* me = self.Get()) me->Hide();
        });
    // The close button is wired before this check, so a panel without an item template can still
    // be closed.
    core::GameObject* pre = itemPre.Get();
    if (!pre) {
        core::Logger::Error("level rewards: the template has no item");
        return;
    }
    core::Transform* parent = pre->transform()->parent();
    // These pointers lead into levelRewardConfig, which must not be changed or reassigned until
    // the fill loop below has finished.
    std::vector<const LevelRewardConfig*> shown;
    for (const LevelRewardConfig& row : levelRewardConfig)
        if (row.isShow == "0") shown.push_back(&row);
    // Copies are made from the untouched template before any item is filled.
    for (std::size_t i = 0; i < shown.size(); ++i) {
        // The template itself serves as the first item, so n shown rows need n - 1 copies.
        core::GameObject* item = i == 0 ? pre : core::Instantiate(*pre, parent);
        auto* rect = item->GetComponent<ui::RectTransform>();
        auto* first = pre->GetComponent<ui::RectTransform>();
        if (rect && first)
            rect->SetAnchoredPosition(
                {first->anchoredPosition().x + kItemStep * static_cast<float>(i), first->anchoredPosition().y});
        items.emplace_back(item);
    }
    for (std::size_t i = 0; i < shown.size(); ++i) {
        ++showItemNum;
        // After the loop this holds the final item, whose arrow is hidden because no item follows
        // it.
        lastItem = items[i];
        UpdateItemShow(items[i].Get(), *shown[i]);
    }
    if (showItemNum == 0) {
        // Nothing to show: the template's item stays hidden.
        pre->SetActive(false);
    } else {
        Shown(Part(lastItem.Get(), "arrow"), false);
    }
    if (ui::RectTransform* c = content.Get())
        c->SetSizeDelta({static_cast<float>(showItemNum) * kItemStep + 60.0f, 260.0f});
    // Written after the fill loop, since arriveItemNum is counted up there; with 4 of 10 levels
    // reached it reads "4/10".
    if (ui::Text* t = downLableTxt.Get()) t->text = std::to_string(arriveItemNum) + "/" + std::to_string(showItemNum);
}

// Runs for each item from Init and again after a claim. Parts are looked up by path and may be
// absent, in which case that part alone is skipped.
void LevelRewardCtrl::UpdateItemShow(core::GameObject* item, const LevelRewardConfig& info) {
    if (!item) return;
    ui::Image* rewardImg = PartWidget<ui::Image>(item, "rewardImg");
    ui::Text* rewardValueTxt = PartWidget<ui::Text>(item, "value/Text");
    ui::Image* lableBk = PartWidget<ui::Image>(item, "levelLable");
    ui::Text* arriveTxt = PartWidget<ui::Text>(item, "levelLable/arriveTxt");
    ui::Text* notArriveTxt = PartWidget<ui::Text>(item, "levelLable/notArriveTxt");
    core::GameObject* shadowObj = Part(item, "shadow");
    core::GameObject* getObj = Part(item, "getImg");
    auto* itemBk = item->GetComponent<ui::Image>();
    auto* itemBt = item->GetComponent<ui::Button>();

    const std::string& value = info.rewardValue;
    // The type decides how the value is read: for 0 and 1 it is an amount of coins or gems, for 2
    // and 3 it is the name of a tank or head picture.
    if (info.rewardType == "0") {
        if (rewardValueTxt) rewardValueTxt->text = MainMenuUICtrl::getContentTxt("51") + " x" + value;
        if (rewardImg) rewardImg->SetSprite(PathManager::coinPath);
    } else if (info.rewardType == "1") {
        if (rewardValueTxt) rewardValueTxt->text = MainMenuUICtrl::getContentTxt("44") + " x" + value;
        if (rewardImg) rewardImg->SetSprite(PathManager::gemPath);
    } else if (info.rewardType == "2") {
        if (rewardValueTxt) rewardValueTxt->text = MainMenuUICtrl::getContentTxt("176");
        if (rewardImg) rewardImg->SetSprite("UI/Resources/TankICON/" + value);
    } else if (info.rewardType == "3") {
        if (rewardValueTxt) rewardValueTxt->text = MainMenuUICtrl::getContentTxt("177");
        if (rewardImg) rewardImg->SetSprite("UI/head/" + value);
    }
    // Fitting comes after the sprite is set, because it is meant for the new picture's shape.
    if (rewardImg) QvTools::Instance().SetTextureFit(rewardImg, itemFitScal);

    const std::optional<int> level = configparse::ParseInt(info.levelId);
    // A level text that is no number counts as not reached, so the item gets the locked look and,
    // further down, no click handler.
    const bool reached = level && PlayerInfoSystem::playerLevel.Value() >= *level;
    ui::Text* label = nullptr;
    std::string textId;
    if (reached) {
        ++arriveItemNum;
        textId = "175";
        label = arriveTxt;
        Shown(arriveTxt ? arriveTxt->gameObject() : nullptr, true);
        Shown(notArriveTxt ? notArriveTxt->gameObject() : nullptr, false);
        Shown(shadowObj, false);
        if (itemBk) itemBk->SetSprite(PathManager::purpleBk);
        if (lableBk) lableBk->SetSprite(PathManager::lablebkYellow);
    } else {
        textId = "172";
        label = notArriveTxt;
        Shown(arriveTxt ? arriveTxt->gameObject() : nullptr, false);
        Shown(notArriveTxt ? notArriveTxt->gameObject() : nullptr, true);
        Shown(shadowObj, true);
        if (itemBk) itemBk->SetSprite(PathManager::blue);
        if (lableBk) lableBk->SetSprite(PathManager::lablebkGre);
    }
    if (label) {
        label->text = TipPanel::FillPlaceholder(MainMenuUICtrl::getContentTxt(textId), info.levelId);
        // The label is the key. A refill after a claim finds its old entry and overwrites it, so
        // ReFlesh handles each label once.
        core::Ref<ui::Text> key(label);
        auto found = std::find_if(textInfo.begin(), textInfo.end(), [&](const auto& e) { return e.first == key; });
        if (found != textInfo.end())
            found->second = {textId, info.levelId};
        else
            textInfo.emplace_back(key, std::vector<std::string>{textId, info.levelId});
    }

    // Refilling the same item would otherwise stack a second claim handler on the first. It is
    // done before the early returns, so an item without a stored state has no handler left either.
    if (itemBt) itemBt->onClick.RemoveAllListeners();
    if (!level) return;
    const auto& states = PlayerInfoSystem::Instance().itemStateDic;
    auto stored = states.find(*level);
    if (stored == states.end()) return;
    core::Transform* pulse = lableBk ? lableBk->transform() : nullptr;
    // The tween is killed before the scale is reset; a pulse still running would overwrite the
    // scale again.
    auto settle = [pulse] {
        if (!pulse) return;
        tween::Kill(pulse);
        pulse->SetLocalScale({1, 1, 1});
    };
    switch (StateOf(*level)) {
        case ItemState::Get:
            Shown(getObj, true);
            settle();
            if (itemBt) itemBt->interactable = false;
            break;
        case ItemState::unGet: {
            isTip = true;
            Shown(getObj, false);
            if (itemBt) {
                itemBt->interactable = true;
                core::Ref<LevelRewardCtrl> self(this);
                core::Ref<core::GameObject> held(item);
                // The row is copied into the handler, so a later tap does not depend on the table
                // vector that info refers to.
                LevelRewardConfig row = info;
                itemBt->onClick.AddListener([self, held, row] {
                    if (LevelRewardCtrl* me = self.Get()) me->OnItemClick(held.Get(), row);
                });
            }
            if (pulse && tween::TweenEngine::HasCurrent()) {
                // Any earlier pulse on this label is stopped first, so two endless tweens never
                // compete for its scale. The new one swings between the present scale and 1.1,
                // half a second each way, until settle ends it.
                tween::Kill(pulse);
                tween::Scale(pulse, kPulseScale, kPulseSeconds).SetLoops(-1, tween::LoopType::Yoyo);
            }
            break;
        }
        case ItemState::unArrived:
            Shown(getObj, false);
            settle();
            if (itemBt) itemBt->interactable = false;
            break;
    }
}

// Pays the reward, then raises the new state, then redraws. The order matters, because
// UpdateItemShow and CheckTip both read the stored state again and have to find the claim already
// recorded.
void LevelRewardCtrl::OnItemClick(core::GameObject* item, const LevelRewardConfig& info) {
    const std::optional<int> level = configparse::ParseInt(info.levelId);
    // A reward is taken once: a second tap before the list redraws pays nothing.
    if (!level || StateOf(*level) != ItemState::unGet) return;
    const std::optional<int> good = configparse::ParseInt(info.rewardType);
    const std::optional<int> count = configparse::ParseInt(info.rewardValue);
    isTip = false;
    // The range 0 to 3 is checked before the cast to RewardGood. A row that fails is logged and
    // pays nothing, yet its state change is still raised.
    if (good && count && *good >= 0 && *good <= 3)
        RewardManager::Instance().ShowReward(RewardType::LevelUp, static_cast<RewardGood>(*good), *count, nullptr);
    else
        core::Logger::Error("level rewards: level " + info.levelId + " has no usable reward");
    GameEvent::eventUpdateLevelRewardItemState.Raise(*level, ItemState::Get);
    // The reached count is redrawn by the refill; take this item's share out first.
    if (PlayerInfoSystem::playerLevel.Value() >= *level) --arriveItemNum;
    UpdateItemShow(item, info);
    CheckTip();
}

// Recomputes isTip from the profile, replacing whatever the item fills left in it, and gives the
// same answer to the panel's own tip image and the main menu's point.
void LevelRewardCtrl::CheckTip() {
    // Any other reached reward left untaken keeps the point.
    isTip = AnyClaimable();
    ui::Image* tip = tipImg.Get();
    if (!tip) return;
    tip->gameObject()->SetActive(isTip);
    if (MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get()) menu->SetPointDic(kRedPointId, isTip);
}

// Looks the stored text IDs up again and fills in the level, so the labels follow a changed text
// table without rebuilding the items.
void LevelRewardCtrl::ReFlesh() {
    for (const auto& [label, info] : textInfo) {
        ui::Text* t = label.Get();
        if (!t || info.size() < 2) continue;
        t->text = TipPanel::FillPlaceholder(MainMenuUICtrl::getContentTxt(info[0]), info[1]);
        core::Logger::Info(info[0] + "   " + info[1]);
    }
}

void LevelRewardCtrl::SetInertia() {
    if (ui::ScrollRect* s = scrollRect.Get()) s->inertia = true;
}

// Puts the list back at its fixed start position on each opening. Inertia, which Hide turns off,
// returns half a second later through a delayed call; with no tween engine that call is not made.
void LevelRewardCtrl::Show() {
    UITweenTool::Instance().UIShow(transform(), nullptr, true);
    ui::CanvasGroup* group = canvasGroup.Get();
    if (group) {
        // Ends a fade still running on the group, which would otherwise pull the alpha away from 1
        // again.
        tween::Kill(group);
        group->SetAlpha(1.0f);
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    if (ui::RectTransform* c = content.Get()) c->SetAnchoredPosition(kShowPosition);
    core::Ref<LevelRewardCtrl> self(this);
    if (tween::TweenEngine::HasCurrent())
        tween::DelayedCall(kInertiaDelay, [self] {
            if (LevelRewardCtrl* me = self.Get()) me->SetInertia();
        });
    ReFlesh();
    if (group)
        if (AndroidBack* back = AndroidBack::instance.Get())
            back->PushBackStack(group, [self] {
                if (LevelRewardCtrl* me = self.Get()) me->Hide();
            });
}

void LevelRewardCtrl::Hide() {
    UITweenTool::FadeOutGroup(transform(), canvasGroup.Get());
    if (ui::ScrollRect* s = scrollRect.Get()) s->inertia = false;
}
