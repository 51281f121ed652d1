// The main menu's six-axis stats radar of the tank shown.
#pragma once

#include <array>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ui {
class MeshGraphic;
}

class Hexagram : public core::Behaviour {
public:
    static constexpr int kAxes = 6;
    static inline core::Ref<Hexagram> instance;

    // Axis order: health, critical, range, magazine, speed, attack.
    std::array<float, kAxes> attributes{};
    float fullStrength = 100;  ///< an attribute of this much reaches the radar's width
    float circle = 360;        ///< degrees the axes cover
    core::Vector3 startDirection{0, 1, 0};
    std::vector<core::Color> colors;  ///< of the last build

    void ShowTankProperty(int id);
    void SetProperty(float HP, float CRI, float ST, float CLIP, float SPD, float ATK);
    void Init();  ///< builds the mesh into the object's mesh graphic

    // The mesh of `attributes` for a radar `width` wide: centre first, then one point per axis.
    struct Mesh {
        std::vector<core::Vector2> points;
        std::vector<core::Color> colors;
        std::vector<int> triangles;
    };
    [[nodiscard]] Mesh Build(float width) const;

protected:
    void OnCreate() override;
    void OnDestroy() override;
};
