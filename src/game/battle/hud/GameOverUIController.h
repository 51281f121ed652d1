// The end-of-match screen's controller: for now the instance and whether the screen is up.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

// Steering reads `instance` and `inGameOver` to drop moves while the result screen shows.
// Showing and hiding the screen (ShowGameOverUI, HideGameOverUI) set the flag.
class GameOverUIController : public core::Behaviour {
public:
    static inline core::Ref<GameOverUIController> instance;  ///< the screen of the running scene, if any

    bool inGameOver = false;  ///< true from showing the screen until it is hidden

    void OnCreate() override {
        if (!instance) instance = this;
    }
    void OnDestroy() override {
        if (instance == this) instance.Reset();
    }
};
