// TapjoyMgr: the offer wall's manager; no offer wall is carried, so it is never ready.
#pragma once

#include "game/frame/Singleton.h"

class TapjoyMgr : public MonoSingleton<TapjoyMgr> {
public:
    bool isReady = false;
};
