// The lock ring: each showing fades "_LockOn" up from 0 to exactly 1, hiding sets it to 0, and
// the ring turns 2 degrees a frame; the tank template carries the ring with its look.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/LockUICtrl.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Drawable.h"

namespace {

class LockUICtrlTest : public battle_test::BattleTest {
protected:
    LockUICtrlTest() {
        ring = core::GameObject::Create("LockRender");
        ring->SetActive(false);
        drawable = ring->AddComponent<render::SpriteRenderer>();
        ctrl = ring->AddComponent<LockUICtrl>();
        Frames(1);
    }
    [[nodiscard]] float lockOn() const { return drawable->properties.GetFloat("_LockOn", -1); }
    [[nodiscard]] float yaw() const { return ring->transform()->localEulerAngles().y; }

    core::GameObject* ring = nullptr;
    render::SpriteRenderer* drawable = nullptr;
    LockUICtrl* ctrl = nullptr;
};

TEST_F(LockUICtrlTest, EachShowingFadesFromZeroToExactlyOneAndHidingResets) {
    for (int showing = 0; showing < 2; ++showing) {
        ring->SetActive(true);
        EXPECT_LT(lockOn(), 0.2f);  // from 0, one step taken at once
        float before = lockOn();
        int frames = 0;
        while (lockOn() != 1.0f && frames < 100) {
            Frames(1);
            ++frames;
            EXPECT_GE(lockOn(), before);
            before = lockOn();
        }
        // About 13 % of the gap a frame: some twenty frames to land.
        EXPECT_EQ(lockOn(), 1.0f);
        EXPECT_GT(frames, 10);
        EXPECT_LT(frames, 40);
        EXPECT_EQ(drawable->properties.GetFloat("_Alpha"), 1.0f);  // what the drawable shows
        ring->SetActive(false);
        EXPECT_EQ(lockOn(), 0.0f);
        EXPECT_EQ(drawable->properties.GetFloat("_Alpha", -1), 0.0f);
    }
}

TEST_F(LockUICtrlTest, TheRingTurnsSixtyDegreesASecond) {
    ring->SetActive(true);
    const float start = yaw();
    Frames(30);
    float turned = std::fmod(yaw() - start + 360.0f, 360.0f);
    EXPECT_NEAR(turned, 60.0f, 0.05f);
    ring->SetActive(false);
    const float stopped = yaw();
    Frames(5);
    EXPECT_EQ(yaw(), stopped);
}

TEST_F(LockUICtrlTest, TheTankTemplateHasAHiddenRingWithItsLook) {
    auto asset = core::Resources::Load<core::TemplateAsset>("tank1");
    ASSERT_TRUE(asset);
    core::GameObject* tank = core::Instantiate(*asset);
    core::Transform* found = tank->transform()->Find("LockRender");
    ASSERT_NE(found, nullptr);
    core::GameObject* lock = found->gameObject();
    EXPECT_FALSE(lock->activeSelf());
    EXPECT_NE(lock->GetComponent<LockUICtrl>(), nullptr);
    auto* sprite = lock->GetComponent<render::SpriteRenderer>();
    ASSERT_NE(sprite, nullptr);
    EXPECT_TRUE(core::Resources::Load<render::Sprite>(sprite->sprite)) << sprite->sprite;
    core::DestroyImmediate(tank);
}

}  // namespace
