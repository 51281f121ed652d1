// The small behaviours effect templates carry: the spin and the particle rotation reset.
#include <gtest/gtest.h>

#include "game/battle/views/EffectFixture.h"
#include "platform/core/Transform.h"
#include "platform/render/Drawable.h"

namespace battle_test {
namespace {

class EffectTemplatesTest : public EffectTest {};

// The two small template behaviours: a steady spin about the object's own up axis, and the
// particle start rotation put back to 0.
TEST_F(EffectTemplatesTest, TemplateSpinAndParticleRotationReset) {
    assets.Write("resources/Fx/Spin.json", R"({"name": "Spin", "tag": "Fx",
        "components": [{"type": "RotateGame", "speed": 90},
                       {"type": "ParticleSystem", "startRotation": 45}, {"type": "SetParticalPos"}]})");
    core::GameObject* spin = P().Spawn(Template("Fx/Spin"), {0, 0, 0}, core::Quaternion::Identity())->gameObject();
    spin->transform()->SetRotation(core::Quaternion::Euler(90, 0, 0));
    Frames(30);  // 1 s
    EXPECT_EQ(spin->transform()->rotation(), core::Quaternion::Euler(90, 0, 0) * core::Quaternion::Euler(0, 90, 0))
        << spin->transform()->rotation();
    EXPECT_EQ(spin->GetComponent<render::ParticleSystem>()->startRotation, 0.0f);
}

}  // namespace
}  // namespace battle_test
