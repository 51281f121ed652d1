// DropItem, one counter of the tower-defence currency corner: an icon and the profile's total.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class DropItem : public core::Behaviour {
public:
    static constexpr int kCoins = 1;
    static constexpr int kGems = 2;

    DropItem() = default;
    // A copied counter finds its own children and starts without a currency.
    DropItem(const DropItem& other) : core::Behaviour(other) {}

    core::Ref<ui::Image> itemIconImg;  ///< child "itemIconImg"
    core::Ref<ui::Text> itemNumTxt;    ///< child "itemNumTxt"

    void OnCreate() override;
    // Once per counter: the icon of coins (1) or gems (2), and the profile's total shown from now
    // on, at every change. Another id only records itself.
    void SetDropItemIcon(int dropId);
    // Credits `count` of this counter's currency to the profile.
    void SetDropItemCount(int count);

    [[nodiscard]] int dropId() const { return _dropId; }
    [[nodiscard]] int dropCount() const { return _dropCount; }

private:
    void Show(int total);

    int _dropId = 0;
    int _dropCount = 0;  ///< the total last shown
};
