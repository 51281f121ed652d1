/*
 * Queues text from the command line for input fields, each entry in the one frame it names. The
 * flag fills a list, and the handler that Attach registers scans that list in the messages phase.
 */
#include "app/ScriptedTyping.h"

#include "platform/input/TextInput.h"

namespace app {

void RegisterTypeFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot) {
    registry.AddFrameFile("--type", "type the UTF-8 TEXT into the focused input field in frame FRAME (repeatable)",
                          slot, "FRAME:TEXT");
}

TypeScript::~TypeScript() {
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void TypeScript::Attach(core::Engine& engine) {
    if (typed_.empty() || engine_) return;
    engine_ = &engine;
    // Queued before the input phase, which hands it to this frame's fields.
    handler_ = engine.AddPhaseHandler(core::Phase::Messages, "scripted typing", [this] { Run(engine_->frameCount()); });
}

void TypeScript::Run(std::int64_t frame) {
    // The shared frame-and-file flag type is reused here, so `file` holds the text to type.
    for (const core::FlagFrameFile& t : typed_)
        if (t.frame == frame) input::TextInput::Queue(t.file);
}

}  // namespace app
