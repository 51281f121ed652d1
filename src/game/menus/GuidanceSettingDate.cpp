// The tutorial's camera place, which depends on the screen's shape.
#include "game/menus/GuidanceSettingDate.h"

#include "platform/core/Device.h"

core::Vector3 GuidanceSettingDate::cameraPos() {
    const auto screen = core::CurrentDevice().LogicalScreen();
    return CameraPosFor(screen.width, screen.height);
}

core::Vector3 GuidanceSettingDate::CameraPosFor(int width, int height) {
    if (height > 0 && width / height > 1) return {0.0f, 14.0f, -19.0f};
    if (width == height) return {0.0f, 18.0f, -20.0f};
    return {0.0f, 20.0f, -20.0f};
}
