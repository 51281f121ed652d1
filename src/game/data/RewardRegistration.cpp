/*
 * Only the first call registers the two behaviours; the flag is set beforehand, so later calls
 * return.
 */
#include "game/data/RewardRegistration.h"

#include "game/data/RewardItem.h"
#include "game/data/RewardManager.h"
#include "platform/core/TypeRegistry.h"

void RegisterRewardTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<RewardItem>("RewardItem");
    core::RegisterType<RewardManager>("RewardManager");
}
