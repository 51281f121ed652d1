// Clip playback, the per-frame animation pass, the Animator state machine, the
// legacy-style Animation player and controller parsing.
#include "platform/core/Animator.h"

#include <algorithm>
#include <map>

#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace core {

// ---------------------------------------------------------------- the per-frame pass

// Keeps the enabled players in creation order and advances them from one handler of the
// update phase. The handler lives on the engine that was current when the first player
// joined and is removed when the last one leaves (every player leaves before its engine
// is gone, since the engine destroys all objects first).
class AnimationDirector {
public:
    static AnimationDirector& Get() {
        static AnimationDirector director;
        return director;
    }

    void Add(AnimatedBehaviour* p) {
        Engine& engine = Engine::Current();
        // Also registers again when another engine has become current, as a handler on the earlier
        // one would not run in this engine's update.
        if (handler_ == 0 || engine_ != &engine) {
            engine_ = &engine;
            // After the other update handlers too: everything set this frame is seen.
            handler_ = engine.AddPhaseHandler(
                Phase::Update, "animation", [this] { Run(); }, 1000);
        }
        // Adding a player twice changes nothing. A duplicate would be advanced twice a frame and
        // counted twice in live_.
        if (std::find(players_.begin(), players_.end(), p) != players_.end() ||
            std::find(pending_.begin(), pending_.end(), p) != pending_.end())
            return;
        ++live_;
        // Inserting during a pass could shift the list under Run's index, so that a player is
        // skipped or advanced twice.
        if (running_)
            pending_.push_back(p);  // joins after this pass
        else
            Insert(p);
    }

    // Clears the slot instead of erasing it, which keeps the indices of a running pass valid; Run
    // compacts the list when it is done. Outside a pass the list is tidied at once. Removing a
    // player that is not listed does nothing, so OnDisable followed by the destructor is fine.
    void Remove(AnimatedBehaviour* p) {
        bool found = false;
        for (auto& x : players_) {
            if (x != p) continue;
            x = nullptr;
            found = true;
        }
        if (auto it = std::find(pending_.begin(), pending_.end(), p); it != pending_.end()) {
            pending_.erase(it);
            found = true;
        }
        if (!found) return;
        --live_;
        if (!running_) {
            Compact();
            DropHandlerWhenIdle();
        }
    }

private:
    // Advances each listed player once with the same delta. Players may be removed or enabled by
    // what they animate or call, which is why the loop goes by index and tests each slot when it
    // gets there.
    void Run() {
        Engine& engine = Engine::Current();
        const float dt = engine.deltaTime();
        running_ = true;
        for (size_t i = 0; i < players_.size(); ++i) {
            AnimatedBehaviour* p = players_[i];
            if (!p || !p->started_ || !p->isActiveAndEnabled()) continue;
            engine.Guard(p, "animation", [p, dt] { p->Advance(dt); });
        }
        // Cleared before the lists are tidied: from here on, players can be inserted and erased
        // directly.
        running_ = false;
        Compact();
        // Players enabled during the pass take their place by creation order and get their first
        // advance in the next one.
        for (AnimatedBehaviour* p : pending_) Insert(p);
        pending_.clear();
        DropHandlerWhenIdle();
    }

    // Sorts by creation number, not by time of enabling, so a player switched off and on returns
    // to its old place. Among orders 1, 4 and 7, a player with order 5 goes between 4 and 7.
    void Insert(AnimatedBehaviour* p) {
        auto pos = std::upper_bound(players_.begin(), players_.end(), p->order_,
                                    [](uint64_t order, const AnimatedBehaviour* x) { return order < x->order_; });
        players_.insert(pos, p);
    }

    void Compact() { players_.erase(std::remove(players_.begin(), players_.end(), nullptr), players_.end()); }

    // live_ counts listed and pending players but not cleared slots. The engine is asked to drop
    // the handler only if it is still the current one; otherwise just the record of it is
    // forgotten.
    void DropHandlerWhenIdle() {
        if (live_ > 0 || handler_ == 0) return;
        if (Engine::HasCurrent() && engine_ == &Engine::Current()) Engine::Current().RemovePhaseHandler(handler_);
        handler_ = 0;
        engine_ = nullptr;
    }

    std::vector<AnimatedBehaviour*> players_;  ///< by creation order; null while a pass runs
    std::vector<AnimatedBehaviour*> pending_;
    size_t live_ = 0;
    bool running_ = false;
    Engine* engine_ = nullptr;
    Engine::HandlerId handler_ = 0;
};

namespace {
// Numbers start at 1 and are not reused, so no two players share a place in the order.
uint64_t NextPlayerOrder() {
    static uint64_t next = 0;
    return ++next;
}
// A guard against clips so short that one frame would loop them without end.
constexpr int kMaxPassesPerAdvance = 10000;
}  // namespace

AnimatedBehaviour::AnimatedBehaviour() : order_(NextPlayerOrder()) {}
// A copy is a new player with its own place in the order. The list of reported problems is not
// copied either.
AnimatedBehaviour::AnimatedBehaviour(const AnimatedBehaviour& other) : Behaviour(other), order_(NextPlayerOrder()) {}
// Covers a player destroyed without OnDisable, which would otherwise leave a dangling pointer in
// the director.
AnimatedBehaviour::~AnimatedBehaviour() {
    AnimationDirector::Get().Remove(this);
}

void AnimatedBehaviour::OnEnable() {
    AnimationDirector::Get().Add(this);
}
void AnimatedBehaviour::OnDisable() {
    AnimationDirector::Get().Remove(this);
}

bool AnimatedBehaviour::AlreadyReported(std::string_view key) const {
    return std::find(reported_.begin(), reported_.end(), key) != reported_.end();
}

// Returns a reference, so the fallback for a player without an object has to be static.
const std::string& AnimatedBehaviour::ObjectName() const {
    static const std::string unknown = "?";
    return gameObject() ? gameObject()->name() : unknown;
}

// Calls the named method on the behaviours of the player's own object, not on those of its
// children. The player must be attached to an object. One receiver that takes the call is enough;
// with none, the event is reported with its clip and object.
void AnimatedBehaviour::DeliverEvent(const AnimationEvent& event, const AnimationClip& clip) {
    GameObject* go = gameObject();
    receivers_.clear();
    go->GetComponents(receivers_);
    bool delivered = false;
    // Alive is tested just before each call, because an earlier receiver may have destroyed a
    // later one.
    for (Behaviour* b : receivers_)
        if (b->Alive() && b->CallMethod(event.function, event.argument)) delivered = true;
    if (!delivered)
        ReportOnce(event.function, [&] {
            return Str("animation event \"", event.function, "\" of clip \"", clip.name, "\" on \"", go->name(),
                       "\" has no receiver");
        });
}

// ---------------------------------------------------------------- playback

void ClipPlayback::Start(std::shared_ptr<const AnimationClip> clip, WrapMode wrap, GameObject& object,
                         float startTime) {
    // Starts over on a new clip without writing a pose yet; dirty_ leaves that to the next
    // Advance. A null clip is allowed and stands for a state without animation.
    clip_ = std::move(clip);
    // The caller's mode wins, then the clip's, then Once. The next line is needed because a clip
    // built in code may itself be set to Default.
    wrap_ = wrap != WrapMode::Default ? wrap : (clip_ ? clip_->wrapMode : WrapMode::Once);
    if (wrap_ == WrapMode::Default) wrap_ = WrapMode::Once;
    time_ = clip_ ? Mathf::Clamp(startTime, 0.0f, clip_->length) : 0.0f;
    passes_ = 0;
    // Makes the first step include events exactly at the start time; later steps leave out their
    // starting point.
    fresh_ = true;
    finished_ = false;
    dirty_ = true;
    // Drops the callback of whatever played before, uncalled. A new one therefore has to be set
    // after Start, as Animator::Play does.
    onFirstPassEnd = nullptr;
    Rebind(object);
}

// Forgets the clip and its bindings but writes nothing, so the object keeps its last pose.
void ClipPlayback::Clear() {
    clip_.reset();
    bindings_.clear();
    time_ = 0;
    passes_ = 0;
    fresh_ = true;
    finished_ = false;
    dirty_ = false;
    onFirstPassEnd = nullptr;
}

// Looks up the target of every curve again from its child path. Needed after Start and whenever
// the hierarchy or components may have changed, as after a spell of being disabled. Time, passes
// and wrap mode are kept.
void ClipPlayback::Rebind(GameObject& object) {
    bindings_.clear();
    if (!clip_) return;
    for (const CurveBinding& c : clip_->curves()) {
        GameObject* go = &object;
        if (!c.path.empty()) {
            Transform* t = object.transform()->Find(c.path);
            go = t ? t->gameObject() : nullptr;
        }
        // Empty when the child is missing, the property has no finder or the finder returns null.
        Object* target = go && c.property->find ? c.property->find(*go) : nullptr;
        Binding b{&c, Ref<Object>(target)};  // a missing target stays empty and is skipped
        // Channels of one value on one target go next to each other, otherwise clip order.
        auto at = bindings_.end();
        // Searches backwards for the last binding of the same value on the same target; base() is
        // the position just behind it. Curves for localPosition.x, active and localPosition.y end
        // up as x, y, active. Sample only joins neighbours, so without this it would read and
        // write the position twice.
        if (const void* group = c.property->group) {
            for (auto it = bindings_.rbegin(); it != bindings_.rend(); ++it) {
                if (it->curve->property->group == group && it->target.Get() == target) {
                    at = it.base();
                    break;
                }
            }
        }
        bindings_.insert(at, b);
    }
    // The targets may be new, so the pose is due again even if no time passes.
    dirty_ = true;
}

// Writes the pose at time_ to the bound targets. Plain numbers are set one by one; the channels of
// one value are gathered into a single read and a single write.
void ClipPlayback::Sample() {
    dirty_ = false;
    const float t = time_;
    const size_t n = bindings_.size();
    for (size_t i = 0; i < n;) {
        const AnimatableProperty* p = bindings_[i].curve->property;
        Object* target = bindings_[i].target.Get();
        if (!p->group) {
            if (target && p->set) p->set(*target, bindings_[i].curve->curve.Evaluate(t));
            ++i;
            continue;
        }
        // Extends j over the bindings that share this value and target, so [i, j) is one group.
        size_t j = i + 1;
        while (j < n && bindings_[j].curve->property->group == p->group && bindings_[j].target.Get() == target) ++j;
        if (target && p->get3 && p->set3) {
            // Starts from the current value, so channels without a curve stay as they are. A clip
            // that animates only localEulerAngles.z leaves x and y alone.
            Vector3 v = p->get3(*target);
            for (size_t k = i; k < j; ++k) {
                const float value = bindings_[k].curve->curve.Evaluate(t);
                switch (bindings_[k].curve->property->channel) {
                    case 0:
                        v.x = value;
                        break;
                    case 1:
                        v.y = value;
                        break;
                    default:
                        v.z = value;
                        break;
                }
            }
            p->set3(*target, v);
        }
        i = j;
    }
}

// Whole passes played plus the fraction of the current one. On a pingpong clip of length 2 with
// one pass done and time_ back at 1.5, it is 1 + 0.5 / 2 = 1.25.
float ClipPlayback::normalizedTime() const {
    // Without a clip it jumps from 0 to 1 once the first pass has ended, so exit times up to 1
    // work for such states too.
    if (!clip_) return passes_ > 0 ? 1.0f : 0.0f;
    // A finished clip has passes_ at 1 and time_ at its end, which would add up to 2 below.
    if (finished_) return 1.0f;
    const float length = clip_->length;
    const bool forward = wrap_ != WrapMode::PingPong || passes_ % 2 == 0;
    return static_cast<float>(passes_) + (forward ? time_ : length - time_) / length;
}

// Fires the events between `from` and `to` in the direction of play. `to` is included and `from`
// is not unless asked for, so an event on a frame boundary fires once: at 0.6 it belongs to the
// step 0.5 to 0.6, not to 0.6 to 0.7. False means a callback changed what the owner plays, and the
// caller must stop.
bool ClipPlayback::Sweep(float from, float to, bool includeFrom, bool forward, AnimatedBehaviour& owner) {
    const std::shared_ptr<const AnimationClip> clip = clip_;  // callbacks may replace what plays
    const std::vector<AnimationEvent>& events = clip->events();
    // The owner bumps its generation whenever it starts, stops or resets playback. A changed
    // number after a call means the fields of this playback may describe another clip.
    const uint64_t gen = owner.generation();
    if (forward) {
        for (const AnimationEvent& e : events) {
            if (e.time < from || (e.time == from && !includeFrom)) continue;
            // Events are sorted by time, so none of the later ones can be in range.
            if (e.time > to) break;
            owner.DeliverEvent(e, *clip);
            if (owner.generation() != gen) return false;
        }
    } else {
        // Counts down with the test before the decrement, as size_t cannot go below 0. Events at
        // the same time fire in reverse order on the way back.
        for (size_t i = events.size(); i-- > 0;) {
            const AnimationEvent& e = events[i];
            if (e.time > from || (e.time == from && !includeFrom)) continue;
            if (e.time < to) break;
            owner.DeliverEvent(e, *clip);
            if (owner.generation() != gen) return false;
        }
    }
    return true;
}

// Counts the pass and, after the first one, runs the end callback. Returns false when that
// callback changed what the owner plays.
bool ClipPlayback::EndPass(AnimatedBehaviour& owner) {
    ++passes_;
    if (passes_ == 1 && onFirstPassEnd) {
        const uint64_t gen = owner.generation();
        // Taken out of the member before the call. The callback may start another state and set a
        // new onFirstPassEnd, which clearing it afterwards would wipe out.
        std::function<void()> callback = std::move(onFirstPassEnd);
        onFirstPassEnd = nullptr;
        Engine::Current().Guard(&owner, "animation end callback", callback);
        if (owner.generation() != gen) return false;
    }
    return true;
}

// Moves the time by `delta`, already scaled by speed, through as many passes as it covers. Each
// step writes the pose, then fires its events, then ends the pass if it reached the end. False
// tells the owner that its playback was replaced or stopped meanwhile, so nothing here may be
// touched after that.
bool ClipPlayback::Advance(float delta, AnimatedBehaviour& owner) {
    if (!clip_) {
        // A state without a clip ends its first pass as soon as time moves.
        if (delta > 0 && passes_ == 0) {
            // Set before the callback runs, so normalizedTime already reads 1 inside it.
            finished_ = true;
            return EndPass(owner);
        }
        return true;
    }
    // A stopped clock still owes one pose after Start or Rebind: a player at speed 0 shows its
    // first frame. The negated test catches a delta that is not a number as well as zero and
    // negative ones.
    if (!(delta > 0) || finished_) {
        if (dirty_) Sample();
        return true;
    }
    const uint64_t gen = owner.generation();
    const float length = clip_->length;
    float remaining = delta;
    for (int guard = 0; guard < kMaxPassesPerAdvance; ++guard) {
        const bool forward = wrap_ != WrapMode::PingPong || passes_ % 2 == 0;
        // Time left in this pass: up to the length going forwards, down to 0 going backwards.
        const float room = forward ? length - time_ : time_;
        const float from = time_;
        const bool includeFrom = fresh_;
        // Reaching the end exactly also ends the pass. On a loop of length 1 at 0.8 with a delta
        // of 0.5, room is 0.2, so this pass ends with 0.3 left and the next stops at 0.3.
        const bool passEnds = remaining >= room;
        // The end is assigned, not added up, so rounding cannot leave the time just short of it
        // and miss an event there.
        time_ = passEnds ? (forward ? length : 0.0f) : (forward ? time_ + remaining : time_ - remaining);
        remaining = passEnds ? remaining - room : 0.0f;
        fresh_ = false;
        // The pose comes before the events, so a receiver sees the object as it is at the end of
        // this step.
        Sample();
        if (owner.generation() != gen) return false;  // a property write switched the player off
        if (!Sweep(from, time_, includeFrom, forward, owner)) return false;
        if (!passEnds) return true;
        if (!EndPass(owner)) return false;
        switch (wrap_) {
            case WrapMode::Loop:
                // If no time is left, the pose at 0 is not written in this call; dirty_ makes the
                // next one write it even when its delta is 0.
                time_ = 0;
                fresh_ = true;  // the next pass fires its events at 0
                dirty_ = true;
                break;
            // passes_ is now one higher, which reverses the direction at the top of the loop,
            // while time_ already stands at the turning point.
            case WrapMode::PingPong:
                break;  // the turning point was fired by the pass that reached it
            // Once and ClampForever both hold the last pose here. They differ only in
            // Animation::Advance, which stops playing for Once.
            default:
                finished_ = true;
                return true;
        }
        if (!(remaining > 0)) return true;
    }
    // The pass limit was reached; the remaining time is dropped and playback goes on from here in
    // the next call.
    return true;
}

// ---------------------------------------------------------------- controller

namespace {

bool SameName(const std::string& a, std::string_view b) {
    return a == b;
}

}  // namespace

// Returns the first match, or -1. Build relies on "first" to detect names given twice.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (SameName(states[i].name, name)) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (SameName(parameters[i].name, name)) return static_cast<int>(i);
    return -1;
}

// Checks the controller and turns its names into indices for use at run time. Editing states,
// parameters or transitions afterwards makes those indices stale, so Build has to run again. On
// failure built_ stays false and Animator refuses the controller.
bool AnimatorController::Build(std::string& error) {
    built_ = false;
    anyTransitions_.clear();
    // One list for each state, under the same index as in `states`.
    stateTransitions_.assign(states.size(), {});
    if (states.empty()) return error = "states: a controller needs at least one state", false;
    for (size_t i = 0; i < parameters.size(); ++i) {
        if (parameters[i].name.empty()) return error = Str("parameters[", i, "].name: must not be empty"), false;
        // The search finds the first entry of that name, so a repeated name at index 3 returns a
        // lower index and is caught.
        if (FindParameter(parameters[i].name) != static_cast<int>(i))
            return error = Str("parameters[", i, "].name: \"", parameters[i].name, "\" is given twice"), false;
    }
    for (size_t i = 0; i < states.size(); ++i) {
        // AnyState is reserved: as the `from` of a transition it means every state.
        if (states[i].name.empty() || states[i].name == AnyState)
            return error = Str("states[", i, "].name: must be a name other than \"*\""), false;
        if (FindState(states[i].name) != static_cast<int>(i))
            return error = Str("states[", i, "].name: \"", states[i].name, "\" is given twice"), false;
    }
    // An empty name selects the first state, which exists because an empty list was refused above.
    defaultIndex_ = defaultState.empty() ? 0 : FindState(defaultState);
    if (defaultIndex_ < 0) return error = Str("defaultState: no state \"", defaultState, "\""), false;
    for (size_t i = 0; i < transitions.size(); ++i) {
        const AnimatorTransition& t = transitions[i];
        const std::string where = Str("transitions[", i, "]");
        const bool any = t.from == AnyState;
        const int from = any ? -1 : FindState(t.from);
        if (!any && from < 0) return error = Str(where, ".from: no state \"", t.from, "\""), false;
        ResolvedTransition r{FindState(t.to), t.hasExitTime, t.exitTime, t.canTransitionToSelf, {}};
        if (r.to < 0) return error = Str(where, ".to: no state \"", t.to, "\""), false;
        // With neither, Holds would be true at once and the transition would be taken as soon as
        // its state was entered.
        if (t.conditions.empty() && !t.hasExitTime)
            return error = Str(where, ": a transition needs a condition or an exit time"), false;
        for (size_t c = 0; c < t.conditions.size(); ++c) {
            const AnimatorCondition& cond = t.conditions[c];
            const std::string cw = Str(where, ".conditions[", c, "]");
            const int p = FindParameter(cond.parameter);
            if (p < 0) return error = Str(cw, ".parameter: no parameter \"", cond.parameter, "\""), false;
            const AnimatorParameterType type = parameters[p].type;
            bool fits = false;
            // Pairs each mode with the parameter field that Holds reads for it. Equals and
            // NotEqual compare whole numbers, so they are limited to Int, while Greater and Less
            // work on both number types.
            switch (cond.mode) {
                case AnimatorConditionMode::True:
                case AnimatorConditionMode::False:
                    fits = type == AnimatorParameterType::Bool;
                    break;
                case AnimatorConditionMode::Trigger:
                    fits = type == AnimatorParameterType::Trigger;
                    break;
                case AnimatorConditionMode::Greater:
                case AnimatorConditionMode::Less:
                    fits = type == AnimatorParameterType::Float || type == AnimatorParameterType::Int;
                    break;
                case AnimatorConditionMode::Equals:
                case AnimatorConditionMode::NotEqual:
                    fits = type == AnimatorParameterType::Int;
                    break;
            }
            if (!fits) return error = Str(cw, ".mode: does not suit the type of \"", cond.parameter, "\""), false;
            r.conditions.push_back({p, cond.mode, cond.value});
        }
        // Both lists keep the order of the asset, and that order is the priority: the first
        // transition that holds is taken.
        if (any)
            anyTransitions_.push_back(std::move(r));
        else
            stateTransitions_[from].push_back(std::move(r));
    }
    built_ = true;
    return true;
}

namespace {

struct ControllerParser {
    std::string_view file;
    std::string& error;

    bool Fail(const std::string& field, const std::string& what) {
        error = Str(file, ": ", field, ": ", what);
        return false;
    }
    bool CheckKeys(const Json& obj, const std::string& field, std::initializer_list<const char*> known) {
        // Tests for an object here, so the element parsers below can pass any value straight in.
        if (!obj.is_object()) return Fail(field, "must be an object");
        for (auto it = obj.begin(); it != obj.end(); ++it) {
            bool ok = false;
            for (const char* k : known) ok = ok || it.key() == k;
            if (!ok) return Fail(field, Str("unknown field \"", it.key(), "\""));
        }
        return true;
    }
    bool Text(const Json& obj, const char* key, const std::string& field, std::string& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(field + "." + key, "missing") : true;
        if (!it->is_string()) return Fail(field + "." + key, "must be a text");
        out = it->get<std::string>();
        return true;
    }
    bool Number(const Json& obj, const char* key, const std::string& field, float& out, bool required) {
        auto it = obj.find(key);
        if (it == obj.end()) return required ? Fail(field + "." + key, "missing") : true;
        if (!it->is_number()) return Fail(field + "." + key, "must be a number");
        out = it->get<float>();
        return true;
    }
    // Null stands for both an absent list and one of the wrong type; only the second sets `error`.
    // Parse tells them apart by that, so `error` has to be empty when Parse is called.
    const Json* Array(const Json& obj, const char* key) {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) {
            Fail(key, "must be an array");
            return nullptr;
        }
        return &*it;
    }

    bool Parameter(const Json& j, const std::string& field, AnimatorParameter& out) {
        if (!CheckKeys(j, field, {"name", "type", "default"})) return false;
        std::string type;
        if (!Text(j, "name", field, out.name, true) || !Text(j, "type", field, type, true)) return false;
        if (type == "bool")
            out.type = AnimatorParameterType::Bool;
        else if (type == "trigger")
            out.type = AnimatorParameterType::Trigger;
        else if (type == "float")
            out.type = AnimatorParameterType::Float;
        else if (type == "int")
            out.type = AnimatorParameterType::Int;
        else
            return Fail(field + ".type", "must be \"bool\", \"trigger\", \"float\" or \"int\"");
        auto def = j.find("default");
        if (def == j.end()) return true;
        // The type decides which values are valid, so it is read before the default. Triggers
        // accept none, because they always start unset.
        switch (out.type) {
            case AnimatorParameterType::Bool:
                if (!def->is_boolean()) return Fail(field + ".default", "must be true or false");
                out.defaultBool = def->get<bool>();
                return true;
            case AnimatorParameterType::Float:
                if (!def->is_number()) return Fail(field + ".default", "must be a number");
                out.defaultFloat = def->get<float>();
                return true;
            case AnimatorParameterType::Int:
                if (!def->is_number_integer()) return Fail(field + ".default", "must be a whole number");
                out.defaultInt = def->get<int>();
                return true;
            case AnimatorParameterType::Trigger:
                return Fail(field + ".default", "a trigger has no default");
        }
        return true;
    }

    bool State(const Json& j, const std::string& field, AnimatorState& out) {
        if (!CheckKeys(j, field, {"name", "clip", "speed"})) return false;
        std::string clipPath;
        if (!Text(j, "name", field, out.name, true) || !Text(j, "clip", field, clipPath, false)) return false;
        if (!Number(j, "speed", field, out.speed, false)) return false;
        // Clips are loaded along with the controller, and a clip that fails to load fails the
        // whole controller. A missing or empty path is allowed and gives a state without a clip.
        if (!clipPath.empty()) {
            std::string why;
            out.clip = AnimationClip::Load(clipPath, why);
            if (!out.clip) return Fail(field + ".clip", why);
        }
        return true;
    }

    bool Condition(const Json& j, const std::string& field, AnimatorCondition& out) {
        if (!CheckKeys(j, field, {"parameter", "mode", "value"})) return false;
        std::string mode;
        if (!Text(j, "parameter", field, out.parameter, true) || !Text(j, "mode", field, mode, true)) return false;
        bool needsValue = true;
        if (mode == "true")
            out.mode = AnimatorConditionMode::True, needsValue = false;
        else if (mode == "false")
            out.mode = AnimatorConditionMode::False, needsValue = false;
        else if (mode == "trigger")
            out.mode = AnimatorConditionMode::Trigger, needsValue = false;
        else if (mode == "greater")
            out.mode = AnimatorConditionMode::Greater;
        else if (mode == "less")
            out.mode = AnimatorConditionMode::Less;
        else if (mode == "equals")
            out.mode = AnimatorConditionMode::Equals;
        else if (mode == "notEqual")
            out.mode = AnimatorConditionMode::NotEqual;
        else
            return Fail(field + ".mode",
                        "must be \"true\", \"false\", \"trigger\", \"greater\", \"less\", \"equals\" or \"notEqual\"");
        // A value on such a mode would have no effect, so it is refused instead of ignored.
        if (!needsValue && j.contains("value"))
            return Fail(field + ".value", Str("mode \"", mode, "\" takes no value"));
        // For modes without a value the field is known to be absent by now, so this simply
        // succeeds.
        return Number(j, "value", field, out.value, needsValue);
    }

    bool Transition(const Json& j, const std::string& field, AnimatorTransition& out) {
        if (!CheckKeys(j, field, {"from", "to", "conditions", "exitTime", "canTransitionToSelf"})) return false;
        if (!Text(j, "from", field, out.from, true) || !Text(j, "to", field, out.to, true)) return false;
        // Presence is recorded apart from the number, since 0 is a valid exit time. Values above 1
        // count passes: 2.5 is the middle of the third.
        if (j.contains("exitTime")) {
            out.hasExitTime = true;
            if (!Number(j, "exitTime", field, out.exitTime, true)) return false;
            if (out.exitTime < 0) return Fail(field + ".exitTime", "must not be below 0");
        }
        if (auto it = j.find("canTransitionToSelf"); it != j.end()) {
            if (!it->is_boolean()) return Fail(field + ".canTransitionToSelf", "must be true or false");
            out.canTransitionToSelf = it->get<bool>();
        }
        if (auto it = j.find("conditions"); it != j.end()) {
            if (!it->is_array()) return Fail(field + ".conditions", "must be an array");
            for (size_t i = 0; i < it->size(); ++i) {
                AnimatorCondition c;
                if (!Condition((*it)[i], Str(field, ".conditions[", i, "]"), c)) return false;
                out.conditions.push_back(std::move(c));
            }
        }
        return true;
    }
};

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& ControllerCache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

}  // namespace

std::shared_ptr<AnimatorController> AnimatorController::Parse(std::string_view file, std::string_view text,
                                                              std::string& error) {
    JsonParse<Json> parsed = ParseJson(text);
    if (!parsed.Ok()) {
        error = Str(file, ": ", parsed.error);
        return nullptr;
    }
    Json json = std::move(*parsed.tree);
    ControllerParser p{file, error};
    if (!json.is_object()) return p.Fail("controller", "must be an object"), nullptr;
    if (!p.CheckKeys(json, "controller", {"parameters", "states", "defaultState", "transitions"})) return nullptr;
    auto c = std::make_shared<AnimatorController>();
    if (const Json* list = p.Array(json, "parameters")) {
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorParameter param;
            if (!p.Parameter((*list)[i], Str("parameters[", i, "]"), param)) return nullptr;
            c->parameters.push_back(std::move(param));
        }
    } else if (!error.empty()) {
        // Array found the list but it was no array. A list that is simply absent leaves `error`
        // empty and parsing goes on.
        return nullptr;
    }
    if (const Json* list = p.Array(json, "states")) {
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorState state;
            if (!p.State((*list)[i], Str("states[", i, "]"), state)) return nullptr;
            c->states.push_back(std::move(state));
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    if (!p.Text(json, "defaultState", "controller", c->defaultState, false)) return nullptr;
    if (const Json* list = p.Array(json, "transitions")) {
        for (size_t i = 0; i < list->size(); ++i) {
            AnimatorTransition t;
            if (!p.Transition((*list)[i], Str("transitions[", i, "]"), t)) return nullptr;
            c->transitions.push_back(std::move(t));
        }
    } else if (!error.empty()) {
        return nullptr;
    }
    std::string why;
    // Catches what no single element can show: missing states, repeated names and transitions to
    // unknown states. Its messages lack the file, which is added below.
    if (!c->Build(why)) {
        error = Str(file, ": ", why);
        return nullptr;
    }
    return c;
}

std::shared_ptr<const AnimatorController> AnimatorController::Load(std::string_view path, std::string& error) {
    auto found = FindResourceFile(path, ".controller.json", "animator controller", error);
    if (!found) return nullptr;
    const std::string& rel = found->relative;
    const std::filesystem::path* file = &found->file;
    const std::string key = file->string();
    auto& cache = ControllerCache();
    // Animators with the same asset share one controller. That works because it is const and each
    // Animator keeps its own parameter values and state.
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto text = ReadFileText(*file);
    if (!text) {
        error = Str(rel, ": cannot be read");
        return nullptr;
    }
    std::shared_ptr<AnimatorController> c = Parse(rel, *text, error);
    if (!c) return nullptr;
    cache[key] = c;
    return c;
}

// Animators keep the controller they hold; just later loads read the file again, with clips still
// coming from their own cache.
void AnimatorController::ClearCache() {
    ControllerCache().clear();
}

// ---------------------------------------------------------------- Animator

Animator::Animator(const Animator& other)
    : AnimatedBehaviour(other),
      controllerPath(other.controllerPath),
      speed(other.speed),
      keepStateOnDisable(other.keepStateOnDisable),
      controller_(other.controller_),
      triedLoad_(other.triedLoad_) {
    // The copy shares the controller but starts from its default parameter values with no state
    // entered.
    ResetRuntime();
}

// Returns to the defaults of the controller with no state. The bump comes first, so an Advance
// further up the call stack notices and stops. The object keeps its pose, and pending end
// callbacks are dropped.
void Animator::ResetRuntime() {
    Bump();
    values_.clear();
    if (controller_) {
        // values_ has one entry for each parameter in the same order, so the index from
        // FindParameter fits both.
        for (const AnimatorParameter& p : controller_->parameters) {
            ParamValue v;
            v.f = p.defaultFloat;
            v.i = p.defaultInt;
            v.b = p.type == AnimatorParameterType::Bool && p.defaultBool;
            values_.push_back(v);
        }
    }
    // -1 means no state yet; OnEnable or the next Advance enters the default one.
    state_ = -1;
    playback_.Clear();
}

// Loads controllerPath on first need. The flag is set before trying, so a bad path is reported
// once and not every frame.
void Animator::EnsureController() {
    if (controller_ || triedLoad_ || controllerPath.empty()) return;
    triedLoad_ = true;
    SetController(std::string_view(controllerPath));
}

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
    if (controller && !controller->built()) {
        ErrorChannel::Report(Str("Animator on \"", ObjectName(), "\": the controller was not built; ignored"));
        return;
    }
    // Also set for a null controller: clearing it on purpose must not make EnsureController load
    // controllerPath again.
    triedLoad_ = true;
    controller_ = std::move(controller);
    ResetRuntime();
    // Entering a state binds to the game object, so without an enabled one this waits for OnEnable
    // or Advance.
    if (controller_ && gameObject() && isActiveAndEnabled()) Enter(controller_->defaultStateIndex(), 0);
}

bool Animator::SetController(std::string_view path) {
    std::string error;
    auto c = AnimatorController::Load(path, error);
    if (!c) {
        ErrorChannel::Report(Str("Animator on \"", ObjectName(), "\": ", error));
        // A controller already in use stays in place. Without one, this keeps EnsureController
        // from trying controllerPath afterwards.
        triedLoad_ = true;
        return false;
    }
    SetController(std::move(c));
    return true;
}

// Gives the index into values_, or -1 after a report that is not repeated for the same name. The
// type must match exactly: SetFloat on an Int parameter is refused.
int Animator::Param(std::string_view name, AnimatorParameterType type) const {
    if (!controller_) {
        ReportOnce("", [&] { return Str("Animator on \"", ObjectName(), "\" has no controller"); });
        return -1;
    }
    const int i = controller_->FindParameter(name);
    if (i < 0) {
        ReportOnce(name, [&] { return Str("Animator on \"", ObjectName(), "\": no parameter \"", name, "\""); });
        return -1;
    }
    if (controller_->parameters[i].type != type) {
        ReportOnce(
            name, [&] { return Str("Animator on \"", ObjectName(), "\": parameter \"", name, "\" has another type"); });
        return -1;
    }
    return i;
}

void Animator::SetBool(std::string_view name, bool value) {
    EnsureController();
    // Stores the value only; transitions look at it in the next Advance.
    if (int i = Param(name, AnimatorParameterType::Bool); i >= 0) values_[i].b = value;
}
void Animator::SetFloat(std::string_view name, float value) {
    EnsureController();
    if (int i = Param(name, AnimatorParameterType::Float); i >= 0) values_[i].f = value;
}
void Animator::SetInteger(std::string_view name, int value) {
    EnsureController();
    if (int i = Param(name, AnimatorParameterType::Int); i >= 0) values_[i].i = value;
}
void Animator::SetTrigger(std::string_view name) {
    EnsureController();
    // Triggers share the field of bools. One stays set until a transition that tests it is taken,
    // ResetTrigger clears it or the runtime is reset.
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
    EnsureController();
    if (int i = Param(name, AnimatorParameterType::Trigger); i >= 0) values_[i].b = false;
}
// The getters are const and do not load the controller, so before it is loaded they report that
// there is none and return false or 0.
bool Animator::GetBool(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Bool);
    return i >= 0 && values_[i].b;
}
float Animator::GetFloat(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Float);
    return i >= 0 ? values_[i].f : 0.0f;
}
int Animator::GetInteger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Int);
    return i >= 0 ? values_[i].i : 0;
}
bool Animator::GetTrigger(std::string_view name) const {
    int i = Param(name, AnimatorParameterType::Trigger);
    return i >= 0 && values_[i].b;
}
bool Animator::HasParameter(std::string_view name) const {
    return controller_ && controller_->FindParameter(name) >= 0;
}
bool Animator::HasState(std::string_view name) const {
    return controller_ && controller_->FindState(name) >= 0;
}

// Jumps to a state without looking at transitions. An unknown name is reported and leaves the
// current state playing.
bool Animator::PlayState(std::string_view state, float normalizedTime) {
    EnsureController();
    const int i = controller_ ? controller_->FindState(state) : -1;
    if (i < 0) {
        ErrorChannel::Report(Str("Animator on \"", ObjectName(), "\": no state \"", state, "\" to play"));
        return false;
    }
    Enter(i, normalizedTime);
    return true;
}

void Animator::Play(std::string_view state, float normalizedTime) {
    PlayState(state, normalizedTime);
}

void Animator::Play(std::string_view state, std::function<void()> onEnd) {
    // Set after the state has started, because Start clears the callback. It runs once at the end
    // of the first pass, and not at all if the state is left before that.
    if (PlayState(state, 0)) playback_.onFirstPassEnd = std::move(onEnd);
}

// The single way into a state. Entering the current state again restarts it. The controller must
// be set, the index valid and a game object attached.
void Animator::Enter(int state, float normalizedTime) {
    Bump();
    state_ = state;
    const AnimatorState& s = controller_->states[state];
    // A fraction of the clip, limited to 0 to 1: 0.5 on a clip of 1.2 seconds starts at 0.6.
    const float start = s.clip ? Mathf::Clamp01(normalizedTime) * s.clip->length : 0.0f;
    playback_.Start(s.clip, WrapMode::Default, *gameObject(), start);
}

Animator::StateInfo Animator::GetCurrentStateInfo() const {
    StateInfo info;
    if (!controller_ || controller_->states.empty()) return info;
    // Before any state is entered, describes the default state at time 0 instead of returning
    // nothing.
    const int index = state_ >= 0 ? state_ : controller_->defaultStateIndex();
    const AnimatorState& s = controller_->states[index];
    info.name = s.name;
    info.normalizedTime = state_ >= 0 ? playback_.normalizedTime() : 0.0f;
    info.length = s.clip ? s.clip->length : 0.0f;
    // State speed times Animator speed, not limited as in Advance: -1 is reported as it is, though
    // playback then stands still.
    info.speed = s.speed * speed;
    const WrapMode wrap = state_ >= 0 ? playback_.wrap() : (s.clip ? s.clip->wrapMode : WrapMode::Once);
    info.loop = wrap == WrapMode::Loop || wrap == WrapMode::PingPong;
    return info;
}

void Animator::OnCreate() {
    EnsureController();
}

void Animator::OnEnable() {
    AnimatedBehaviour::OnEnable();
    EnsureController();
    if (!controller_) return;
    // Without keepStateOnDisable the state was reset, so the default is entered. A kept state goes
    // on from its old time, but its targets are looked up again because children may have changed
    // meanwhile.
    if (state_ < 0)
        Enter(controller_->defaultStateIndex(), 0);
    else
        playback_.Rebind(*gameObject());
}

void Animator::OnDisable() {
    AnimatedBehaviour::OnDisable();
    if (!keepStateOnDisable) ResetRuntime();
}

// True when the exit time has been reached and all conditions hold.
bool Animator::Holds(const AnimatorController::ResolvedTransition& t) const {
    // normalizedTime keeps growing over passes, so on a loop an exit time of 0.9 stays open after
    // the first pass. A clip that plays once stops at 1, so a higher exit time never opens for it.
    if (t.hasExitTime && playback_.normalizedTime() < t.exitTime) return false;
    for (const auto& c : t.conditions) {
        const ParamValue& v = values_[c.parameter];
        const bool isInt = controller_->parameters[c.parameter].type == AnimatorParameterType::Int;
        // Greater and Less serve both number types, so the parameter is read from the field that
        // its type uses.
        const float number = isInt ? static_cast<float>(v.i) : v.f;
        bool ok = false;
        switch (c.mode) {
            case AnimatorConditionMode::True:
            case AnimatorConditionMode::Trigger:
                ok = v.b;
                break;
            case AnimatorConditionMode::False:
                ok = !v.b;
                break;
            case AnimatorConditionMode::Greater:
                ok = number > c.value;
                break;
            case AnimatorConditionMode::Less:
                ok = number < c.value;
                break;
            case AnimatorConditionMode::Equals:
                // The condition's number is stored as a float and cut to a whole one here, so 2.7
                // compares as 2.
                ok = v.i == static_cast<int>(c.value);
                break;
            case AnimatorConditionMode::NotEqual:
                ok = v.i != static_cast<int>(c.value);
                break;
        }
        if (!ok) return false;
    }
    return true;
}

// Takes at most one transition. Those from any state come before those of the current state, and
// within each list the first that holds wins.
bool Animator::TryTransitions() {
    const AnimatorController::ResolvedTransition* taken = nullptr;
    for (const auto& t : controller_->anyTransitions_) {
        // Otherwise a condition that stays true, such as a bool, would restart the target state on
        // every frame.
        if (t.to == state_ && !t.canTransitionToSelf) continue;
        if (Holds(t)) {
            taken = &t;
            break;
        }
    }
    if (!taken) {
        for (const auto& t : controller_->stateTransitions_[state_]) {
            if (Holds(t)) {
                taken = &t;
                break;
            }
        }
    }
    if (!taken) return false;
    // Uses up just the triggers that the taken transition tested; others stay set for a later
    // transition.
    for (const auto& c : taken->conditions)
        if (c.mode == AnimatorConditionMode::Trigger) values_[c.parameter].b = false;
    Enter(taken->to, 0);
    return true;
}

// Transitions are checked before time moves, so a newly entered state gets the whole delta of this
// frame. Exit times are therefore compared with the time reached in the previous one.
void Animator::Advance(float deltaTime) {
    EnsureController();
    if (!controller_) return;
    if (state_ < 0) Enter(controller_->defaultStateIndex(), 0);
    TryTransitions();
    // Both speeds are limited to 0 or more, so two negative ones cannot multiply into forward
    // play. At 0 the first pose is still written.
    const float rate = std::max(0.0f, speed) * std::max(0.0f, controller_->states[state_].speed);
    playback_.Advance(deltaTime * rate, *this);
}

// ---------------------------------------------------------------- Animation

Animation::Animation(const Animation& other)
    : AnimatedBehaviour(other),
      clip(other.clip),
      clips(other.clips),
      playAutomatically(other.playAutomatically),
      wrapMode(other.wrapMode),
      entries_(other.entries_),
      default_(other.default_),
      loaded_(other.loaded_) {}

void Animation::EnsureClips() {
    if (loaded_) return;
    // Set before loading, because AddClip calls back into this method and would otherwise recurse.
    loaded_ = true;
    std::vector<std::string> paths = clips;
    // `clip` need not be repeated in `clips`; it is added at the end when missing.
    if (!clip.empty() && std::find(paths.begin(), paths.end(), clip) == paths.end()) paths.push_back(clip);
    for (const std::string& path : paths) {
        std::string error;
        auto loaded = AnimationClip::Load(path, error);
        if (!loaded) {
            ErrorChannel::Report(Str("Animation on \"", ObjectName(), "\": ", error));
            // A clip that fails to load is reported and skipped; the others stay usable.
            continue;
        }
        // A plain pointer, kept valid by the entry that AddClip makes. It is read before `loaded`
        // is moved away.
        if (path == clip) default_ = loaded.get();
        AddClip(std::move(loaded));
    }
}

// Adds a clip, or replaces the one of the same name while keeping its speed. A null clip is
// ignored, so each entry holds a clip and Find can read names without a test.
void Animation::AddClip(std::shared_ptr<const AnimationClip> c) {
    if (!c) return;
    // The clips from the fields go in first, so a clip added from code replaces its namesake and
    // not the other way round.
    EnsureClips();
    const int i = Find(c->name);
    if (i >= 0) {
        // Moves the default over to the new clip before the old one may be released, so default_
        // does not dangle.
        if (default_ == entries_[i].clip.get()) default_ = c.get();
        // Playback still holds the old clip, so it is stopped instead of running on under the new
        // one's name.
        if (playing_ == i) Stop();
        entries_[i].clip = std::move(c);
        return;
    }
    if (!default_ && clip.empty()) default_ = c.get();  // code-built players: the first clip is the default
    entries_.push_back({std::move(c), 1.0f});
}

const AnimationClip* Animation::GetClip(std::string_view name) const {
    const int i = Find(name);
    return i >= 0 ? entries_[i].clip.get() : nullptr;
}

int Animation::Find(std::string_view name) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].clip->name == name) return static_cast<int>(i);
    return -1;
}

bool Animation::Play(std::string_view name) {
    EnsureClips();
    const int i = Find(name);
    if (i < 0) {
        ErrorChannel::Report(Str("Animation on \"", ObjectName(), "\": no clip \"", name, "\""));
        return false;
    }
    // Playing the current clip again restarts it. The bump ends an Advance in progress, for
    // instance when an event calls Play.
    Bump();
    playing_ = i;
    // The player's wrapMode overrides the clip's; Default leaves the choice to the clip.
    playback_.Start(entries_[i].clip, wrapMode, *gameObject());
    return true;
}

bool Animation::Play() {
    EnsureClips();
    // No clip to play is not reported here, unlike an unknown name.
    if (!default_) return false;
    return Play(default_->name);
}

// Leaves the object in its current pose. The bump makes an Advance that is under way, as when
// called from an event, stop there.
void Animation::Stop() {
    Bump();
    playing_ = -1;
    playback_.Clear();
}

void Animation::Stop(std::string_view name) {
    if (playing_ >= 0 && entries_[playing_].clip->name == name) Stop();
}

bool Animation::IsPlaying() const {
    // A clip that ended with ClampForever still counts as playing; one with Once does not.
    return playing_ >= 0;
}

bool Animation::IsPlaying(std::string_view name) const {
    return playing_ >= 0 && entries_[playing_].clip->name == name;
}

void Animation::SetSpeed(std::string_view name, float speed) {
    EnsureClips();
    const int i = Find(name);
    if (i < 0) {
        ErrorChannel::Report(Str("Animation on \"", ObjectName(), "\": no clip \"", name, "\""));
        return;
    }
    // Kept with the entry, so it also applies to later plays, and a clip that is running picks it
    // up at its next advance.
    entries_[i].speed = speed;
}

float Animation::GetSpeed(std::string_view name) const {
    const int i = Find(name);
    return i >= 0 ? entries_[i].speed : 0.0f;
}

void Animation::OnCreate() {
    EnsureClips();
}

void Animation::OnEnable() {
    AnimatedBehaviour::OnEnable();
    EnsureClips();
    // With playAutomatically, each enabling starts the default clip from the beginning. Otherwise
    // a clip that was interrupted goes on from its old time with its targets looked up again.
    if (playAutomatically && default_)
        Play(default_->name);
    else if (playing_ >= 0)
        playback_.Rebind(*gameObject());
}

void Animation::Advance(float deltaTime) {
    if (playing_ < 0) return;
    const uint64_t gen = generation();
    const float rate = std::max(0.0f, entries_[playing_].speed);
    // The generation is compared as well, because a paused playback that only writes its pose
    // returns true even if that write switched the player off.
    if (!playback_.Advance(deltaTime * rate, *this) || generation() != gen) return;
    // ClampForever stays in the playing state with its finished pose.
    if (playback_.finished() && playback_.wrap() == WrapMode::Once) {
        playing_ = -1;  // the last pose stays
        Bump();
    }
}

// ---------------------------------------------------------------- registration

void RegisterAnimationTypes() {
    // The finders are handed any GameObject; the setters cast without a check, so each finder must
    // return exactly the type that its accessors expect.
    auto transformOf = [](GameObject& go) -> Object* { return go.transform(); };
    AnimatableProperties::RegisterVector3(
        "Transform", "localPosition", transformOf, [](Object& o) { return static_cast<Transform&>(o).localPosition(); },
        [](Object& o, Vector3 v) { static_cast<Transform&>(o).SetLocalPosition(v); });
    // Registered as one value, so Sample reads the three angles together and sets them in a single
    // call.
    AnimatableProperties::RegisterVector3(
        "Transform", "localEulerAngles", transformOf,
        [](Object& o) { return static_cast<Transform&>(o).localEulerAngles(); },
        [](Object& o, Vector3 v) { static_cast<Transform&>(o).SetLocalEulerAngles(v); });
    AnimatableProperties::RegisterVector3(
        "Transform", "localScale", transformOf, [](Object& o) { return static_cast<Transform&>(o).localScale(); },
        [](Object& o, Vector3 v) { static_cast<Transform&>(o).SetLocalScale(v); });
    AnimatableProperties::Register(
        "GameObject", "active", [](GameObject& go) -> Object* { return &go; },
        [](Object& o, float v) {
            auto& go = static_cast<GameObject&>(o);
            // Curves carry numbers, so above 0.5 counts as on. A linear curve from 1 to 0 over one
            // second switches the object off at 0.5.
            const bool on = v > 0.5f;
            // Runs on every sample, so SetActive is called only when the state really changes.
            if (go.activeSelf() != on) go.SetActive(on);
        });

    // "controller" fills just the path; the asset is loaded by EnsureController when first needed.
    RegisterType<Animator>("Animator")
        .Field("controller", &Animator::controllerPath)
        .Field("speed", &Animator::speed)
        .Field("keepStateOnDisable", &Animator::keepStateOnDisable);
    // The paths in "clip" and "clips" are read once by EnsureClips, so changing them after that
    // loads nothing new.
    RegisterType<Animation>("Animation")
        .Field("clip", &Animation::clip)
        .Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically)
        .Field("wrapMode", &Animation::wrapMode);
}

}  // namespace core
