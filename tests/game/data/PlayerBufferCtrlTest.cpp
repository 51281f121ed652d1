// Buffer cards: which use a payout spends, the one event per add, and what
// reaches the save file when.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

#include "ProfileFixture.h"
#include "game/data/PlayerBufferCtrl.h"

namespace {

using profile_test::ProfileTest;
using Uses = std::map<int, int>;

// Adds the card controller to the profile fixture and records the kind of each update event in
// order. The base constructor has already set the data folder and tables, so Init here works on
// this test's own save file.
class PlayerBufferCtrlTest : public ProfileTest {
protected:
    PlayerBufferCtrlTest() {
        PlayerBufferCtrl::ResetForTests();
        Cards().Init();
        GameEvent::eventUpdateBuffer.AddListener(this, [this](BufferType kind) { events.push_back(kind); });
    }
    // The listener is registered under this and writes to events, so it has to go before the
    // members are destroyed. The reset keeps the card counts from leaking into the next test.
    ~PlayerBufferCtrlTest() override {
        GameEvent::eventUpdateBuffer.RemoveListener(this);
        PlayerBufferCtrl::ResetForTests();
    }
    static PlayerBufferCtrl& Cards() { return PlayerBufferCtrl::Instance(); }
    // Lets the tests loop over the kinds although each kind has its own add method. A count may be
    // zero or negative.
    static void AddTo(BufferType kind, int times, int count) {
        switch (kind) {
            case BufferType::coin:
                Cards().AddCoinBufffer(times, count);
                break;
            case BufferType::exp:
                Cards().AddExpBuffer(times, count);
                break;
            case BufferType::gem:
                Cards().AddGemBufffer(times, count);
                break;
        }
    }
    static const Uses& MapOf(BufferType kind) {
        switch (kind) {
            case BufferType::exp:
                return Cards().expBuffer.Value();
            case BufferType::gem:
                return Cards().gemBuffer.Value();
            // Coin leaves the switch and shares the final return, which gives the function a value
            // on every path.
            case BufferType::coin:
                break;
        }
        return Cards().coinBuffer.Value();
    }

    std::vector<BufferType> events;
};

constexpr BufferType kKinds[] = {BufferType::coin, BufferType::exp, BufferType::gem};

}  // namespace

TEST_F(PlayerBufferCtrlTest, PayoutsSpendFiveTimesUsesFirstThenDoubleUses) {
    struct Case {
        const char* name;
        Uses held;
        std::vector<int> multipliers;  ///< of successive payouts
        // Spent entries are expected to stay in the map with a count of 0; they are not erased.
        Uses left;
    };
    // Worked case "both": five-times 2 and double 1 pay 5, 5, 2, and the fourth payout finds
    // nothing left and returns 1. That makes three events and leaves both entries at 0.
    const Case cases[] = {
        {"no cards", {}, {1, 1}, {}},
        {"double only", {{2, 2}}, {2, 2, 1}, {{2, 0}}},
        {"both", {{5, 2}, {2, 1}}, {5, 5, 2, 1}, {{5, 0}, {2, 0}}},
        {"a used-up five-times entry", {{5, 0}, {2, 1}}, {2, 1}, {{5, 0}, {2, 0}}},
        {"an unknown multiplier is never spent", {{3, 4}}, {1}, {{3, 4}}},
    };
    for (BufferType kind : kKinds) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.name);
            SCOPED_TRACE(static_cast<int>(kind));
            PlayerBufferCtrl::ResetForTests();
            Cards().Init();
            for (const auto& [times, count] : c.held) AddTo(kind, times, count);
            // Filling the held cards raised events too; dropping them leaves only those of the
            // payouts to compare.
            events.clear();
            std::vector<int> got;
            for (std::size_t i = 0; i < c.multipliers.size(); ++i) got.push_back(Cards().SpendBuffer(kind));
            EXPECT_EQ(got, c.multipliers);
            EXPECT_EQ(MapOf(kind), c.left);
            // One event per use spent, none for a payout without a card.
            const auto spent =
                static_cast<std::size_t>(std::count_if(got.begin(), got.end(), [](int m) { return m > 1; }));
            EXPECT_EQ(events, std::vector<BufferType>(spent, kind));
        }
    }
}

TEST_F(PlayerBufferCtrlTest, EveryAddRaisesOneEventOfItsKindAndTouchesOnlyItsKind) {
    for (BufferType kind : kKinds) {
        SCOPED_TRACE(static_cast<int>(kind));
        // Starting each kind from empty maps is what lets the check below demand that the other
        // two are still empty.
        PlayerBufferCtrl::ResetForTests();
        Cards().Init();
        events.clear();
        AddTo(kind, 2, 3);  // creates the entry with the count
        AddTo(kind, 2, 0);  // still an event
        AddTo(kind, 5, 1);
        AddTo(kind, 2, -1);  // spending goes through the same add
        EXPECT_EQ(events, std::vector<BufferType>(4, kind));
        // The double entry goes 3 + 0 - 1 = 2, so a negative add lowers the count in the same
        // entry, and the five-times entry is independent of it.
        EXPECT_EQ(MapOf(kind), (Uses{{2, 2}, {5, 1}}));
        for (BufferType other : kKinds) {
            if (other != kind) {
                EXPECT_TRUE(MapOf(other).empty());
            }
        }
    }
}

TEST_F(PlayerBufferCtrlTest, ChangesInPlaceLeaveTheObservablesSilent) {
    int reports = 0;
    // Coin cards are added and spent below without a second report. Code that needs to follow the
    // counts must therefore listen to eventUpdateBuffer, because a subscription does not see these
    // changes.
    auto subscription = Cards().coinBuffer.Subscribe([&](const Uses&) { ++reports; });
    EXPECT_EQ(reports, 1);  // the value on subscription
    Cards().AddCoinBufffer(2, 1);
    Cards().SpendBuffer(BufferType::coin);
    EXPECT_EQ(reports, 1);
    // The callback refers to the local reports, so the subscription ends before that variable goes
    // out of scope.
    subscription.Dispose();
}

TEST_F(PlayerBufferCtrlTest, CountsReachTheFileOnlyWhenSavedAndComeBackNextRun) {
    Cards().AddCoinBufffer(5, 2);
    Cards().AddGemBufffer(2, 1);
    for (const char* key : {"coinBuffer", "expBuffer", "gemBufferKey"}) EXPECT_FALSE(Values().Exists(key)) << key;

    Cards().Save();
    EXPECT_EQ(Values().Load<Uses>("coinBuffer", {}), (Uses{{5, 2}}));
    // The odd fallback {9, 9} tells a stored empty map from a missing key: had Save skipped the
    // unused kind, the load would return the fallback and the check would fail.
    EXPECT_EQ(Values().Load<Uses>("expBuffer", {{9, 9}}), Uses{});
    EXPECT_EQ(Values().Load<Uses>("gemBufferKey", {}), (Uses{{2, 1}}));

    Cards().AddCoinBufffer(5, -1);  // spent after the save: lost with the run
    Restart();
    // Restart forgets the profile classes and closes the save file but does not touch this
    // controller, so it is reset separately. Otherwise Init could not be shown to read the counts
    // from the file.
    PlayerBufferCtrl::ResetForTests();
    Cards().Init();
    EXPECT_EQ(Cards().coinBuffer.Value(), (Uses{{5, 2}}));
    EXPECT_TRUE(Cards().expBuffer.Value().empty());
    EXPECT_EQ(Cards().gemBuffer.Value(), (Uses{{2, 1}}));
}

TEST_F(PlayerBufferCtrlTest, ADamagedMapReadsAsEmptyAndTheOthersStillLoad) {
    // A plain string is stored where a map is expected, while the gem entry stays well formed, to
    // show that one bad value does not stop the loading of the rest.
    Values().Save("coinBuffer", std::string("not a map"));
    Values().Save("gemBufferKey", Uses{{5, 3}});
    std::vector<std::string> errors;
    // The sink writes into a local vector, so it is installed just around the load and taken out
    // again before the vector goes away.
    core::ErrorChannel::SetSink([&](std::string_view text) { errors.emplace_back(text); });
    PlayerBufferCtrl::ResetForTests();
    Cards().Init();
    core::ErrorChannel::ResetSink();
    EXPECT_TRUE(Cards().coinBuffer.Value().empty());
    EXPECT_EQ(Cards().gemBuffer.Value(), (Uses{{5, 3}}));
    EXPECT_FALSE(errors.empty());
}
