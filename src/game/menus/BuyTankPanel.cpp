// The buy-tank panel: opened by a tank card's event, sells the tank for gems or lends it
// to tower defence after a video.
#include "game/menus/BuyTankPanel.h"

#include <memory>
#include <string>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/RewardManager.h"
#include "game/frame/GameEvent.h"
#include "game/frame/QvTools.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {
// Runs one tank offer at a time, from the show event to a purchase, a video trial or a plain
// close. Show fixes the tank and its price in selectTankId and costValue, and the button handlers
// work from those two fields. Hide clears only the open flag, so both values outlive the closing
// and can still be used after it.
constexpr float kTankPictureSide = 200.0f;

template <typename T>
core::Ref<T> Part(core::Transform* root, const char* path) {
    core::Transform* t = root->Find(path);
    return core::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

int BuyTankPanel::PriceOf(int tankId) {
    const TankGemPriceConfig* row = MyInfoData::GetTankGemPriceConfig(tankId);
    // A missing row, unreadable text or a negative number all give the default: "250" yields 250
    // and "0" stays 0, but "-5" yields 300.
    std::optional<int> price = row ? configparse::ParseInt(row->price) : std::nullopt;
    return price && *price >= 0 ? *price : kDefaultPrice;
}

void BuyTankPanel::OnCreate() {
    core::Transform* root = transform();
    // Placed on the scene's canvas; it sits first in the "Panel" layer, so pop-ups opened
    // over it (the not-enough prompt, the reward pop-up) and the toast draw above it.
    if (core::Transform* canvas = root->parent()) {
        // The check against root keeps the panel from being made its own parent if it is itself
        // what the search for "Panel" finds.
        if (core::Transform* layer = canvas->Find("Panel"); layer && layer != root) {
            root->SetParent(layer, false);
            root->SetAsFirstSibling();
        }
    }
    bgBtn = Part<ui::Button>(root, "bgBtn");
    buyBtn = Part<ui::Button>(root, "content/buyBtn");
    buyTxt = Part<ui::Text>(root, "content/buyBtn/buyTxt");
    tryBtn = Part<ui::Button>(root, "content/tryBtn");
    tryTxt = Part<ui::Text>(root, "content/tryBtn/tryTxt");
    des = Part<ui::Text>(root, "content/des");
    tankImg = Part<ui::Image>(root, "content/tankImg");
    canvasGroup = core::Ref<ui::CanvasGroup>(gameObject()->GetComponent<ui::CanvasGroup>());
    core::Ref<BuyTankPanel> self(this);
    auto bind = [self](const core::Ref<ui::Button>& button, void (BuyTankPanel::*action)()) {
        // Each click fetches the panel from the handle again, so a click that finds it gone does
        // nothing. A button absent from the layout is left unbound.
        if (ui::Button* b = button.Get())
            b->onClick.AddListener([self, action] {
                if (BuyTankPanel* me = self.Get()) (me->*action)();
            });
    };
    bind(bgBtn, &BuyTankPanel::Hide);
    bind(buyBtn, &BuyTankPanel::OnBuyBtnClick);
    bind(tryBtn, &BuyTankPanel::OnTryBtnClick);
    // Registered here rather than in OnStart, so a card pressed before the first frame is already
    // heard; OnStart then checks isShow before switching the object off.
    GameEvent::showBuyTankPiecePanel.AddListener(this, &BuyTankPanel::Show);
    isShow = false;
    selectTankId = -1;
    costValue = kDefaultPrice;
}

void BuyTankPanel::OnStart() {
    // A card pressed before this first frame keeps its panel open.
    if (!isShow) gameObject()->SetActive(false);
    SetText(tryTxt, MainMenuUICtrl::getContentTxt("111"));
    SetText(des, MainMenuUICtrl::getContentTxt("336"));
}

void BuyTankPanel::OnDestroy() {
    GameEvent::showBuyTankPiecePanel.RemoveListener(this, &BuyTankPanel::Show);
}

void BuyTankPanel::Show(int tankId) {
    // While the panel is open a second request is ignored, so the tank and price on screen can't
    // change under the player. Hide has to run before another tank can be offered.
    if (isShow) return;
    isShow = true;
    gameObject()->SetActive(true);
    selectTankId = tankId;
    // Stored once so that the figure on the button is also the one charged and reported.
    costValue = PriceOf(tankId);
    SetText(buyTxt, std::to_string(costValue));
    if (ui::Image* picture = tankImg.Get()) {
        picture->SetSprite("UI/Resources/TankICON/" + std::to_string(tankId));
        QvTools::Instance().SetTextureFit(picture, {kTankPictureSide, kTankPictureSide});
    }
}

void BuyTankPanel::Hide() {
    if (!isShow) return;
    isShow = false;
    gameObject()->SetActive(false);
}

void BuyTankPanel::OnBuyBtnClick() {
    OnBuyTankPiece();
}

void BuyTankPanel::OnBuyTankPiece() {
    if (selectTankId == -1) return;
    const int tankId = selectTankId;
    // Payment comes before the unlock: when CostGem returns false nothing is unlocked or
    // announced, and the panel stays open with the same offer.
    if (!GlobalPersistanceData::CostGem(costValue)) {
        // The prompt offers gems for a video; without it, the short toast.
        if (MainMenuUICtrl::notEnoughPrompt)
            MainMenuUICtrl::notEnoughPrompt(CostType::Gem);
        else
            GameEvent::showTip.Raise("41", "");
        return;
    }
    GlobalPersistanceData::UnlockTank(tankId);
    RewardManager::Instance().ShowReward(RewardType::UnLock, RewardGood::tankSkin, tankId, nullptr);
    GameAnalysticCtrl::Instance().GA_SkinBuys(tankId, true);
    GameEvent::onBuyTankPiece.Raise(tankId);
    Hide();
    // Runs after Hide, which leaves costValue as it was. The gem count is read after the payment,
    // so coin_left is the balance that remains, not the one before buying.
    TeaAnalystic::Analystic("gt_cost_coins", {{"lev", TeaAnalystic::PlayerLevel()},
                                              {"coin_type", "钻石"},
                                              {"method", "购买坦克"},
                                              {"coin_num", std::to_string(costValue)},
                                              {"coin_left", std::to_string(GlobalPersistanceData::GetGemCount())}});
}

void BuyTankPanel::OnTryBtnClick() {
    if (!IAP_Ad::GetIsVideoADPlayable(kTrialPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kTrialPlacement;
    if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
    core::Ref<BuyTankPanel> self(this);
    // The callback holds a handle instead of a bare pointer because the panel may be gone by the
    // time it runs; in that case no trial is granted.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(0, [self] {
        if (BuyTankPanel* me = self.Get()) me->OnTryTankPiece();
    }));
}

void BuyTankPanel::OnTryTankPiece() {
    // Closing the panel in the meantime doesn't lose the trial, since Hide keeps selectTankId.
    // With no tank selected this only closes the panel.
    if (selectTankId != -1) {
        const int tankId = selectTankId;
        GlobalPersistanceData::SetIdleTDTankTryPlayRemainTime(tankId);
        GlobalPersistanceData::GetTankCommodity(tankId).isTryPlay = true;
        GameEvent::onTryPlayTank.Raise(tankId);
    }
    Hide();
}
