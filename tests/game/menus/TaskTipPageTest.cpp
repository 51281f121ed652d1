// The task tip: made from the shipped template, shows the kind's text and
// picture, pops up above the other pages and closes itself after two seconds.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankGameData.h"
#include "game/data/TaskMgr.h"
#include "game/menus/TaskTipPage.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/save/Storage.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Fills only the id and the English text, which is enough because the fixture sets the language to
// English.
TextConfig Row(const std::string& id, const std::string& english) {
    TextConfig row{};
    row.ID = id;
    row.English = english;
    return row;
}

using Data = std::map<std::string, int>;

class TaskTipPageTest : public testing_support::EngineTest {
protected:
    TaskTipPageTest() {
        // Two roots are needed: the temporary one holds the scene written below, the other the
        // real template under test.
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR});  // the shipped template
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        // Saves go to a temporary folder, so a test neither reads nor changes a player's data.
        save::SetDataFolder(dataDir.path());
        auto data = std::make_shared<TankGameData>();
        data->_TextConfig = {Row("255", "Destroy tanks"), Row("258", "Upgrade tanks"), Row("263", "Destroy Raiders")};
        MyInfoData::SetGameData(data);
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
        // Pages and tasks live in statics, so anything left by an earlier test is dropped before
        // the scene loads.
        TTUIPage::ResetForTests();
        TaskMgr::ResetForTests();
        assets.Write("scenes/0.json",
                     R"({"name":"s","objects":[{"name":"Canvas","rect":{},"components":[{"type":"Canvas"}]}]})");
        engine->LoadScene(0);
    }
    // The body runs before the members are destroyed, so the save system leaves the temporary
    // folder before that folder is removed.
    ~TaskTipPageTest() override {
        TTUIPage::ResetForTests();
        TaskMgr::ResetForTests();
        MyInfoData::Reset();
        GlobalPersistanceData::ResetForTests();
        save::ResetDataFolder();
    }

    static TaskTipPage* Show(int id, int level) {
        TTUIPage::ShowPage<TaskTipPage>(Data{{"id", id}, {"level", level}});
        return TTUIPage::GetPage<TaskTipPage>();
    }
    // Follows the reference without a check; the first test asserts that the text and the picture
    // are both bound.
    static std::string Text(TaskTipPage* page) { return page->tipText.Get()->GetText(); }
    static std::string Picture(TaskTipPage* page) { return page->tipImg.Get()->sprite; }

    testing_support::TempDir dataDir;
};

TEST_F(TaskTipPageTest, ShowsAsAPopUpOutsideTheBackStackWithTheKindsTextAndPicture) {
    TaskTipPage* page = Show(0, 2);
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(page->tipText && page->tipImg);
    EXPECT_TRUE(page->isActive());
    EXPECT_EQ(page->transform->parent()->gameObject()->name(), "PopupRoot");
    // No list and an empty list both mean that the tip stayed out of the back history.
    EXPECT_TRUE(TTUIPage::currentPageNodes() == nullptr || TTUIPage::currentPageNodes()->empty());
    EXPECT_EQ(Text(page), "Destroy tanks");
    EXPECT_EQ(Picture(page), "UI/task/击杀坦克总数");
    // The streamed front() is evaluated only when the assertion fails, so it never meets an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

struct KindCase {
    const char* name;
    int id;
    const char* tankModle;
    const char* text;     ///< after a first show of kind 4
    const char* picture;  ///< after a first show of kind 4
};

class TaskTipKindTest : public TaskTipPageTest, public ::testing::WithParamInterface<KindCase> {};

// Kind 4 is shown first so that leftovers can be seen. Kind 9 keeps both its text and its picture,
// while kind 2 with an empty model keeps "Upgrade tanks" but changes the picture.
TEST_P(TaskTipKindTest, TheSecondShowTakesItsOwnKind) {
    // Set before the tips are shown, because kind 2 picks its text by this model: "tank2" gives
    // "Destroy Raiders".
    TaskMgr::Instance().tankModle = GetParam().tankModle;
    Show(4, 1);
    TaskTipPage* page = Show(GetParam().id, 1);
    EXPECT_EQ(Text(page), GetParam().text);
    EXPECT_EQ(Picture(page), GetParam().picture);
}

// The last argument names each case after its row. Test names must be unique and alphanumeric, so
// a new row needs such a name too.
INSTANTIATE_TEST_SUITE_P(
    Kinds, TaskTipKindTest,
    ::testing::Values(KindCase{"Kills", 0, "tank2", "Destroy tanks", "UI/task/击杀坦克总数"},
                      KindCase{"TargetModel", 2, "tank2", "Destroy Raiders", "UI/task/使用不同的皮肤游戏"},
                      // An unknown model keeps the text but still sets the picture.
                      KindCase{"UnknownModel", 2, "", "Upgrade tanks", "UI/task/使用不同的皮肤游戏"},
                      KindCase{"UnknownKind", 9, "tank2", "Upgrade tanks", "UI/task/升级xx次"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskTipPageTest, ClosesItselfAfterTwoSecondsOfGameTime) {
    TaskTipPage* page = Show(3, 1);
    // The two seconds end between frame 45 and frame 65, so the tip is checked once on each side.
    Frames(45);
    EXPECT_TRUE(page->isActive());
    Frames(20);
    EXPECT_FALSE(page->isActive());
    // Closing also drops the data the tip was shown with.
    EXPECT_FALSE(page->_data().has_value());
}

TEST_F(TaskTipPageTest, ASecondTipWithinTwoSecondsIsClosedByTheFirstTipsClose) {
    TaskTipPage* page = Show(0, 1);
    Frames(30);
    // The second show does not restart the countdown. The tip closes 65 frames after the first
    // show, though only 35 after this one.
    Show(4, 2);
    EXPECT_EQ(Text(page), "Upgrade tanks");
    Frames(35);  // the first close is due
    EXPECT_FALSE(page->isActive());
    Show(0, 3);  // and a later tip shows again
    EXPECT_TRUE(page->isActive());
}

}  // namespace
