#include "game/data/RewardItem.h"

#include "platform/core/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {
core::GameObject* Part(const core::Transform* self, const char* path) {
    core::Transform* t = self->Find(path);
    return t ? t->gameObject() : nullptr;
}
}  // namespace

bool RewardItem::Bind() {
    const core::Transform* self = transform();
    core::GameObject* img = Part(self, "rewardImg");
    core::GameObject* count = Part(self, "rewardCount");
    core::GameObject* icon = Part(self, "rewardCount/Image");
    rewardImg = img ? img->GetComponent<ui::Image>() : nullptr;
    rewardCountTxt = count ? count->GetComponent<ui::Text>() : nullptr;
    rewardIconImg = icon ? icon->GetComponent<ui::Image>() : nullptr;
    bkParticalObj = Part(self, "P_glow_5");
    explosionObj = Part(self, "P_ratation");
    return rewardImg && rewardCountTxt && rewardIconImg && bkParticalObj && explosionObj;
}
