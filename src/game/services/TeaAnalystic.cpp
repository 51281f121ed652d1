// Named events to the platform object, which hands them to the native wrapper.
#include "game/services/TeaAnalystic.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/services/PlatformFactory.h"

// An event with no properties is dropped without a log line, so one that needs only its name must
// still carry a pair.
void TeaAnalystic::Analystic(const std::string& custom, const Properties& dic) {
    if (dic.empty()) return;
    PlatformFactory::Instance().TAEventPropertie(custom, dic);
}

std::string TeaAnalystic::ModeLabel() {
    using Mode = GlobalPersistanceData::GameMode;
    // A mode without its own case, including one added later, is reported as kModeBrawl until it
    // gets a case here.
    switch (GlobalPersistanceData::CurrentGameMode) {
        case Mode::HighLevel:
            return std::string(kModeTimed);
        case Mode::MidLevel:
            return std::string(kModeWilderness);
        case Mode::TD:
            return std::string(kModeTowerDefence);
        default:
            return std::string(kModeBrawl);
    }
}

std::string TeaAnalystic::PlayerLevel() {
    // Property values are text, so level 12 becomes "12".
    return std::to_string(PlayerInfoSystem::playerLevel.Value());
}
