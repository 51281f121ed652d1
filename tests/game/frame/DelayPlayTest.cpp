// The delayed show: hidden on enable, shown after the delay, and a show left
// over from an earlier enable does not come early.
#include <gtest/gtest.h>

#include "game/frame/DelayPlay.h"
#include "game/frame/PopupFixture.h"

namespace {

using popup_test::PopupTest;

class DelayPlayTest : public PopupTest {
protected:
    DelayPlayTest() {
        parent = core::GameObject::Create("panel");
        parent->SetActive(false);
        child = core::GameObject::Create("later", parent->transform());
        delay = parent->AddComponent<DelayPlay>();
        delay->delayObj = child->transform();
    }
    core::GameObject* parent = nullptr;
    core::GameObject* child = nullptr;
    DelayPlay* delay = nullptr;
};

TEST_F(DelayPlayTest, ShowsTheObjectTheDelayAfterTheParentIsShown) {
    parent->SetActive(true);
    EXPECT_FALSE(child->activeSelf());
    Frames(25);  // 0.833 s
    EXPECT_FALSE(child->activeSelf());
    Frames(1);  // 0.867 s
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(false);
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(DelayPlayTest, HiddenAndShownAgainItWaitsTheWholeDelayFromTheNewShow) {
    parent->SetActive(true);
    Seconds(0.5f);
    parent->SetActive(false);
    Seconds(0.2f);
    parent->SetActive(true);
    Seconds(0.5f);  // the first show would have come by now
    EXPECT_FALSE(child->activeSelf());
    Seconds(0.4f);
    EXPECT_TRUE(child->activeSelf());
}

TEST_F(DelayPlayTest, ADelaySetInTheSceneIsUsed) {
    delay->delayTime = 0.1f;
    parent->SetActive(true);
    Frames(4);
    EXPECT_TRUE(child->activeSelf());
}

}  // namespace
