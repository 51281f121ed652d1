// One currency counter.
#include "game/modes/idletd/DropItem.h"

#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/PathManager.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

void DropItem::OnCreate() {
    if (core::Transform* t = transform()->FindDeep("itemIconImg"))
        itemIconImg = core::Ref<ui::Image>(t->gameObject()->GetComponent<ui::Image>());
    if (core::Transform* t = transform()->FindDeep("itemNumTxt"))
        itemNumTxt = core::Ref<ui::Text>(t->gameObject()->GetComponent<ui::Text>());
}

void DropItem::Show(int total) {
    _dropCount = total;
    if (ui::Text* text = itemNumTxt.Get()) text->SetText(std::to_string(total));
}

void DropItem::SetDropItemIcon(int dropId) {
    if (_dropId != 0) return;
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    if (dropId == kCoins || dropId == kGems) {
        if (ui::Image* icon = itemIconImg.Get())
            icon->SetSprite(dropId == kCoins ? PathManager::coinPath1 : PathManager::idleTDGemPath);
        rx::ReactiveProperty<int>& total = dropId == kCoins ? profile.MyCoin : profile.MyGem;
        total.Subscribe(this, [this](int value) { Show(value); });
    }
    _dropId = dropId;
}

void DropItem::SetDropItemCount(int count) {
    _dropCount += count;
    if (_dropId == kGems)
        GlobalPersistanceData::AddGem(count);
    else if (_dropId == kCoins)
        GlobalPersistanceData::AddCoin(count);
}
