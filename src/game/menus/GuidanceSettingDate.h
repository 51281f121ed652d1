// The fixed placements of the first-match tutorial: the tanks, its experience orb and its camera.
#pragma once

#include "platform/core/Math.h"

class GuidanceSettingDate {
public:
    GuidanceSettingDate() = delete;

    static inline const core::Vector3 expPos{1.71f, 0.0f, -11.73f};    ///< the tutorial's experience orb
    static inline const core::Vector3 tankPos{-9.28f, 0.0f, -12.0f};   ///< the player's tank
    static inline const core::Vector3 tankAIPos{9.56f, 0.0f, -12.0f};  ///< the tutorial's computer tank

    // The camera rig's place for the current logical screen.
    [[nodiscard]] static core::Vector3 cameraPos();
    // The same for a screen of width × height: (0, 14, -19) when width / height in whole
    // numbers is above 1, (0, 18, -20) for a square screen, (0, 20, -20) otherwise.
    [[nodiscard]] static core::Vector3 CameraPosFor(int width, int height);
};
