/*
 * Turns text such as "12:Menu/Play" into mouse presses in chosen frames of a run. The command-line
 * flag parses and stores the clicks; ClickScript, once attached to an engine, looks in each frame
 * for those due, finds the point to press and queues the mouse events. The point comes either from
 * two numbers or from the middle of an active object, which is looked up only when its frame
 * comes. Presses that last several frames wait in a held list until their release.
 */
#include "app/ScriptedClicks.h"

#include <charconv>
#include <optional>
#include <string_view>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/RectTransform.h"

namespace app {

namespace {

// "X,Y" as a screen point; nothing when the text is anything else (then it names an object).
std::optional<core::Vector2> ScreenPoint(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    float xy[2] = {0, 0};
    const std::string_view parts[2] = {text.substr(0, comma), text.substr(comma + 1)};
    for (int i = 0; i < 2; ++i) {
        const char* end = parts[i].data() + parts[i].size();
        const auto [ptr, ec] = std::from_chars(parts[i].data(), end, xy[i]);
        // from_chars skips no leading spaces and must reach the end of the part, so "10, 20" is
        // not a point and is looked up as an object name.
        if (parts[i].empty() || ec != std::errc() || ptr != end) return std::nullopt;
    }
    return core::Vector2{xy[0], xy[1]};
}

}  // namespace

// "10-12:Fire" gives frame 10, path "Fire" and to 12, while "10:Fire" gives 10 for both. The split
// is at the first colon, so the path may contain others.
std::optional<ScriptedClick> ParseClick(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) return std::nullopt;
    const std::string_view frames(text.data(), colon);
    const std::size_t dash = frames.find('-');
    auto frame = [](std::string_view part) -> std::optional<std::int64_t> {
        std::int64_t value = 0;
        const auto [end, error] = std::from_chars(part.data(), part.data() + part.size(), value);
        if (part.empty() || error != std::errc() || end != part.data() + part.size() || value < 0) return std::nullopt;
        return value;
    };
    const std::optional<std::int64_t> from = frame(frames.substr(0, dash));
    const std::optional<std::int64_t> to = dash == std::string_view::npos ? from : frame(frames.substr(dash + 1));
    if (!from || !to || *to < *from) return std::nullopt;
    return ScriptedClick{*from, text.substr(colon + 1), *to};
}

void RegisterClickFlag(core::FlagRegistry& registry, std::vector<ScriptedClick>* slot) {
    core::FlagSpec spec;
    spec.name = "--click";
    spec.kind = core::FlagKind::String;
    spec.valueName = "FRAME[-FRAME]:PATH";
    spec.help =
        "press the middle of the user-interface object PATH (name or slash path) in frame FRAME, "
        "or the screen point X,Y (logical pixels, origin bottom-left) when PATH is two numbers; "
        "with a second FRAME the press is held until that frame (repeatable)";
    spec.check = [](const core::FlagValue& v) -> std::optional<std::string> {
        const std::string& text = std::get<std::string>(v);
        if (ParseClick(text)) return std::nullopt;
        return "expected FRAME[-FRAME]:PATH with frames from 0, the second not before the first, got \"" + text + "\"";
    };
    // Relies on check having passed the same text, since an empty result is not tested for here.
    // slot must stay valid for as long as the flag can be applied.
    spec.apply = [slot](const core::FlagValue& v) { slot->push_back(*ParseClick(std::get<std::string>(v))); };
    registry.Add(std::move(spec));
}

namespace {

// An object already asked to be destroyed does not answer, and the alias is tried only when the
// name differs. An empty segment, as in "A//B", can match a name but not an alias.
bool Answers(const core::GameObject& go, std::string_view segment, const ClickAlias& alias) {
    if (go.DestroyRequested()) return false;
    if (go.name() == segment) return true;
    return alias && !segment.empty() && alias(go) == segment;
}

// Depth first, so a name that several siblings share still finds the one that leads on.
core::GameObject* Walk(core::Transform* at, const std::vector<std::string_view>& segments, size_t next,
                       const ClickAlias& alias) {
    // Only the object at the end of the path is tested; an inactive one returns null, so the
    // search goes on among its siblings.
    if (next == segments.size()) return at->gameObject()->activeInHierarchy() ? at->gameObject() : nullptr;
    for (int i = 0; i < at->childCount(); ++i) {
        core::Transform* child = at->GetChild(i);
        if (!Answers(*child->gameObject(), segments[next], alias)) continue;
        if (core::GameObject* found = Walk(child, segments, next + 1, alias)) return found;
    }
    return nullptr;
}

}  // namespace

// Tries the engine's own lookup first; a lone name stops there and gets no alias. Only a slash
// path goes on to the walk that accepts aliases, from the roots of the loaded scenes and then of
// the persistent one.
core::GameObject* FindClickTarget(std::string_view path, const ClickAlias& alias) {
    if (path.find('/') == std::string_view::npos) return core::GameObject::Find(path);
    if (core::GameObject* exact = core::GameObject::Find(path)) return exact;
    if (path.front() == '/') path.remove_prefix(1);
    std::vector<std::string_view> segments;
    for (size_t start = 0;;) {
        const size_t slash = path.find('/', start);
        segments.push_back(path.substr(start, slash == std::string_view::npos ? slash : slash - start));
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    core::Engine& engine = core::Engine::Current();
    std::vector<core::Scene*> scenes = engine.loadedScenes();
    if (core::Scene* kept = engine.persistentScene()) scenes.push_back(kept);
    for (core::Scene* scene : scenes) {
        for (core::GameObject* root : engine.FindObjectsOfTypeRoots(scene)) {
            if (!Answers(*root, segments[0], alias)) continue;
            if (core::GameObject* found = Walk(root->transform(), segments, 1, alias)) return found;
        }
    }
    return nullptr;
}

ClickScript::~ClickScript() {
    // The engine may be gone by now, or another may be current; engine_ is used only when it is
    // still the current one.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void ClickScript::Attach(core::Engine& engine) {
    // An empty script adds no handler, and a second call does nothing, so handler_ is the single
    // one to remove.
    if (clicks_.empty() || engine_) return;
    engine_ = &engine;
    // The messages phase comes just before input, so the click lands in this frame.
    handler_ = engine.AddPhaseHandler(core::Phase::Messages, "scripted clicks", [this] { Run(engine_->frameCount()); });
}

void ClickScript::Run(std::int64_t frame) {
    // Releases go before presses: with "10-12:A" and "13:B", frame 13 lets go of A before it
    // presses B.
    for (auto it = held_.begin(); it != held_.end();) {
        if (it->release != frame) {
            ++it;
            continue;
        }
        input::Input::QueueMouseButton(0, false, it->at);
        it = held_.erase(it);
    }
    for (const ScriptedClick& click : clicks_) {
        if (click.frame != frame) continue;
        std::optional<core::Vector2> at = ScreenPoint(click.path);
        if (!at) {
            core::GameObject* go = FindClickTarget(click.path, alias_);
            auto* rect = go ? dynamic_cast<ui::RectTransform*>(go->transform()) : nullptr;
            if (!rect) {
                ++failed_;
                core::ErrorChannel::Report(core::Str("--click ", click.frame, ":", click.path, ": no active ",
                                                     go ? "user-interface " : "", "object there in that frame"));
                continue;
            }
            at = rect->WorldRect().center();
        }
        input::Input::QueueMouseButton(0, true, *at);
        if (click.to > click.frame) {
            // The button stays down through the last frame, so the release is queued one later:
            // "10-12" releases in 13, at the point first pressed even if the object has moved.
            held_.push_back({click.to + 1, *at});
            continue;
        }
        // Down and up together show as a press this frame and a release the next.
        input::Input::QueueMouseButton(0, false, *at);
    }
}

}  // namespace app
