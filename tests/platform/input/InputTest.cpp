// Key and pointer edge states across frames.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/input/Input.h"
#include "support/EngineFixture.h"

namespace {

using input::Input;
using input::KeyCode;
using input::TouchPhase;

// Tests how queued key, mouse and SDL events turn into the input state of a frame. The usual path
// is to queue events, run a frame with Frames, then read the down, held, up and touch values,
// because an edge is expected to last a single frame. Input is static and shared between tests, so
// the fixture resets it before and after each one and attaches it to its own engine. Key name
// lookup is checked last, without an engine.
class InputTest : public testing_support::EngineTest {
protected:
    InputTest() {
        Input::Reset();
        Input::Attach(*engine);
    }
    ~InputTest() override { Input::Reset(); }

    struct Edge {
        bool down, held, up;
        bool operator==(const Edge&) const = default;
    };
    // Filled in the order of Edge, so {true, true, false} reads as pressed this frame, held, not
    // released.
    static Edge KeyState(KeyCode k) { return {Input::GetKeyDown(k), Input::GetKey(k), Input::GetKeyUp(k)}; }
};

TEST_F(InputTest, KeyEdgesAcrossFrames) {
    struct Step {
        std::vector<std::pair<KeyCode, bool>> events;  ///< queued before the frame
        Edge expect;
    };
    // Each row starts from the state the rows before it left, so their order matters: the release
    // in step 3 gives an up edge only because W is still held from step 0.
    const Step steps[] = {
        {{{KeyCode::W, true}}, {true, true, false}},
        {{}, {false, true, false}},
        {{{KeyCode::W, true}}, {false, true, false}},  // a repeated press while held adds nothing
        {{{KeyCode::W, false}}, {false, false, true}},
        {{}, {false, false, false}},
        // Pressed and released between two frames: down this frame, up the next.
        {{{KeyCode::W, true}, {KeyCode::W, false}}, {true, true, false}},
        {{}, {false, false, true}},
        {{}, {false, false, false}},
    };
    int n = 0;
    for (const Step& s : steps) {
        for (auto [k, down] : s.events) Input::QueueKey(k, down);
        Frames(1);
        EXPECT_EQ(KeyState(KeyCode::W), s.expect) << "step " << n;
        ++n;
    }
    EXPECT_EQ(KeyState(KeyCode::Space), (Edge{false, false, false}));
}

TEST_F(InputTest, OtherKeysAreIndependentAndKeepOrder) {
    Input::QueueKey(KeyCode::Space, true);
    Input::QueueKey(KeyCode::Space, false);
    Input::QueueKey(KeyCode::J, true);  // after the deferred release: waits with it
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
    EXPECT_FALSE(Input::GetKey(KeyCode::J));
    Frames(1);
    EXPECT_TRUE(Input::GetKeyUp(KeyCode::Space));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::J));
    EXPECT_TRUE(Input::anyKey());
}

TEST_F(InputTest, MouseIsTouchZeroWithPhasesAndDeltas) {
    Input::QueueMouseButton(0, true, {100, 200});
    Frames(1);
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    Input::QueueMouseMove({110, 195});
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
    // From {100, 200} to {110, 195} is +10 and -5.
    EXPECT_EQ(Input::GetTouch(0).deltaPosition, core::Vector2(10, -5));
    // With no new move event the touch stays alive but turns Stationary.
    Frames(1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);
    Input::QueueMouseButton(0, false, {110, 195});
    Frames(1);
    // The touch is still listed in the frame of its release, so that a reader can see Ended; the
    // next frame drops it.
    ASSERT_EQ(Input::touchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    // Hovering moves the mouse without a touch.
    Input::QueueMouseMove({5, 6});
    Frames(1);
    EXPECT_EQ(Input::touchCount(), 0);
    EXPECT_EQ(Input::mousePosition(), core::Vector3(5, 6, 0));
}

TEST_F(InputTest, SdlEventsBecomeLogicalInput) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.keysym.sym = SDLK_d;
    Input::QueueSdlEvent(e, 1280, 720);
    e.key.repeat = 1;
    Input::QueueSdlEvent(e, 1280, 720);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 40;
    click.button.y = 20;  // SDL counts from the top
    Input::QueueSdlEvent(click, 1280, 720);
    SDL_Event finger{};
    finger.type = SDL_FINGERDOWN;
    finger.tfinger.fingerId = 987654321;
    finger.tfinger.x = 0.5f;
    finger.tfinger.y = 0.25f;
    Input::QueueSdlEvent(finger, 1280, 720);
    Frames(1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::D));
    ASSERT_EQ(Input::touchCount(), 2);
    // The y axis is flipped against the window height: 720 - 20 = 700.
    EXPECT_EQ(Input::GetTouch(0).position, core::Vector2(40, 700));
    // The large SDL finger id becomes the small id 1, next to the mouse, which is 0.
    EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
    // SDL gives finger positions as fractions of the window: 0.5 * 1280 = 640, and 720 - 0.25 *
    // 720 = 540.
    EXPECT_EQ(Input::GetTouch(1).position, core::Vector2(640, 540));
    finger.type = SDL_FINGERUP;
    Input::QueueSdlEvent(finger, 1280, 720);
    Frames(1);
    // Index 1 still means the finger, because the mouse button was not released and keeps index 0.
    EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
}

TEST(KeyNamesTest, NamesRoundTheGameKeys) {
    EXPECT_EQ(input::KeyFromName("W"), KeyCode::W);
    EXPECT_EQ(input::KeyFromName("Space"), KeyCode::Space);
    EXPECT_EQ(input::KeyFromName("Escape"), KeyCode::Escape);
    EXPECT_EQ(input::KeyFromName("Alpha1"), KeyCode::Alpha1);
    // Names are matched with their case, and an unknown one gives None instead of an error.
    EXPECT_EQ(input::KeyFromName("w"), KeyCode::None);
    EXPECT_FALSE(Input::GetKey(KeyCode::None));
    EXPECT_FALSE(Input::GetKey(static_cast<KeyCode>(9999)));
}

}  // namespace
