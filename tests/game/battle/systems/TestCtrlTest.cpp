// The computer-tank switches: one persistent object, both on when it is made.
#include <gtest/gtest.h>

#include "game/battle/systems/BattleSystemTypes.h"
#include "game/battle/systems/TestCtrl.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

namespace {

// Checks that init makes one object, that a second call keeps it and its switch values, and that
// it outlives a scene load until it is destroyed.
class TestCtrlTest : public testing_support::EngineTest {
protected:
    TestCtrlTest() {
        assets.Write("scenes/1.json", R"({"name": "Match", "objects": []})");
        engine->LoadScene(1);
    }
};

TEST_F(TestCtrlTest, InitMakesOnePersistentObjectWithBothSwitchesOn) {
    EXPECT_FALSE(TestCtrl::instance);
    TestCtrl::init();
    ASSERT_TRUE(TestCtrl::instance);
    TestCtrl* first = TestCtrl::instance.Get();
    EXPECT_EQ(first->gameObject()->name(), "ai行为控制器");
    EXPECT_TRUE(first->ai攻击());
    EXPECT_TRUE(first->ai移动());
    // Moves one switch off its starting value, so that a second init resetting it would show.
    first->ai攻击(false);
    TestCtrl::init();
    EXPECT_EQ(TestCtrl::instance.Get(), first);
    EXPECT_FALSE(first->ai攻击());

    engine->LoadScene(1);
    EXPECT_EQ(TestCtrl::instance.Get(), first);
    // Destroying the object empties the static instance, so nothing persistent is left behind.
    core::DestroyImmediate(first->gameObject());
    EXPECT_FALSE(TestCtrl::instance);
}

TEST_F(TestCtrlTest, TheTypeIsKnownToTemplates) {
    // Registration comes first, since Parse has to find the type by its name.
    RegisterBattleSystemTypes();
    std::string error;
    auto asset =
        core::TemplateAsset::Parse("switches", R"({"name": "s", "components": [{"type": "TestCtrl"}]})", error);
    ASSERT_NE(asset, nullptr) << error;
}

}  // namespace
