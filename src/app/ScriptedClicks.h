// Scripted clicks for headless runs: --click FRAME:PATH presses and releases the
// mouse at the centre of a user-interface object, so a run can walk the screens
// the way a person would, through the event system's own hit test; --click FRAME:X,Y
// clicks a point of the logical screen (the battlefield, for tap aim).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"

namespace app {

struct ScriptedClick {
    std::int64_t frame = 0;  ///< the engine frame whose input carries the click
    std::string path;        ///< an active object by name or slash path ("Canvas/Panel/主界面/modes/Endless")
};

// Registers --click (repeatable) into `slot`.
void RegisterClickFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot);

// A second name an object answers to in a click path, or empty. A panel is renamed after
// its class when it opens, yet people write the name of the template it was made from.
using ClickAlias = std::function<std::string(const core::GameObject&)>;

// The active object a click path names: a bare name anywhere, or a slash path from a
// root ("Canvas/Panel/主界面/modes/Endless"), where each step matches a child by its name
// or its alias. Null when nothing active is there.
[[nodiscard]] core::GameObject* FindClickTarget(std::string_view path, const ClickAlias& alias = {});

// Queues each click at its frame, ahead of the input phase. A path that names
// nothing clickable then is reported and skipped.
class ClickScript {
public:
    explicit ClickScript(std::vector<ScriptedClick> clicks, ClickAlias alias = {})
        : clicks_(std::move(clicks)), alias_(std::move(alias)) {}
    ~ClickScript();
    ClickScript(const ClickScript&) = delete;
    ClickScript& operator=(const ClickScript&) = delete;
    void Attach(core::Engine& engine);
    [[nodiscard]] int failed() const { return failed_; }

private:
    void Run(std::int64_t frame);
    std::vector<ScriptedClick> clicks_;
    ClickAlias alias_;
    int failed_ = 0;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
};

}  // namespace app
