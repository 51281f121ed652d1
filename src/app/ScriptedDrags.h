// Scripted drags for headless runs: --drag FROM-TO:X1,Y1:X2,Y2 presses the mouse at the first
// point in frame FROM, moves the held pointer in a straight line to the second point over the
// frames up to TO, and lets go in the frame after, so card and tower drags can be scripted.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"

namespace app {

struct ScriptedDrag {
    std::int64_t from = 0;  ///< the engine frame whose input has the button go down at `start`
    std::int64_t to = 0;    ///< the frame the pointer reaches `end`; it goes up in the next
    core::Vector2 start;    ///< logical pixels, origin bottom-left
    core::Vector2 end;
};

// "FROM-TO:X1,Y1:X2,Y2" with 1 <= FROM < TO; nothing otherwise.
[[nodiscard]] std::optional<ScriptedDrag> ParseDrag(const std::string& text);
// Where the pointer of `drag` is in `frame` (FROM..TO): on the straight line, evenly stepped.
[[nodiscard]] core::Vector2 DragPointAt(const ScriptedDrag& drag, std::int64_t frame);

// Registers --drag (repeatable) into `slot`; a malformed value is a command-line error.
void RegisterDragFlag(core::FlagRegistry& registry, std::vector<ScriptedDrag>* slot);

class DragScript {
public:
    explicit DragScript(std::vector<ScriptedDrag> drags) : drags_(std::move(drags)) {}
    ~DragScript();
    DragScript(const DragScript&) = delete;
    DragScript& operator=(const DragScript&) = delete;
    void Attach(core::Engine& engine);

private:
    void Run(std::int64_t frame);
    std::vector<ScriptedDrag> drags_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
};

}  // namespace app
