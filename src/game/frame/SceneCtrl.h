// The device-class questions screen layouts ask.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class SceneCtrl : public core::Behaviour {
public:
    // Made on first use on an object of its own that survives scene loads.
    [[nodiscard]] static SceneCtrl& instance();

    // Without a device id nothing can tell a tablet apart, so this stays false.
    [[nodiscard]] bool ipad();
    // Layouts are tuned for tall phones; every device takes those values.
    [[nodiscard]] bool ihponeX() const { return true; }

    // Prints the main camera's pixel size; a diagnostic nobody calls.
    void loadGameScene() const;

    std::string deviceID;

private:
    static inline core::Ref<SceneCtrl> _instance;
    bool _ipad = false;
};
