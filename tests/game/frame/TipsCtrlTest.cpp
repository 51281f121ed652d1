// The tip box: made once from its template and kept across loads, tips queued
// and shown one after another with their stepped fade, and its own text lookup.
#include <gtest/gtest.h>

#include <string>

#include "game/frame/PopupFixture.h"
#include "game/frame/TipsCtrl.h"
#include "platform/ui/Text.h"

namespace {

using popup_test::PopupTest;

class TipsCtrlTest : public PopupTest {
protected:
    TipsCtrlTest() {
        auto tables = profile_test::SmallTables();
        // ID, then the fifteen language columns in order.
        tables._TextConfig = profile_test::Rows<TextConfig>(
            {{"1", "一", "", "one", "", "", "", "", "", "", "", "", "", "", "một", "bir"},
             {"2", "二", "", "two"},
             {"3", "三", "", "three"},
             {"4", "四", "", "four"}});
        UseTables(tables);
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
    }
    static TipsCtrl& Box() { return *TipsCtrl::instance(); }
    static std::string Shown() { return Box().tipsText->GetText(); }
    static float Alpha() { return Box()._CanvasGroup->alpha; }
    // Frames run until `done` holds, at most `limit`.
    template <typename F>
    int FramesUntil(F done, int limit) {
        int n = 0;
        while (!done() && n < limit) {
            Frames(1);
            ++n;
        }
        return n;
    }
    int FramesUntilShown(const std::string& text, int limit) {
        return FramesUntil([&] { return Shown() == text; }, limit);
    }
};

TEST_F(TipsCtrlTest, TheBoxIsMadeOnceFromItsTemplateAndOutlivesTheScene) {
    TipsCtrl* box = TipsCtrl::instance();
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(box->tipsText);
    ASSERT_TRUE(box->_CanvasGroup);
    EXPECT_FLOAT_EQ(box->fadeOutTime, 1.0f);
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    box->setTips("1");
    engine->LoadScene(5);
    EXPECT_EQ(TipsCtrl::instance(), box);
    EXPECT_EQ(Shown(), "one");
    EXPECT_FALSE(box->gameObject()->GetComponent<ui::CanvasGroup>()->blocksRaycasts);
}

TEST_F(TipsCtrlTest, WithoutItsTemplateABoxThatShowsNothingStandsIn) {
    core::SetAssetRoots({assets.path()});
    TipsCtrl* box = TipsCtrl::instance();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(ErrorContains("Tips"));
    box->setTips("1");
    box->setTips("2");
    Seconds(4.0f);
    EXPECT_EQ(box->list.size(), 1u);
}

TEST_F(TipsCtrlTest, QueuedTipsFollowOneAnotherEachForTwoSecondsAndItsFade) {
    TipsCtrl& box = Box();
    box.setTips("1");
    box.setTips("2");
    box.setTips("3");
    EXPECT_EQ(Shown(), "one");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    Seconds(2.0f);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    // The fade goes down every second frame by two frames' time.
    Frames(1);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
    Frames(1);
    EXPECT_NEAR(Alpha(), 1.0f - 2.0f / 30.0f, 1e-4f);
    Frames(1);
    EXPECT_NEAR(Alpha(), 1.0f - 2.0f / 30.0f, 1e-4f);
    // A fourth during the first one's fade goes behind the others.
    box.setTips("4");
    EXPECT_EQ(Shown(), "one");
    // The fade lasts about a second (float steps may leave one more step), then one frame more.
    Frames(26);
    EXPECT_EQ(Shown(), "one");
    int frames = FramesUntilShown("two", 10);
    EXPECT_GE(frames, 2);
    EXPECT_LE(frames, 4);
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);

    for (const char* next : {"three", "four"}) {
        SCOPED_TRACE(next);
        frames = FramesUntilShown(next, 200);
        EXPECT_GE(frames, 60 + 30 + 1);
        EXPECT_LE(frames, 60 + 32 + 1);
    }
    FramesUntil([&] { return box.list.empty(); }, 200);
    EXPECT_TRUE(box.list.empty());
    EXPECT_NEAR(Alpha(), 0.0f, 1e-4f);

    // Once the queue is empty the next tip shows at once.
    box.setTips("2");
    EXPECT_EQ(Shown(), "two");
    EXPECT_FLOAT_EQ(Alpha(), 1.0f);
}

TEST_F(TipsCtrlTest, AZeroFadeTimeEndsTheTipWithoutDividingByIt) {
    TipsCtrl& box = Box();
    box.fadeOutTime = 0;
    box.setTips("1");
    box.setTips("2");
    Seconds(2.0f);
    Frames(2);
    EXPECT_EQ(Shown(), "two");
}

struct TextCase {
    Language language;
    const char* id;
    const char* expected;
};

class TipsTextTest : public TipsCtrlTest, public testing::WithParamInterface<TextCase> {};

TEST_P(TipsTextTest, ReadsThePlayersColumn) {
    GlobalPersistanceData::SetCurrentLanguage(GetParam().language);
    logErrors.clear();
    EXPECT_EQ(TipsCtrl::getContentTxt(GetParam().id), GetParam().expected);
    EXPECT_TRUE(logErrors.empty());
}

INSTANTIATE_TEST_SUITE_P(Languages, TipsTextTest,
                         testing::Values(TextCase{Language::CNSimple, "1", "一"},
                                         TextCase{Language::English, "1", "one"},
                                         TextCase{Language::Vietnames, "1", "một"},
                                         TextCase{Language::Turkish, "1", "bir"}, TextCase{Language::English, "01", ""},
                                         TextCase{Language::English, "99", ""}));

}  // namespace
