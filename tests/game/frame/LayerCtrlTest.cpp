// Layer numbers come from the game's layer table; masks from the scene.
#include "game/frame/LayerCtrl.h"

#include <gtest/gtest.h>

#include "platform/core/AssetPaths.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

namespace {

// Fills the global layer table with eleven names, where the index is the layer number, and checks
// the numbers and masks LayerCtrl ends up with. One test builds it from a template, the other
// through its own init. The destructor puts the asset roots and layer names back, because both are
// shared by the whole process.
class LayerCtrlTest : public testing_support::EngineTest {
protected:
    LayerCtrlTest() {
        core::Layers::SetNames({"Default", "", "Ignore Raycast", "", "", "", "", "", "Tank", "Shell", "Scene"});
        RegisterLayerCtrlType();
    }
    ~LayerCtrlTest() override {
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::Layers::SetNames({});
    }
};

TEST_F(LayerCtrlTest, ResolvesLayersByNameAndReadsMasksFromTheScene) {
    std::string error;
    // The masks are single bits: 256 is 1 shifted by 8 for Tank, 1024 is 1 shifted by 10 for
    // Scene.
    auto asset = core::TemplateAsset::Parse(
        "layerctrl.json", R"({"name":"LayerCtrl","components":[{"type":"LayerCtrl","TankMask":256,"SceneMask":1024}]})",
        error);
    ASSERT_TRUE(asset) << error;
    core::Instantiate(*asset);
    ASSERT_NE(LayerCtrl::instance, nullptr);
    EXPECT_EQ(LayerCtrl::instance->TankLayer, 8);
    EXPECT_EQ(LayerCtrl::instance->SceneLayer, 10);
    EXPECT_EQ(LayerCtrl::instance->IgnoreRaycastLayer, 2);
    // The table has no such name, which gives -1.
    EXPECT_EQ(LayerCtrl::instance->ZombieLayer, -1);
    EXPECT_EQ(LayerCtrl::instance->TankMask, 256);
    EXPECT_EQ(LayerCtrl::instance->SceneMask, 1024);
}

TEST_F(LayerCtrlTest, InitMakesOneOnlyWhenAbsent) {
    LayerCtrl::init();
    // The second call must find the object made by the first.
    LayerCtrl::init();
    EXPECT_EQ(core::FindObjectsOfType<LayerCtrl>().size(), 1u);
    EXPECT_EQ(LayerCtrl::instance->gameObject()->name(), "LayerCtrl");
}

}  // namespace
