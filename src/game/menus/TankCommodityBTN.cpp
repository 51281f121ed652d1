// One tank's button on a carousel page.
#include "game/menus/TankCommodityBTN.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/menus/Hexagram.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

// The assigned toggle wins over the one on the object itself. The result can be null when neither
// exists, so callers test it.
ui::Toggle* TankCommodityBTN::toggle() const {
    if (ThisToggle) return ThisToggle.Get();
    return gameObject()->GetComponent<ui::Toggle>();
}

void TankCommodityBTN::OnCreate() {
    // Listening from creation, so a toggle switched on by a page turn before this
    // button's first frame still shows its tank.
    if (ui::Toggle* t = toggle())
        t->onValueChanged.AddListener([self = core::Ref<TankCommodityBTN>(this)](bool on) {
            if (!on || !self) return;
            self->SelectThisTank();
        });
}

void TankCommodityBTN::OnStart() {
    // Cleared silently so that no tank is selected by the reset; the current-tank watch below then
    // switches on the matching button.
    if (ui::Toggle* t = toggle()) t->SetIsOnWithoutNotify(false);
    if (CostText) CostText->SetText(std::to_string(CostValue));
    // Subscribed ahead of the current tank, because selecting reads Unlock, which SetLocker sets
    // from this value.
    GlobalPersistanceData::GetTankCommodity(TankID).Owned.Subscribe(this, [this](bool owned) { SetLocker(owned); });
    GlobalPersistanceData::getTankFree(TankID).free.Subscribe(this, [this](int status) { setImage(status); });
    GameEvent::eventTankUpgradeSuccess.AddListener(this, &TankCommodityBTN::OnTankUpgradeSuccess);
    GlobalPersistanceData::MyCurrentTankID.Subscribe(this, [this](int id) {
        if (id != TankID) return;
        // Switching the toggle on runs the listener from OnCreate, which does the selecting.
        if (ui::Toggle* t = toggle()) t->SetIsOn(true);
    });
}

void TankCommodityBTN::OnDestroy() {
    GameEvent::eventTankUpgradeSuccess.RemoveListener(this, &TankCommodityBTN::OnTankUpgradeSuccess);
}

void TankCommodityBTN::SetLocker(bool flag) {
    MainMenuUICtrl::UnlockTankIDView(TankID);
    Unlock = flag;
    // Without a lock picture the face sprite stays as it is too.
    if (!LockImage) return;
    ui::Image* face = gameObject()->GetComponent<ui::Image>();
    // A tank with no cost type shows no lock even while it isn't owned.
    LockImage->gameObject()->SetActive(!flag && cost() != CostType::none);
    if (face) face->sprite = flag ? kOwnedSprite : kLockedSprite;
}

void TankCommodityBTN::setImage(int i) {
    if (LockImage) LockImage->sprite = i == 1 ? videoSprite : lockSprite;
}

void TankCommodityBTN::SelectThisTank() {
    MainMenuUICtrl::SelectTankIDView(TankID, Unlock, cost(), CostValue);
    // A locked tank is only previewed: its price and properties appear, but the current tank
    // stays.
    if (Unlock) GlobalPersistanceData::SetMyCurrentTankID(TankID);
    if (Hexagram::instance) Hexagram::instance->ShowTankProperty(TankID);
    if (MainMenuUICtrl::Instance) MainMenuUICtrl::Instance->ShowTankLevel(TankID);
}

void TankCommodityBTN::OnTankUpgradeSuccess(int tankId, TankUpgradeState) {
    ui::Toggle* t = toggle();
    if (!t || !t->isOn()) return;
    // The event may carry a bare type or a full id: 3 stays 3 and 3002 becomes 3, so both match a
    // button with TankID 3001.
    const int type = tankId <= 1000 ? tankId : tankId / 1000;
    if (type == TankID / 1000 && MainMenuUICtrl::Instance) MainMenuUICtrl::Instance->ShowTankLevel(TankID);
}
