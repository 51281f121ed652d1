// The kill-streak banner: the text and voice of each tip, one tip at a time for 2 s each with
// the newest first, and the match-over reset.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/SkillTip.h"
#include "game/frame/AudioController.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Text.h"

namespace {

// Puts the "skillTip" template on stage and checks which tip the banner shows, with what text, and
// when it goes. Tests Push tip numbers, step the engine with Frames and read the result through
// BannerShown, Line, shown and pending; the table test needs no banner, as it calls static
// lookups. A second is 30 frames, so a tip's 2 s are 60 frames, and the checks keep a few frames'
// distance from that edge.
class SkillTipTest : public battle_test::BattleTest {
protected:
    SkillTipTest() {
        auto asset = core::Resources::Load<core::TemplateAsset>("skillTip");
        EXPECT_TRUE(asset);
        if (asset) core::Instantiate(*asset);
        tip = SkillTip::Instance.Get();
        EXPECT_NE(tip, nullptr);
    }
    [[nodiscard]] bool BannerShown() const { return tip->ani && tip->ani->activeSelf(); }
    [[nodiscard]] std::string Line() const { return tip->tipTxt ? tip->tipTxt->GetText() : "<no text>"; }

    SkillTip* tip = nullptr;
};

TEST(SkillTipTable, EachTipNumbersTextAndVoice) {
    struct Case {
        int tip;
        const char* text;
        std::optional<AudioName> sound;
    };
    // In the rows from 1 to 8 the text ID is 158 plus the tip: 7 gives 165. 0 and -2 get the same
    // answer as 8, while -1 has its own text and no voice, hence the optional.
    const Case cases[] = {
        {1, "159", AudioName::kill1},  {2, "160", AudioName::kill2}, {7, "165", AudioName::kill7},
        {8, "166", AudioName::kill8},  {0, "166", AudioName::kill8}, {-1, "127", std::nullopt},
        {-2, "166", AudioName::kill8},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SkillTip::TextIdFor(c.tip), c.text) << c.tip;
        EXPECT_EQ(SkillTip::SoundFor(c.tip), c.sound) << c.tip;
    }
}

TEST_F(SkillTipTest, ATipShowsItsTextForTwoSecondsThenTheBannerHides) {
    EXPECT_FALSE(BannerShown());
    tip->Push(2);
    Frames(1);
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(Line(), MainMenuUICtrl::getContentTxt("160"));
    Frames(55);
    EXPECT_TRUE(BannerShown());
    Frames(10);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(tip->shown(), std::nullopt);
}

TEST_F(SkillTipTest, TheBrokenStreakTextNamesNobody) {
    tip->Push(-1);
    Frames(1);
    const std::string text = Line();
    EXPECT_EQ(text.find("{0}"), std::string::npos) << text;
    std::string expected = MainMenuUICtrl::getContentTxt("127");
    // The three characters erased are "{0}" itself. If text 127 had no placeholder, find would
    // give npos and erase would throw.
    expected.erase(expected.find("{0}"), 3);
    EXPECT_EQ(text, expected);
    for (const char* voice : {"kill1", "kill8"})
        EXPECT_FALSE(AudioController::Instance().AudioDictionary.contains(voice)) << "no voice for a broken streak";
}

// A newer tip takes over at once and keeps its own full 2 s: the older tip's time does not
// hide it.
TEST_F(SkillTipTest, ANewerTipReplacesTheShownOneAndKeepsItsFullTime) {
    tip->Push(1);
    Frames(30);
    tip->Push(2);
    Frames(1);
    EXPECT_EQ(tip->shown(), 2);
    // That makes 76 frames since the first tip but 46 since the second, which has 14 left.
    Frames(45);  // past the first tip's 2 s
    EXPECT_TRUE(BannerShown());
    EXPECT_EQ(tip->shown(), 2);
    Frames(20);
    EXPECT_FALSE(BannerShown());
}

TEST_F(SkillTipTest, TipsPushedTogetherShowOneAtATimeNewestFirst) {
    tip->Push(1);
    tip->Push(-1);
    Frames(1);
    EXPECT_EQ(tip->shown(), -1);
    EXPECT_EQ(tip->pending(), 1u);
    // At 66 frames the newest tip's 60 are over and the waiting one has taken its place with a
    // full 2 s of its own.
    Frames(65);
    EXPECT_EQ(tip->shown(), 1);
    EXPECT_EQ(Line(), MainMenuUICtrl::getContentTxt("159"));
    Frames(65);
    EXPECT_FALSE(BannerShown());
}

TEST_F(SkillTipTest, AMatchOverDropsWhatIsPendingAndHidesTheBanner) {
    tip->Push(3);
    tip->Push(4);
    Frames(1);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_FALSE(BannerShown());
    EXPECT_EQ(tip->pending(), 0u);
    // Longer than one tip's 60 frames, so a dropped tip that still came up later would be noticed.
    Frames(70);
    EXPECT_FALSE(BannerShown());
}

TEST_F(SkillTipTest, TheBannerLeavesWithItsObject) {
    core::DestroyImmediate(tip->gameObject());
    EXPECT_FALSE(SkillTip::Instance);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);  // no listener left behind
}

}  // namespace
