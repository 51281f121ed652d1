// A battle engine with every type the debug scenes use, loading by name switched on, and
// the game's log lines captured.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/devtools/DevtoolScenes.h"
#include "game/devtools/DevtoolTypes.h"
#include "game/frame/AllTypes.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/render/DebugDraw.h"
#include "platform/ui/ImmediateGui.h"

namespace devtool_test {

class DevtoolTest : public battle_test::BattleTest {
protected:
    DevtoolTest() {
        RegisterAllTypes();
        RegisterDevtoolTypes();
        DevtoolScenes::SetEnabled(true);
        // Read before logging is switched on, so that the destructor can put the earlier setting
        // back.
        wasLogging_ = core::Logger::Enabled();
        core::Logger::SetEnabled(true);
        core::Logger::SetMinLevel(core::LogLevel::Debug);
        // The text is a view, so the line is copied into a string that can outlive the call. The
        // sink captures this fixture and must be removed before logs is destroyed.
        core::Logger::SetSink(
            [this](core::LogLevel level, std::string_view text) { logs.emplace_back(level, std::string(text)); });
        render::DebugDraw::Clear();
        ui::Gui::ResetForTests();
        input::Input::Reset();
        input::TextInput::Reset();
        input::Input::Attach(*engine);
    }
    ~DevtoolTest() override {
        input::Input::Reset();
        // Runs while logs still exists, as members are destroyed after this body; later log lines
        // no longer reach the fixture.
        core::Logger::ResetSink();
        core::Logger::SetEnabled(wasLogging_);
        DevtoolScenes::SetEnabled(false);
        render::DebugDraw::Clear();
    }

    // The captured lines of one level, in order.
    [[nodiscard]] std::vector<std::string> Lines(core::LogLevel level) const {
        std::vector<std::string> out;
        for (const auto& [l, text] : logs)
            if (l == level) out.push_back(text);
        return out;
    }
    // Needs the whole line to match, at whatever level it was logged; a part of a line is not
    // found.
    [[nodiscard]] bool Logged(const std::string& text) const {
        for (const auto& [l, t] : logs)
            if (t == text) return true;
        return false;
    }

    // Filled by the sink in the order of logging, across levels.
    std::vector<std::pair<core::LogLevel, std::string>> logs;

private:
    bool wasLogging_ = false;
};

}  // namespace devtool_test
