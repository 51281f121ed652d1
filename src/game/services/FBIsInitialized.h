// FBIsInitialized: the social-login SDK's hooks; nothing registers them.
#pragma once

#include "platform/core/Behaviour.h"

class FBIsInitialized : public core::Behaviour {
public:
    void InitCallback() {}
    // Game time runs only while the game is shown.
    void OnHideUnity(bool isGameShown);
};
