// The shipped menu screens on a live engine: every type registered, a set wall clock, the
// fresh profile loaded, and a phone that keeps the named events the screens send.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "support/EngineFixture.h"

class MenuScreenTest : public testing_support::EngineTest {
protected:
    // `videosLoaded`: the phone reports a rewarded video ready whenever asked.
    explicit MenuScreenTest(bool videosLoaded = false);
    ~MenuScreenTest() override;

    core::ManualWallClock clock;
    std::vector<std::string> events;  ///< "name key=value ..." per named event
};
