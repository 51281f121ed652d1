// Scripted clicks for headless runs: --click FRAME:PATH presses and releases the
// mouse at the centre of a user-interface object, so a run can walk the screens
// the way a person would, through the event system's own hit test; --click FRAME:X,Y
// clicks a point of the logical screen (the battlefield, for tap aim). FROM-TO:PATH
// holds the press from one frame to the other (a charged shot, a held button).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"

namespace app {

struct ScriptedClick {
    std::int64_t frame = 0;  ///< the engine frame whose input carries the press
    std::string path;        ///< an active object by name or slash path ("Canvas/Panel/主界面/modes/Endless")
    std::int64_t to = 0;     ///< the last frame the press is held, when after `frame`; it lifts in the next
    bool operator==(const ScriptedClick&) const = default;
};

// "FRAME[-FRAME]:PATH" with frames from 0, the second not before the first, and a PATH; nothing otherwise.
[[nodiscard]] std::optional<ScriptedClick> ParseClick(const std::string& text);

// Registers --click (repeatable) into `slot`; a malformed value is a command-line error.
void RegisterClickFlag(core::FlagRegistry& registry, std::vector<ScriptedClick>* slot);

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
    struct Held {
        std::int64_t release = 0;  ///< the frame whose input lifts it
        core::Vector2 at;
    };
    std::vector<ScriptedClick> clicks_;
    std::vector<Held> held_;
    ClickAlias alias_;
    int failed_ = 0;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
};

}  // namespace app
