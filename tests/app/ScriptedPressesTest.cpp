// Scripted presses hold their key over their frames, and malformed values are refused.
#include <gtest/gtest.h>

#include "app/ScriptedPresses.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace {

// Plays key presses from parsed text into the input and records the frames in which each key reads
// as held, then checks the parser on its own. As the input is static, the fixture attaches it
// before a test and resets it after.
class ScriptedPressesTest : public testing_support::EngineTest {
protected:
    ScriptedPressesTest() { input::Input::Attach(*engine); }
    ~ScriptedPressesTest() override { input::Input::Reset(); }
};

TEST_F(ScriptedPressesTest, AKeyIsHeldFromTheFirstFrameToTheLast) {
    // A lone frame number holds the key for just that frame, so Space is down in 7 only.
    app::PressScript script({*app::ParsePress("3-5:W"), *app::ParsePress("7:Space")});
    script.Attach(*engine);
    std::vector<std::int64_t> heldW, heldSpace;
    for (int i = 0; i < 10; ++i) {
        Frames(1);
        if (input::Input::GetKey(input::KeyCode::W)) heldW.push_back(engine->frameCount());
        if (input::Input::GetKey(input::KeyCode::Space)) heldSpace.push_back(engine->frameCount());
    }
    EXPECT_EQ(heldW, (std::vector<std::int64_t>{3, 4, 5}));
    EXPECT_EQ(heldSpace, (std::vector<std::int64_t>{7}));
}

TEST(ScriptedPressParse, RefusesWhatIsNotFramesAndAKnownKey) {
    // Unlike a click, a press cannot begin at frame 0, and an unknown key name refuses the whole
    // value.
    for (const char* bad : {"", "3", ":W", "0:W", "5-3:W", "3-:W", "x:W", "3:NoSuchKey", "3-4-5:W"})
        EXPECT_FALSE(app::ParsePress(bad)) << bad;
    const auto press = app::ParsePress("12-40:D");
    ASSERT_TRUE(press);
    EXPECT_EQ(press->from, 12);
    EXPECT_EQ(press->to, 40);
    EXPECT_EQ(press->key, input::KeyCode::D);
}

}  // namespace
