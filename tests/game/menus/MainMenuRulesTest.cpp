// The main menu's rules worked out without the panel: the mode buttons' states by the
// shown tank and the kills, the cooldown texts, the gem card, the experience bar.
#include <gtest/gtest.h>

#include "game/menus/MainMenuUICtrl.h"

namespace {

using BT = ButtonType;
using Looks = MainMenuUICtrl::ButtonStates;

// One row of the table: the first four values after the name go into ComputeButtonStates, the rest
// is what must come out. Rows are filled by position, so a field added or moved here has to be
// added or moved in each row as well.
struct StateCase {
    const char* name;
    bool isOwn;
    int freeStatus;
    bool midUnlocked;
    int kills;
    BT limit, mid, hight;
    // Interactable and trial badge of free-for-all, wilderness, timed, third mode.
    std::array<bool, 4> interactable;
    std::array<bool, 4> badge;
    bool midOverlay;
    bool padlockReady;
    // lockIconVideo is compared when lockIcon is true; in the owned rows, which show no icon, its
    // false is just a filler.
    bool lockIcon, lockIconVideo;
};

class ModeButtonStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(ModeButtonStateTest, GivesEachButtonItsLookAndTap) {
    const StateCase& c = GetParam();
    // The last argument is the state the free-for-all button has before the call. With playGame
    // passed in, the rows without a trial expect playGame back as the limit type although the
    // button takes no tap.
    std::optional<Looks> s =
        MainMenuUICtrl::ComputeButtonStates(c.isOwn, c.freeStatus, c.midUnlocked, c.kills, BT::playGame);
    // An empty result has to end the test here, because the lines below dereference the optional.
    ASSERT_TRUE(s.has_value());
    EXPECT_EQ(s->limitType, c.limit);
    EXPECT_EQ(s->midType, c.mid);
    EXPECT_EQ(s->hightType, c.hight);  // the third mode taps by this one too
    // The index runs in the order of the arrays in StateCase, and it is streamed into the message
    // so that a failure names the button.
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(s->looks[i].interactable, c.interactable[i]) << i;
        EXPECT_EQ(s->looks[i].trialBadge, c.badge[i]) << i;
        // The usable look goes with a button that plays or offers a trial.
        if (i != MainMenuUICtrl::kMid) {
            // The kMid button is left out because its look is checked through the overlay and the
            // padlock below: at 100 kills it can be tapped while the overlay is still up.
            EXPECT_EQ(s->looks[i].usable, c.interactable[i]) << i;
        }
    }
    EXPECT_EQ(s->looks[MainMenuUICtrl::kMid].lockOverlay, c.midOverlay);
    EXPECT_EQ(s->looks[MainMenuUICtrl::kMid].padlockReady, c.padlockReady);
    // The kill text matters while the overlay is up, and it shows the raw count: 99 kills give
    // "99/100" and 5 give "5/100".
    if (c.midOverlay) EXPECT_EQ(s->midKillNum, std::to_string(c.kills) + "/100");
    EXPECT_EQ(s->lockIconShown, c.lockIcon);
    if (c.lockIcon) EXPECT_EQ(s->lockIconVideo, c.lockIconVideo);
}

constexpr std::array<bool, 4> kAll{true, true, true, true};
constexpr std::array<bool, 4> kNone{false, false, false, false};
// The false sits in the second place, the wilderness button, which waits for 100 kills while the
// other three stay open.
constexpr std::array<bool, 4> kAllButMid{true, false, true, true};

// The rows come in pairs around the limit of 100 kills: 99 leaves the mid button at none, 100
// turns it to Unlock with the padlock ready. That holds for an owned tank and for a trial (status
// 1). With status 0 even 100 kills unlock nothing, since the tank can't be played. The lambda
// makes each row's name part of the test's name, so names must be unique and hold just letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, ModeButtonStateTest,
    ::testing::Values(StateCase{"OwnedMidOpen", true, 0, true, 0, BT::playGame, BT::playGame, BT::playGame, kAll, kNone,
                                false, false, false, false},
                      StateCase{"OwnedMid99Kills", true, 0, false, 99, BT::playGame, BT::none, BT::playGame, kAllButMid,
                                kNone, true, false, false, false},
                      StateCase{"OwnedMid100Kills", true, 0, false, 100, BT::playGame, BT::Unlock, BT::playGame, kAll,
                                kNone, true, true, false, false},
                      StateCase{"TrialMidOpen", false, 1, true, 0, BT::free, BT::free, BT::free, kAll, kAll, false,
                                false, true, true},
                      StateCase{"TrialMid99Kills",
                                false,
                                1,
                                false,
                                99,
                                BT::free,
                                BT::none,
                                BT::free,
                                kAllButMid,
                                {true, false, true, true},
                                true,
                                false,
                                true,
                                true},
                      StateCase{"TrialMid100Kills",
                                false,
                                1,
                                false,
                                100,
                                BT::free,
                                BT::Unlock,
                                BT::free,
                                kAll,
                                {true, false, true, true},
                                true,
                                true,
                                true,
                                true},
                      // No trial: every arena button locks, free-for-all keeps its state but takes no tap.
                      StateCase{"Status0MidOpen", false, 0, true, 0, BT::playGame, BT::none, BT::none, kNone, kNone,
                                false, false, true, false},
                      StateCase{"Status0Mid100Kills", false, 0, false, 100, BT::playGame, BT::none, BT::none, kNone,
                                kNone, true, false, true, false},
                      StateCase{"Status2", false, 2, false, 5, BT::playGame, BT::none, BT::none, kNone, kNone, true,
                                false, true, false},
                      StateCase{"Status3", false, 3, true, 5, BT::playGame, BT::none, BT::none, kNone, kNone, false,
                                false, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// The table covers statuses 0 to 3, so 4 and -1 are the nearest values outside on both sides. They
// give no result at all instead of a default look, which leaves the caller nothing to apply.
TEST(ModeButtonStateTest, AnUnknownTrialStatusLeavesTheButtonsAsTheyAre) {
    EXPECT_FALSE(MainMenuUICtrl::ComputeButtonStates(false, 4, true, 0, BT::free).has_value());
    EXPECT_FALSE(MainMenuUICtrl::ComputeButtonStates(false, -1, true, 0, BT::free).has_value());
    // An owned tank ignores its trial status.
    EXPECT_TRUE(MainMenuUICtrl::ComputeButtonStates(true, 7, true, 0, BT::none).has_value());
}

// Neither part is padded with zeros: 65 seconds is one minute and five seconds and reads "1:5",
// not "1:05". A negative rest is shown as zero, so a late update can't print a minus sign.
TEST(CoolDownTest, TextsCountDownAsMinutesAndPlainSeconds) {
    struct Case {
        int seconds;
        const char* text;
    };
    for (Case c : {Case{300, "5:0"}, Case{299, "4:59"}, Case{65, "1:5"}, Case{60, "1:0"}, Case{1, "0:1"},
                   Case{0, "0:0"}, Case{-3, "0:0"}})
        EXPECT_EQ(MainMenuUICtrl::CoolDownText(c.seconds), c.text) << c.seconds;
}

// The arguments are the current time, the start and the length in seconds. The result is length
// minus elapsed time as a whole number, and 0 means the cooldown is over.
TEST(CoolDownTest, SecondsLeftAndAStartInTheFutureCountsAsOver) {
    // The start is a large number of seconds held in a double, so the half second added below
    // survives the addition.
    const double start = 1'700'000'000;
    EXPECT_EQ(MainMenuUICtrl::CoolDownLeft(start + 299, start, 300), 1);
    // 300 - 0.5 leaves 299.5, which is cut to 299 rather than rounded up to 300.
    EXPECT_EQ(MainMenuUICtrl::CoolDownLeft(start + 0.5, start, 300), 299);  // truncated
    // The exact end already counts as over; one second earlier, in the first check, 1 is still
    // left.
    EXPECT_EQ(MainMenuUICtrl::CoolDownLeft(start + 300, start, 300), 0);
    EXPECT_EQ(MainMenuUICtrl::CoolDownLeft(start + 5000, start, 300), 0);
    // The clock was set back past the start: over, not a cooldown longer than its length.
    EXPECT_EQ(MainMenuUICtrl::CoolDownLeft(start - 1, start, 300), 0);
    // With a plain subtraction a clock set back by one day would leave 300 + 86400 = 86700 seconds
    // to wait.
    EXPECT_EQ(MainMenuUICtrl::CoolDownLeft(start - 86400, start, 300), 0);
}

// The map goes from a card's multiplier to its uses left. The result is a factor, so having no
// usable card gives 1 and not 0.
TEST(GemCardTest, FiveBeforeTwoAndOnlyCardsWithUsesLeft) {
    EXPECT_EQ(MainMenuUICtrl::GemCardMultiplier({}), 1);
    EXPECT_EQ(MainMenuUICtrl::GemCardMultiplier({{5, 2}}), 5);
    EXPECT_EQ(MainMenuUICtrl::GemCardMultiplier({{5, 2}, {2, 3}}), 5);
    // A used-up five card stays in the map with 0 uses and must not hide the two card behind it.
    EXPECT_EQ(MainMenuUICtrl::GemCardMultiplier({{5, 0}, {2, 3}}), 2);
    EXPECT_EQ(MainMenuUICtrl::GemCardMultiplier({{5, 0}, {2, 0}}), 1);
    // Multipliers other than 5 and 2 are ignored, even with uses left.
    EXPECT_EQ(MainMenuUICtrl::GemCardMultiplier({{3, 4}}), 1);
}

// The arguments are the experience gained and the experience needed. A need of 0 must be caught
// before the division, and it gives an empty bar; the bar of HeadCtrl shows the same case as full.
TEST(ExpFillTest, EmptyWhenTheLevelNeedsNothing) {
    EXPECT_FLOAT_EQ(MainMenuUICtrl::ExpFill(30, 0), 0.0f);
    EXPECT_FLOAT_EQ(MainMenuUICtrl::ExpFill(0, 0), 0.0f);
    EXPECT_FLOAT_EQ(MainMenuUICtrl::ExpFill(25, 100), 0.25f);
    // 150 of 100 would be 1.5, so the fill is capped at 1.
    EXPECT_FLOAT_EQ(MainMenuUICtrl::ExpFill(150, 100), 1.0f);
}

}  // namespace
