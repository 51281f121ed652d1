#include "app/ScriptedClicks.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app {

void RegisterClickFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot) {
    registry.AddFrameFile("--click",
                          "click the middle of the user-interface object PATH (name or slash path) in frame FRAME "
                          "(repeatable)",
                          slot, "FRAME:PATH");
}

ClickScript::~ClickScript() {
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void ClickScript::Attach(core::Engine& engine) {
    if (clicks_.empty() || engine_) return;
    engine_ = &engine;
    // The messages phase comes just before input, so the click lands in this frame.
    handler_ = engine.AddPhaseHandler(core::Phase::Messages, "scripted clicks", [this] { Run(engine_->frameCount()); });
}

void ClickScript::Run(std::int64_t frame) {
    for (const ScriptedClick& click : clicks_) {
        if (click.frame != frame) continue;
        core::GameObject* go = core::GameObject::Find(click.path);
        auto* rect = go ? dynamic_cast<ui::RectTransform*>(go->transform()) : nullptr;
        if (!rect) {
            ++failed_;
            core::ErrorChannel::Report(core::Str("--click ", click.frame, ":", click.path, ": no active ",
                                                 go ? "user-interface " : "", "object there in that frame"));
            continue;
        }
        const core::Vector2 at = rect->WorldRect().center();
        // Down and up together show as a press this frame and a release the next.
        input::Input::QueueMouseButton(0, true, at);
        input::Input::QueueMouseButton(0, false, at);
    }
}

}  // namespace app
