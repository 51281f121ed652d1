// Test engine fixture.
#include "support/EngineFixture.h"

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace testing_support {

// Gives a test its own asset root and error capture before the engine starts, so lines reported
// during start-up are kept too, and undoes these global settings afterwards.
EngineTest::EngineTest() {
    core::SetAssetRoots({assets.path()});
    core::ErrorChannel::SetSink([this](std::string_view line) { errors_.emplace_back(line); });
    engine = std::make_unique<core::Engine>();
}

EngineTest::~EngineTest() {
    // Goes first, while the sink, which points into this fixture, can still store lines reported
    // during shutdown.
    engine.reset();
    core::ErrorChannel::ResetSink();
    core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
    core::Layers::SetNames({});  // the next test reads its own layer table
}

void EngineTest::Frames(int n) {
    for (int i = 0; i < n; ++i) engine->RunFrame(1.0f / 30.0f);
}

bool EngineTest::ErrorContains(const std::string& fragment) const {
    for (const auto& e : errors_)
        if (e.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace testing_support
