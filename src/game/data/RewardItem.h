// One slot of the reward pop-up: the parts of the slot found under its object.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

class RewardItem : public core::Behaviour {
public:
    void OnCreate() override { Bind(); }
    // Finds the parts; a missing one stays empty. True when all five are there.
    bool Bind();

    core::Ref<ui::Image> rewardImg;             ///< "rewardImg": the main picture
    core::Ref<ui::Text> rewardCountTxt;         ///< "rewardCount"
    core::Ref<ui::Image> rewardIconImg;         ///< "rewardCount/Image": the small icon beside the count
    core::Ref<core::GameObject> bkParticalObj;  ///< "P_glow_5"
    core::Ref<core::GameObject> explosionObj;   ///< "P_ratation"
};
