// Writing both battle contexts to a JSON file at a chosen frame.
#include "game/devtools/StateDump.h"

#include <fstream>

#include "game/ecs/Contexts.h"
#include "game/ecs/generated/GameComponentsDump.h"
#include "game/ecs/generated/InputComponentsDump.h"
#include "platform/core/Log.h"

namespace {

using Json = nlohmann::ordered_json;

// Names come from `context` and values from `dumpComponent`, both looked up by the same index, so
// the pair passed in must belong to one context.
Json DumpContext(ecs::Context& context, Json (*dumpComponent)(int, const ecs::IComponent&)) {
    Json entities = Json::array();
    for (ecs::Entity* entity : context.GetEntities()) {
        // The ordered object keeps insertion order, so the components stay in the order of their
        // indices; an entity without components gives {}.
        Json components = Json::object();
        for (int index : entity->GetComponentIndices())
            components[context.ComponentName(index)] = dumpComponent(index, *entity->GetComponent(index));
        entities.push_back(Json{{"entity", entity->CreationIndex()}, {"components", std::move(components)}});
    }
    return entities;
}

}  // namespace

Json StateDumpJson(Contexts& contexts, std::int64_t frame) {
    return Json{{"frame", frame},
                {"game", DumpContext(contexts.game(), &DumpGameComponent)},
                {"input", DumpContext(contexts.input(), &DumpInputComponent)}};
}

void StateDump::RegisterFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot) {
    registry.AddFrameFile(
        "--state-dump",
        "write every battle entity with its components to FILE.json at the end of frame FRAME (repeatable)", slot,
        "FRAME:FILE.json");
}

StateDump::~StateDump() {
    // The engine may already be gone or replaced, so the stored pointer is compared with the
    // current engine before it is used.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void StateDump::Attach(core::Engine& engine) {
    // Without requests no handler is added, and a second call changes nothing.
    if (requests_.empty() || engine_) return;
    engine_ = &engine;
    // One mark per request, set up before the handler exists because Run indexes it alongside
    // requests_.
    written_.assign(requests_.size(), false);
    handler_ = engine.AddPhaseHandler(core::Phase::EndOfFrame, "state dumps", [this] { Run(engine_->frameCount()); });
}

void StateDump::Run(std::int64_t frame) {
    for (std::size_t i = 0; i < requests_.size(); ++i) {
        if (requests_[i].frame != frame || written_[i]) continue;
        // The text is complete before the file is opened, so an exception while forming it leaves
        // an existing file untouched.
        const std::string text = StateDumpJson(Contexts::sharedInstance(), frame).dump(1);
        std::ofstream out(requests_[i].file, std::ios::binary | std::ios::trunc);
        out << text << '\n';
        // Closing flushes the buffer, so the test below also catches a write that fails this late.
        out.close();
        if (!out) {
            core::ErrorChannel::Report(
                core::Str("--state-dump ", frame, ":", requests_[i].file.string(), ": the file cannot be written"));
            // The request stays unmarked and Unwritten counts it.
            continue;
        }
        written_[i] = true;
    }
}

int StateDump::Unwritten() const {
    int count = 0;
    // Before Attach written_ is empty, so the size test makes every request count as unwritten.
    for (std::size_t i = 0; i < requests_.size(); ++i)
        if (i >= written_.size() || !written_[i]) ++count;
    return count;
}
