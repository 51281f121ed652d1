// Scripted keys for headless runs: --press FRAME[-FRAME]:KEY holds a key from the first frame
// to the last (one frame when only one is given), as --click presses a button.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/input/Input.h"

namespace app {

struct ScriptedPress {
    std::int64_t from = 0;  ///< the engine frame whose input has the key go down
    std::int64_t to = 0;    ///< the last frame it is held; it goes up in the next
    input::KeyCode key = input::KeyCode::None;
};

// "FRAME[-FRAME]:KEY" with FRAME >= 1, the second not before the first, and a key the input
// module knows by name ("W", "Space"); nothing otherwise.
[[nodiscard]] std::optional<ScriptedPress> ParsePress(const std::string& text);

// Registers --press (repeatable) into `slot`; a malformed value is a command-line error.
void RegisterPressFlag(core::FlagRegistry& registry, std::vector<ScriptedPress>* slot);

class PressScript {
public:
    explicit PressScript(std::vector<ScriptedPress> presses) : presses_(std::move(presses)) {}
    ~PressScript();
    PressScript(const PressScript&) = delete;
    PressScript& operator=(const PressScript&) = delete;
    void Attach(core::Engine& engine);

private:
    void Run(std::int64_t frame);
    std::vector<ScriptedPress> presses_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
};

}  // namespace app
