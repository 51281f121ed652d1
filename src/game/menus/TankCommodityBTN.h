// One tank's button on a carousel page: its price, lock badge and selection.
#pragma once

#include <string>

#include "game/frame/GameEvent.h"
#include "game/menus/CostType.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Image;
class Text;
class Toggle;
}  // namespace ui

class TankCommodityBTN : public core::Behaviour {
public:
    int TankID = 0;  ///< type × 1000 + variant
    int CostValue = 100;
    int costType = static_cast<int>(CostType::none);  ///< a `CostType`, as the template stores it
    core::Ref<ui::Toggle> ThisToggle;                 ///< the object's own toggle when empty
    core::Ref<ui::Image> LockImage;
    std::string lockSprite = "UI/lock";
    std::string videoSprite = "UI/视频";
    core::Ref<ui::Text> CostText;
    bool Unlock = false;  ///< mirrors the tank's `Owned`

    static constexpr const char* kOwnedSprite = "UI/颜色选择-大";
    static constexpr const char* kLockedSprite = "UI/未解锁颜色-大";

    [[nodiscard]] CostType cost() const { return static_cast<CostType>(costType); }
    [[nodiscard]] ui::Toggle* toggle() const;

    void SetLocker(bool flag);
    void setImage(int i);
    void SelectThisTank();
    void OnTankUpgradeSuccess(int tankId, TankUpgradeState state);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;
};
