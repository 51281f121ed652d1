// The main menu's tank carousel: pages of tank buttons, the tank shown and buying it.
#include <memory>
#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardManager.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/QvTools.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/TankCommodityBTN.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

// Keeps a row of tank pages of which at most one takes input, and holds the picked tank's ID, cost
// type and price in the menu object. SelectTankIDView writes those fields and redraws the picture,
// price and buttons; BuyThisTank later charges from the same fields, so the price on show is the
// price paid. BindCarousel has to run before InitCarousel, because it sets Instance, which
// SelectTankIDView needs, and fills TankCanvases. A coin or gem purchase ends in a routine shared
// with trial videos, while a video purchase is left to the ad callback.
constexpr float kPageFadeSeconds = 0.2f;

// A missing child and a child without the component end the same way: one error report and an
// empty reference. Callers test the reference, so the rest of the carousel still binds.
template <typename T>
core::Ref<T> Part(core::Transform* root, const char* path) {
    core::Transform* t = root->Find(path);
    T* c = t ? t->gameObject()->GetComponent<T>() : nullptr;
    if (!c) core::ErrorChannel::Report(core::Str("tank carousel: no ", path, " here"));
    return core::Ref<T>(c);
}

}  // namespace

// Instance and the ad hook are set before root is tested, so they are in place even for a menu
// without a carousel; nothing else is bound then.
void MainMenuUICtrl::BindCarousel(core::Transform* root) {
    Instance = core::Ref<MainMenuUICtrl>(this);
    // A tank selected through the hook counts as unlocked with price 0, so its buy button is
    // hidden and its price label is blank.
    IAP_Ad::hooks.SelectTankIDView = [](int id) { SelectTankIDView(id, true, CostType::WatchVideo, 0); };
    if (!root) {
        core::ErrorChannel::Report("tank carousel: the menu has no carousel");
        return;
    }
    // Page order is child order. A child without a canvas group still takes an entry, as an empty
    // reference, so later pages keep their index and ShowPage skips the gap.
    TankCanvases.clear();
    if (core::Transform* pages = root->Find("pages"))
        for (int i = 0; i < pages->childCount(); ++i)
            TankCanvases.emplace_back(pages->GetChild(i)->gameObject()->GetComponent<ui::CanvasGroup>());
    LeftTankBTN = Part<ui::Button>(root, "left");
    RightTankBTN = Part<ui::Button>(root, "right");
    TankImage = Part<ui::Image>(root, "picture");
    if (TankImage) turnTankImg = core::Ref<core::GameObject>(TankImage->gameObject());
    TankID = Part<ui::Text>(root, "tankId");
    tankLevelTxt = Part<ui::Text>(root, "tankLevel");
    UnlockThisTankBTN = Part<ui::Button>(root, "unlock");
    UnlockThisTankCostTypeImage = Part<ui::Image>(root, "unlock/costType");
    UnlockThisTankeCostValueText = Part<ui::Text>(root, "unlock/costValue");
    if (LeftTankBTN)
        LeftTankBTN->onClick.AddListener([this] {
            GameAnalysticCtrl::Instance().GA_Turn();
            ShowLeftTank();
        });
    if (RightTankBTN)
        RightTankBTN->onClick.AddListener([this] {
            GameAnalysticCtrl::Instance().GA_Turn();
            ShowRightTank();
        });
    if (UnlockThisTankBTN) UnlockThisTankBTN->onClick.AddListener([this] { BuyThisTank(); });
    // Ad availability decides just whether the buy button can be pressed, so a change needs no
    // full redraw.
    IAP_Ad::IsVideoADPlayable.Subscribe(this, [this](bool) { UpdateCarousel(); });
}

// The remainder takes the sign of index, so a negative one is lifted by pageCount: with 5 pages,
// -1 becomes 4 and 5 becomes 0. No pages gives 0, which avoids a division by zero but is not a
// valid index, so callers test for an empty list before using it.
int MainMenuUICtrl::WrapPage(int index, int pageCount) {
    if (pageCount <= 0) return 0;
    const int r = index % pageCount;
    return r < 0 ? r + pageCount : r;
}

// Returns the step to turn by. A move shorter than kSwipeMin in either direction counts as a tap
// and gives 0; a move of exactly kSwipeMin already turns the page.
int MainMenuUICtrl::SwipeTurn(float pressX, float releaseX) {
    const float dx = releaseX - pressX;
    if (dx > -kSwipeMin && dx < kSwipeMin) return 0;
    return dx > 0 ? -1 : 1;  // dragging right brings the page on the left
}

// Both ends of the range are included: 5001 and 5999 give 500, while 6001 gives 450.
float MainMenuUICtrl::TankPictureSide(int id) {
    return id >= 5001 && id <= 5999 ? 500.0f : 450.0f;
}

// Zero is tested before the type, so a tank with nothing to pay shows a blank even when its cost
// type is video.
std::string MainMenuUICtrl::PriceText(CostType type, int value) {
    if (value == 0) return {};
    return type == CostType::WatchVideo ? "Free" : std::to_string(value);
}

// An index out of range or an empty page is ignored, so TurnTo can pass the old index without
// checking it.
void MainMenuUICtrl::ShowPage(int index, bool on, bool fade) {
    if (index < 0 || index >= static_cast<int>(TankCanvases.size())) return;
    ui::CanvasGroup* page = TankCanvases[index].Get();
    if (!page) return;
    if (fade)
        KeepTween(tween::Fade(page, on ? 1.0f : 0.0f, kPageFadeSeconds));
    else
        page->SetAlpha(on ? 1.0f : 0.0f);
    // Input switches at once even while the alpha is still fading, so a page on its way out cannot
    // take a tap meant for the one coming in.
    page->interactable = on;
    page->blocksRaycasts = on;
}

void MainMenuUICtrl::ShowFirstTankPage() {
    const int current = GlobalPersistanceData::MyCurrentTankID.Value();
    core::Logger::Info(core::Str("tankid:", current));
    // The first digit of the tank ID picks the page: 3001 gives 3 and so index 2. WrapPage folds a
    // digit beyond the page count back into range, for example 7 with 5 pages gives index 1.
    const std::string digits = std::to_string(current);
    const int d = digits[0] == '-' ? 0 : digits[0] - '0';
    const int count = static_cast<int>(TankCanvases.size());
    CurrentShowTankCanvasIndex = WrapPage(d - 1, count);
    // Pages are set without a fade, so the menu opens on one page and not on several blending into
    // each other.
    for (int i = 0; i < count; ++i) ShowPage(i, i == CurrentShowTankCanvasIndex, false);
}

void MainMenuUICtrl::InitCarousel() {
    // The menu is made again after every match: it shows the player's tank, not the template's
    // first one, so the choice is not undone.
    if (const int current = GlobalPersistanceData::MyCurrentTankID.Value(); current != 0) SelectedTankIDView = current;
    // This matters when the profile held 0: the tank already selected in the menu then becomes the
    // current one.
    GlobalPersistanceData::SetMyCurrentTankID(SelectedTankIDView);
    const int id = SelectedTankIDView;
    bool owned = GlobalPersistanceData::GetTankCommodity(id).Owned.Value();
    // The shown tank's price comes from its button, when a page has one.
    CostType type = CostType::none;
    // A tank that has no button on a page keeps none and 0, which leaves the price blank and makes
    // BuyThisTank charge nothing.
    int price = 0;
    for (const core::Ref<ui::CanvasGroup>& page : TankCanvases) {
        if (!page) continue;
        for (TankCommodityBTN* button : page->gameObject()->GetComponentsInChildren<TankCommodityBTN>(true))
            if (button->TankID == id) {
                type = button->cost();
                price = button->CostValue;
            }
    }
    SelectTankIDView(id, owned, type, price);
    ShowTankLevel(id);
}

// The level is looked up by id / 1000 with the remainder dropped, so 3001 and 3002 share the entry
// for 3.
void MainMenuUICtrl::ShowTankLevel(int id) {
    if (tankLevelTxt) tankLevelTxt->SetText(core::Str("Lv.", TankUpgradeManager::Instance().GetTankLevel(id / 1000)));
}

// Static, so that the ad hook can call it without holding a menu; with no live menu it does
// nothing. It changes what is on show and not the player's current tank, which the callers set
// themselves through SetMyCurrentTankID.
void MainMenuUICtrl::SelectTankIDView(int id, bool unlocked, CostType _costType, int _costValue) {
    MainMenuUICtrl* menu = Instance.Get();
    if (!menu) return;
    menu->SelectedTankIDView = id;
    menu->updateBtnState(unlocked, GlobalPersistanceData::getTankFree(id).free.Value());
    menu->costType = _costType;
    menu->costValue = _costValue;
    if (menu->TankImage) {
        menu->TankImage->sprite = "UI/Resources/TankICON/" + std::to_string(id);
        const float side = TankPictureSide(id);
        QvTools::Instance().SetTextureFit(menu->TankImage.Get(), {side, side});
    }
    if (menu->TankID) menu->TankID->SetText(std::to_string(id));
    if (menu->UnlockThisTankBTN) menu->UnlockThisTankBTN->gameObject()->SetActive(!unlocked);
    if (menu->UnlockWatchAdBTN) menu->UnlockWatchAdBTN->gameObject()->SetActive(!unlocked);
    if (menu->UnlockThisTankCostTypeImage) {
        ui::Image& icon = *menu->UnlockThisTankCostTypeImage;
        if (_costType == CostType::WatchVideo) icon.sprite = "UI/视频";
        if (_costType == CostType::Gem) icon.sprite = "UI/钻石";
        if (_costType == CostType::Coin) icon.sprite = "UI/金币";
    }
    if (menu->UnlockThisTankeCostValueText)
        menu->UnlockThisTankeCostValueText->SetText(PriceText(_costType, _costValue));
    // Comes last because it reads the costType stored above.
    menu->UpdateCarousel();
}

// The buy button belongs to whichever tank is on show, so an unlock of another tank must leave it
// alone.
void MainMenuUICtrl::UnlockTankIDView(int id) {
    MainMenuUICtrl* menu = Instance.Get();
    if (!menu || menu->SelectedTankIDView != id) return;
    if (menu->UnlockThisTankBTN) menu->UnlockThisTankBTN->gameObject()->SetActive(false);
}

void MainMenuUICtrl::UpdateCarousel() {
    // A video price needs a playable ad; the other cost types keep the button usable without one.
    if (UnlockThisTankBTN)
        UnlockThisTankBTN->SetInteractable(IAP_Ad::IsVideoADPlayable.Value() || costType != CostType::WatchVideo);
}

// Acts on the selection stored by SelectTankIDView. Coins and gems leave the switch and go on to
// the payment; none is recorded as a failed buy, and a video leaves the rest to its callback.
void MainMenuUICtrl::BuyThisTank() {
    const int tank = SelectedTankIDView;
    GameAnalysticCtrl& analytics = GameAnalysticCtrl::Instance();
    switch (costType) {
        case CostType::none:
            analytics.GA_SkinBuys(tank, false);
            return;
        case CostType::WatchVideo:
            IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackTank>(tank));
            TeaAnalystic::Analystic(
                "gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()}, {"ad_type", "视频"}, {"ad_position", "买坦克"}});
            return;
        case CostType::Coin:
        case CostType::Gem:
            break;
    }
    const bool coins = costType == CostType::Coin;
    const CostType paidWith = costType;
    // Copied now because SelectTankIDView below overwrites costValue with 0, and the spending
    // event still has to report the price paid.
    const int price = costValue;
    const bool paid = coins ? GlobalPersistanceData::CostCoin(price) : GlobalPersistanceData::CostGem(price);
    // The payment is tried before anything is granted, so a refusal leaves the current tank and
    // the selection as they were.
    if (!paid) {
        if (notEnoughPrompt)
            notEnoughPrompt(paidWith);
        else
            core::ErrorChannel::Report(core::Str("tank carousel: not enough ", coins ? "coins" : "gems", " for tank ",
                                                 tank, ", and the prompt \"UIPrefab/钱不够弹窗\" has no screen yet"));
        analytics.GA_SkinBuys(tank, false);
        GA_Ctrl::unlocktank(tank, false);
        return;
    }
    GlobalPersistanceData::SetMyCurrentTankID(tank);
    RewardManager::Instance().ShowReward(RewardType::UnLock, RewardGood::tankSkin, tank, nullptr);
    buyCallBack();
    analytics.GA_SkinBuys(tank, true);
    SelectTankIDView(tank, true, paidWith, 0);
    // Read after the payment, so the event reports the balance that remains.
    const int left = coins ? GlobalPersistanceData::GetCoinCount() : GlobalPersistanceData::GetGemCount();
    TeaAnalystic::Analystic("gt_cost_coins", {{"lev", TeaAnalystic::PlayerLevel()},
                                              {"coin_type", coins ? "金币" : "钻石"},
                                              {"method", coins ? "主界面购买坦克" : "主界面"},
                                              {"coin_num", std::to_string(price)},
                                              {"coin_left", std::to_string(left)}});
}

void MainMenuUICtrl::buyCallBack() {
    // Ownership and trial status are read from the profile again, so the mode buttons follow the
    // stored state and not the arguments of an earlier selection.
    const int shown = SelectedTankIDView;
    updateBtnState(GlobalPersistanceData::GetTankCommodity(shown).Owned.Value(),
                   GlobalPersistanceData::getTankFree(shown).free.Value());
    // Makes the bought tank current; a trial tapped earlier on this menu stays unstarted.
    StartRoutine(FreeCallBackRotine(false));
}

// Turns the page, then picks a tank on it in three passes: the first owned one, else the first
// with trial status 1, else the page's first button. index may lie one step outside the list at
// either end, since WrapPage folds it.
void MainMenuUICtrl::TurnTo(int index) {
    const int count = static_cast<int>(TankCanvases.size());
    if (count == 0) return;
    ShowPage(CurrentShowTankCanvasIndex, false, true);
    CurrentShowTankCanvasIndex = WrapPage(index, count);
    ShowPage(CurrentShowTankCanvasIndex, true, true);
    ui::CanvasGroup* page = TankCanvases[CurrentShowTankCanvasIndex].Get();
    if (!page) return;
    std::vector<TankCommodityBTN*> buttons = page->gameObject()->GetComponentsInChildren<TankCommodityBTN>(true);
    TankCommodityBTN* pick = nullptr;
    for (TankCommodityBTN* b : buttons)
        if (GlobalPersistanceData::GetTankCommodity(b->TankID).Owned.Value()) {
            pick = b;
            break;
        }
    if (!pick)
        for (TankCommodityBTN* b : buttons)
            if (GlobalPersistanceData::getTankFree(b->TankID).free.Value() == 1) {
                pick = b;
                break;
            }
    // The buttons are taken to sit one level down, inside the page's first child; both child
    // counts are tested before GetChild(0) is used.
    if (!pick && page->transform()->childCount() > 0 && page->transform()->GetChild(0)->childCount() > 0)
        pick = page->transform()->GetChild(0)->GetChild(0)->gameObject()->GetComponent<TankCommodityBTN>();
    if (!pick) return;
    ui::Toggle* t = pick->toggle();
    // Switching a toggle on is a change its listeners can act on. One that is already on would
    // give no change, so the tank is selected directly.
    if (t && !t->isOn())
        t->SetIsOn(true);
    else
        pick->SelectThisTank();
}

void MainMenuUICtrl::ShowLeftTank() {
    TurnTo(CurrentShowTankCanvasIndex - 1);
}
void MainMenuUICtrl::ShowRightTank() {
    TurnTo(CurrentShowTankCanvasIndex + 1);
}

void MainMenuUICtrl::OnPointerDown(core::Vector2 position) {
    clickPos = position;
}

void MainMenuUICtrl::OnPointerUp(core::Vector2 position) {
    upPos = position;
    // Just the horizontal distance counts, so a straight vertical drag gives 0 and leaves the page
    // alone.
    const int turn = SwipeTurn(clickPos.x, upPos.x);
    if (turn < 0) ShowLeftTank();
    if (turn > 0) ShowRightTank();
}
