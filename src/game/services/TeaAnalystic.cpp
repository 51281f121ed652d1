// Named events to the platform object, which hands them to the native wrapper.
#include "game/services/TeaAnalystic.h"

#include "game/services/PlatformFactory.h"

void TeaAnalystic::Analystic(const std::string& custom, const Properties& dic) {
    if (dic.empty()) return;
    PlatformFactory::Instance().TAEventPropertie(custom, dic);
}
