// The illustrated loading screen: ordered tips on the first showings, random ones
// after, and a tip's text spread over its layout's slots.
#include <gtest/gtest.h>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankGameData.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/LoadingUICtrl.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// One row of the slot table. An empty slots list doubles as the mark for a style that must be
// rejected, so a style that exists but yields no texts cannot be written as a row.
struct SlotCase {
    const char* style;
    const char* content;
    std::vector<std::string> slots;  ///< empty: the style shows nothing
};

// SlotTexts cuts the content at each underscore and keeps empty parts: "a__b" gives "a", "" and
// "b", so the third slot still gets its own text. Layout 1 has a single slot and takes the content
// uncut.
TEST(LoadingUICtrlSlots, ALayoutTakesAsManyPartsAsItHasSlots) {
    const SlotCase cases[] = {
        {"1", "a_b_c", {"a_b_c"}},          // whole
        {"2", "a_b_c_d", {"a", "b", "c"}},  // extra parts ignored
        {"3", "a_b", {"a", "b"}},           // missing parts leave slots as they are
        {"4", "a_b", {"a", "b"}},
        {"7", "a__b", {"a", "", "b"}},
        {"8", "a", {}},
        {"0", "a", {}},
        {"", "a", {}},
        {"12", "a", {}},
    };
    for (const SlotCase& c : cases) {
        const int k = LoadingUICtrl::StyleIndex(c.style);
        if (c.slots.empty()) {
            EXPECT_EQ(k, -1) << c.style;
            continue;
        }
        // A fatal check, because a negative index must not reach SlotTexts; it ends the whole
        // test, later rows included.
        ASSERT_GE(k, 0) << c.style;
        EXPECT_EQ(LoadingUICtrl::SlotTexts(k, c.content), c.slots) << c.style;
    }
}

class LoadingUICtrlTest : public testing_support::EngineTest {
protected:
    // Builds the tables and the screen by hand. The language must be English because the text rows
    // below fill only that column.
    LoadingUICtrlTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        RegisterLoadingTypes();
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        // Saved data goes under the fixture's own folder, away from real saves.
        save::SetDataFolder(assets.path() / "data");
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
        auto tables = std::make_shared<TankGameData>();
        auto text = [](std::string id, std::string en) {
            TextConfig row{};
            row.ID = std::move(id);
            row.English = std::move(en);
            return row;
        };
        tables->_TextConfig = {text("first", "one"), text("second", "left_right"), text("random", "any")};
        // num, sprite, content, style
        tables->_TipsByOrder = {{"1", "UI/coin", "first", "1"}, {"2", "UI/gem", "second", "4"}};
        // A single random row makes the random pick predictable.
        tables->_TipsByRandom = {{"UI/coin", "random", "1"}};
        MyInfoData::SetGameData(tables);
        core::GameObject* go = core::GameObject::Create("LoadingUI");
        screen = go->AddComponent<LoadingUICtrl>();
        screen->canvasGroup = go->AddComponent<ui::CanvasGroup>();
        // Style n sits at index n - 1 in both lists, so each layout must add one group and one
        // image in the same pass.
        for (int i = 0; i < LoadingUICtrl::kStyles; ++i) {
            core::GameObject* layout = core::GameObject::Create("style");
            screen->styleGroup.emplace_back(layout->AddComponent<ui::CanvasGroup>());
            screen->styleImage.emplace_back(layout->AddComponent<ui::Image>());
        }
        // Only styles 1 and 4 get text slots, since no tip row above uses another; a row with a
        // new style needs its slots added here.
        for (auto* slots : {&screen->style1_content, &screen->style4_content})
            for (int i = 0; i < 2; ++i) slots->emplace_back(core::GameObject::Create("slot")->AddComponent<ui::Text>());
    }
    // The profile, the tables and the resource cache outlive the fixture. Without these resets the
    // next test could start with a game count other than 0.
    ~LoadingUICtrlTest() override {
        engine->DestroyAllObjects();
        GlobalPersistanceData::ResetForTests();
        MyInfoData::Reset();
        core::Resources::ClearCache();
        save::ResetDataFolder();
    }
    // Gives the one-based numbers of the layouts whose alpha is exactly 1. Comparing the whole
    // list checks the shown layout and the hidden ones together.
    [[nodiscard]] std::vector<int> Opaque() const {
        std::vector<int> out;
        for (int i = 0; i < LoadingUICtrl::kStyles; ++i)
            if (screen->styleGroup[static_cast<std::size_t>(i)]->alpha == 1) out.push_back(i + 1);
        return out;
    }
    LoadingUICtrl* screen = nullptr;
};

// The three showings share one screen and one profile, so their order matters: count 0 picks the
// first row, 1 the second, and 2 is past the end.
TEST_F(LoadingUICtrlTest, ANewPlayerSeesTheOrderedTipsThenRandomOnes) {
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    ASSERT_EQ(profile.gameCount(), 0);
    screen->show(1);
    EXPECT_EQ(profile.gameCount(), 1);
    EXPECT_EQ(Opaque(), std::vector<int>{1});
    EXPECT_EQ(screen->style1_content[0]->GetText(), "one");
    EXPECT_EQ(screen->styleImage[0]->sprite, "UI/coin");

    screen->show(1);
    EXPECT_EQ(profile.gameCount(), 2);
    EXPECT_EQ(Opaque(), std::vector<int>{4});
    EXPECT_EQ(screen->style4_content[0]->GetText(), "left");
    EXPECT_EQ(screen->style4_content[1]->GetText(), "right");

    screen->show(1);  // past the ordered tips: a random one, and the count stays
    EXPECT_EQ(profile.gameCount(), 2);
    EXPECT_EQ(Opaque(), std::vector<int>{1});
    EXPECT_EQ(screen->style1_content[0]->GetText(), "any");
}

}  // namespace
