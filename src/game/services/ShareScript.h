// ShareScript: shares the game's store link through the phone's share sheet.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class ShareScript : public core::Behaviour {
public:
    static inline core::Ref<ShareScript> instance;

    bool blnInitNativeShare = false;

    void OnStart() override;
    // Nothing in the game calls it; a layout's button may.
    void ShareWithNative();

private:
    core::Routine ShareRoutine();
};
