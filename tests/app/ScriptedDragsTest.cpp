// Scripted drags hold the mouse from their first frame, walk it along the line, let go after
// the last frame; malformed values are refused.
#include <gtest/gtest.h>

#include <vector>

#include "app/ScriptedDrags.h"
#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace {

// Plays a drag script into the input and samples the mouse after each frame, then checks the
// parser on its own. The fixture attaches the static input to the engine and resets it afterwards;
// a script must be attached before the frames it names are stepped.
class ScriptedDragsTest : public testing_support::EngineTest {
protected:
    ScriptedDragsTest() { input::Input::Attach(*engine); }
    ~ScriptedDragsTest() override { input::Input::Reset(); }
};

TEST_F(ScriptedDragsTest, ThePointerIsHeldAlongTheLineAndLetGoAfterTheLastFrame) {
    app::DragScript script({*app::ParseDrag("3-7:100,100:500,300")});
    script.Attach(*engine);
    struct Seen {
        std::int64_t frame;
        bool held, down, up;
        float x, y;
    };
    std::vector<Seen> seen;
    // One frame at a time, because the down and up flags are true for a single frame and a longer
    // step would miss them.
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        const core::Vector3 at = input::Input::mousePosition();
        seen.push_back({engine->frameCount(), input::Input::GetMouseButton(0), input::Input::GetMouseButtonDown(0),
                        input::Input::GetMouseButtonUp(0), at.x, at.y});
    }
    for (const Seen& s : seen) {
        SCOPED_TRACE(s.frame);
        EXPECT_EQ(s.held, s.frame >= 3 && s.frame <= 7);
        EXPECT_EQ(s.down, s.frame == 3);
        EXPECT_EQ(s.up, s.frame == 8);
        if (s.frame >= 3 && s.frame <= 7) {
            // Five frames make four steps, so x moves 400 / 4 = 100 and y 200 / 4 = 50 a frame;
            // frame 5 is at 300,200.
            EXPECT_FLOAT_EQ(s.x, 100.0f + 100.0f * static_cast<float>(s.frame - 3));
            EXPECT_FLOAT_EQ(s.y, 100.0f + 50.0f * static_cast<float>(s.frame - 3));
        }
    }
}

TEST(ScriptedDragParse, RefusesWhatIsNotTwoFramesAndTwoPoints) {
    // A drag needs two different frames in rising order, starting at 1 or later, so "3-3" and
    // "0-5" are refused.
    for (const char* bad : {"", "3-5", "3-5:1,2", "5-3:1,2:3,4", "3-3:1,2:3,4", "0-5:1,2:3,4", "3:1,2:3,4", "3-5:1,2:3",
                            "3-5:1;2:3,4", "3-5:1,2:3,4:5,6", "x-5:1,2:3,4"})
        EXPECT_FALSE(app::ParseDrag(bad)) << bad;
    const auto drag = app::ParseDrag("10-40:640.5,60:580,400");
    ASSERT_TRUE(drag);
    EXPECT_EQ(drag->from, 10);
    EXPECT_EQ(drag->to, 40);
    EXPECT_FLOAT_EQ(drag->start.x, 640.5f);
    EXPECT_FLOAT_EQ(drag->end.y, 400.0f);
}

}  // namespace
