#include "game/battle/views/TankInitCtrl.h"

#include <array>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "platform/core/Log.h"

int TankInitCtrl::GetTankNum() {
    const int mode = static_cast<int>(GlobalPersistanceData::CurrentGameMode);
    const std::string modeName = MyInfoData::GameModeName(mode);
    const int level = PlayerInfoSystem::playerLevel.Value();
    const AIInitConfigure* init = MyInfoData::getAIInitConfigure(modeName, level);
    if (!init) {
        core::ErrorChannel::Report(
            core::Str("TankInitCtrl: no AI-initialisation row for mode ", modeName, " at player level ", level));
        return -1;
    }
    const AIConfigure* ai = MyInfoData::getAIConfigure(init->aiConfig);
    if (!ai) {
        core::ErrorChannel::Report(core::Str("TankInitCtrl: no AI row \"", init->aiConfig, "\" (named by mode ",
                                             modeName, " at player level ", level, ")"));
        return -1;
    }
    const std::array<const std::string*, 35> slots = {
        &ai->AI_1,  &ai->AI_2,  &ai->AI_3,  &ai->AI_4,  &ai->AI_5,  &ai->AI_6,  &ai->AI_7,  &ai->AI_8,  &ai->AI_9,
        &ai->AI_10, &ai->AI_11, &ai->AI_12, &ai->AI_13, &ai->AI_14, &ai->AI_15, &ai->AI_16, &ai->AI_17, &ai->AI_18,
        &ai->AI_19, &ai->AI_20, &ai->AI_21, &ai->AI_22, &ai->AI_23, &ai->AI_24, &ai->AI_25, &ai->AI_26, &ai->AI_27,
        &ai->AI_28, &ai->AI_29, &ai->AI_30, &ai->AI_31, &ai->AI_32, &ai->AI_33, &ai->AI_34, &ai->AI_35};
    int total = 0;
    for (std::size_t i = 0; i < slots.size(); ++i) {
        const std::optional<int> count = configparse::ParseInt(*slots[i]);
        if (!count || *count < 0) {
            core::ErrorChannel::Report(core::Str("TankInitCtrl: AI row \"", ai->config, "\" AI_", i + 1, " \"",
                                                 *slots[i], "\" is not a tank count"));
            return -1;
        }
        total += *count;
    }
    return total;
}
