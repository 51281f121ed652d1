// AdsforceMgr: the attribution SDK's manager; nothing calls it.
#pragma once

#include "game/frame/Singleton.h"

class AdsforceMgr : public Singleton<AdsforceMgr> {
public:
    void Init();

private:
    friend class Singleton<AdsforceMgr>;
    AdsforceMgr() = default;
};
