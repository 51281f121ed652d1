// Animation players: the state-machine `Animator` with its controller, and the
// legacy-style `Animation` that plays named clips.
//
// Both advance once per frame in game time, after every per-frame hook of the update
// phase (a handler of Phase::Update), players in creation order: parameters set by
// per-frame hooks take effect in the same frame, and late hooks see the new pose. A
// player advances from the frame of its first-frame hook on, only while active and
// enabled; at time scale 0 it stands still. Curves bind to their objects when a clip
// starts and on enable; a curve whose child or component is missing is skipped. At each
// step the pose is written first, then the events passed over fire in time order: once
// per pass over their time, also when a long frame jumps over it, at 0 when a pass starts
// and at the clip end.
//
// Controller asset, "resources/<path>.controller.json":
//   { "parameters": [ { "name": "run", "type": "bool", "default": false },   bool, trigger, float, int
//                     { "name": "hit", "type": "trigger" } ],
//     "states": [ { "name": "Idle", "clip": "Zombie/Idle", "speed": 1 },    clip and speed optional
//                 { "name": "Run", "clip": "Zombie/Run" } ],
//     "defaultState": "Idle",                                                the first state otherwise
//     "transitions": [ { "from": "*", "to": "Run",                           "*" is any state
//                        "conditions": [ { "parameter": "run", "mode": "true" } ],
//                        "exitTime": 0.9,                                     optional, normalized
//                        "canTransitionToSelf": false } ] }                   any-state ones only
// Condition modes: "true" and "false" (bool), "trigger", "greater" and "less" (float or
// int, with "value"), "equals" and "notEqual" (int, with "value"). A transition needs a
// condition or an exit time. Transitions are instant (no blending): each frame the
// any-state transitions, then the current state's, are tried in file order and the first
// whose conditions all hold is taken; it consumes the triggers it tested. Then the state
// advances by deltaTime x animator speed x state speed (speeds below 0 count as 0).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AnimationClip.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Log.h"

namespace core {

// Registers "Animator" and "Animation" and the transform and object properties clips
// animate (Transform localPosition/localEulerAngles/localScale .x/.y/.z, GameObject active).
void RegisterAnimationTypes();

// ---------------------------------------------------------------- controller

enum class AnimatorParameterType { Float, Int, Bool, Trigger };

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0;
    int defaultInt = 0;
    bool defaultBool = false;
};

enum class AnimatorConditionMode { True, False, Trigger, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
    std::string parameter;
    AnimatorConditionMode mode = AnimatorConditionMode::True;
    float value = 0;  ///< threshold for the number modes
};

struct AnimatorTransition {
    std::string from;  ///< a state name; "*" for any state
    std::string to;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1;  ///< normalized time of the source state (passes included) to wait for
    bool canTransitionToSelf = false;
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<const AnimationClip> clip;  ///< may be empty
    float speed = 1;
};

class AnimatorController {
public:
    static constexpr std::string_view AnyState = "*";

    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> transitions;
    std::string defaultState;  ///< empty: the first state

    // Checks names and resolves them; false with `error` naming what is wrong. Players
    // only take built controllers.
    bool Build(std::string& error);
    [[nodiscard]] bool built() const { return built_; }

    [[nodiscard]] int FindState(std::string_view name) const;
    [[nodiscard]] int FindParameter(std::string_view name) const;
    [[nodiscard]] int defaultStateIndex() const { return defaultIndex_; }

    // Parses and builds a controller asset; null with `error` naming file and field.
    static std::shared_ptr<AnimatorController> Parse(std::string_view file, std::string_view text, std::string& error);
    // Loads "resources/<path>.controller.json" (and the clips it names); loaded ones are shared.
    static std::shared_ptr<const AnimatorController> Load(std::string_view path, std::string& error);
    static void ClearCache();

private:
    friend class Animator;
    struct ResolvedCondition {
        int parameter;
        AnimatorConditionMode mode;
        float value;
    };
    struct ResolvedTransition {
        int to;
        bool hasExitTime;
        float exitTime;
        bool canTransitionToSelf;
        std::vector<ResolvedCondition> conditions;
    };
    std::vector<ResolvedTransition> anyTransitions_;
    std::vector<std::vector<ResolvedTransition>> stateTransitions_;  ///< by source state
    int defaultIndex_ = -1;
    bool built_ = false;
};

// ---------------------------------------------------------------- players

class AnimatedBehaviour;

// The playing position in one clip on one object: bindings, time, passes, events.
class ClipPlayback {
public:
    void Start(std::shared_ptr<const AnimationClip> clip, WrapMode wrap, GameObject& object, float startTime = 0);
    void Clear();
    // Binds the curves to the object's properties again (after the hierarchy changed).
    void Rebind(GameObject& object);
    // Moves on by `delta` clip seconds, writes the pose and fires what was passed over.
    // False when a callback changed what `owner` plays (the rest is then skipped).
    bool Advance(float delta, AnimatedBehaviour& owner);
    void Sample();

    [[nodiscard]] const AnimationClip* clip() const { return clip_.get(); }
    [[nodiscard]] WrapMode wrap() const { return wrap_; }
    [[nodiscard]] float time() const { return time_; }        ///< seconds within the current pass
    [[nodiscard]] int64_t passes() const { return passes_; }  ///< completed passes
    // Reached the end of a once or clamp-forever clip.
    [[nodiscard]] bool finished() const { return finished_; }
    [[nodiscard]] float normalizedTime() const;

    std::function<void()> onFirstPassEnd;  ///< runs once, when the first pass completes

private:
    struct Binding {
        const CurveBinding* curve;
        Ref<Object> target;
    };
    // Fires the events passed over between `from` and `to` (backwards when !forward).
    bool Sweep(float from, float to, bool includeFrom, bool forward, AnimatedBehaviour& owner);
    bool EndPass(AnimatedBehaviour& owner);

    std::shared_ptr<const AnimationClip> clip_;
    WrapMode wrap_ = WrapMode::Once;
    float time_ = 0;
    int64_t passes_ = 0;
    bool fresh_ = true;  ///< the next sweep includes its starting time (a pass start)
    bool finished_ = false;
    bool dirty_ = false;             ///< the pose needs writing even if time stands still
    std::vector<Binding> bindings_;  ///< grouped so that channels of one value are adjacent
};

// What both players share: the per-frame advance in creation order and event delivery.
class AnimatedBehaviour : public Behaviour {
public:
    ~AnimatedBehaviour() override;

    // Calls the event's method on every behaviour of this object that has it.
    void DeliverEvent(const AnimationEvent& event, const AnimationClip& clip);
    // Changes whenever what plays changes; callbacks compare it to know they were overtaken.
    [[nodiscard]] uint64_t generation() const { return generation_; }

protected:
    AnimatedBehaviour();
    AnimatedBehaviour(const AnimatedBehaviour& other);

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { started_ = true; }

    virtual void Advance(float deltaTime) = 0;
    void Bump() { ++generation_; }
    // Data errors are reported once per player and name, not every frame; `text` makes
    // the line only when it is reported.
    template <typename F>
    void ReportOnce(std::string_view key, F&& text) const {
        if (AlreadyReported(key)) return;
        reported_.emplace_back(key);
        ErrorChannel::Report(text());
    }
    [[nodiscard]] const std::string& ObjectName() const;

private:
    friend class AnimationDirector;
    [[nodiscard]] bool AlreadyReported(std::string_view key) const;
    uint64_t order_;  ///< creation order
    uint64_t generation_ = 0;
    bool started_ = false;
    mutable std::vector<std::string> reported_;
    std::vector<Behaviour*> receivers_;  ///< scratch for event delivery
};

// The state-machine player.
class Animator : public AnimatedBehaviour {
public:
    struct StateInfo {
        std::string_view name;     ///< empty when no state plays
        float normalizedTime = 0;  ///< passes included: 1.5 is half way through the second pass
        float length = 0;          ///< seconds
        float speed = 0;
        bool loop = false;
        [[nodiscard]] bool IsName(std::string_view n) const { return !name.empty() && name == n; }
    };

    Animator() = default;
    Animator(const Animator& other);

    // Template fields.
    std::string controllerPath;  ///< resource path of a controller asset
    float speed = 1;
    bool keepStateOnDisable = false;  ///< otherwise disabling returns to the default state and values

    void SetController(std::shared_ptr<const AnimatorController> controller);
    // Loads a controller asset; false (and reported) when it cannot.
    bool SetController(std::string_view path);
    [[nodiscard]] const AnimatorController* controller() const { return controller_.get(); }

    void SetBool(std::string_view name, bool value);
    void SetFloat(std::string_view name, float value);
    void SetInteger(std::string_view name, int value);
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    [[nodiscard]] float GetFloat(std::string_view name) const;
    [[nodiscard]] int GetInteger(std::string_view name) const;
    [[nodiscard]] bool GetTrigger(std::string_view name) const;
    [[nodiscard]] bool HasParameter(std::string_view name) const;
    [[nodiscard]] bool HasState(std::string_view name) const;

    // Switches to a state now (no transition); it plays from the next advance. An unknown
    // name is reported and changes nothing.
    void Play(std::string_view state, float normalizedTime = 0);
    // As Play; `onEnd` runs when the state's clip completes its first pass. It is dropped
    // when something else plays first.
    void Play(std::string_view state, std::function<void()> onEnd);

    [[nodiscard]] StateInfo GetCurrentStateInfo() const;

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void Advance(float deltaTime) override;

private:
    struct ParamValue {
        float f = 0;
        int i = 0;
        bool b = false;
    };
    void ResetRuntime();
    void EnsureController();
    void Enter(int state, float normalizedTime);
    bool TryTransitions();
    bool Holds(const AnimatorController::ResolvedTransition& t) const;
    int Param(std::string_view name, AnimatorParameterType type) const;
    bool PlayState(std::string_view state, float normalizedTime);

    std::shared_ptr<const AnimatorController> controller_;
    std::vector<ParamValue> values_;
    int state_ = -1;
    ClipPlayback playback_;
    bool triedLoad_ = false;
};

// The legacy-style player: named clips, one playing at a time.
class Animation : public AnimatedBehaviour {
public:
    Animation() = default;
    Animation(const Animation& other);

    // Template fields: resource paths of clip assets. `clip` is the default clip.
    std::string clip;
    std::vector<std::string> clips;
    bool playAutomatically = true;          ///< every enable restarts the default clip; disabling pauses
    WrapMode wrapMode = WrapMode::Default;  ///< Default: each clip's own

    // Adds a clip under its name (replacing one of the same name).
    void AddClip(std::shared_ptr<const AnimationClip> clip);
    [[nodiscard]] const AnimationClip* GetClip(std::string_view name) const;
    [[nodiscard]] size_t clipCount() const { return entries_.size(); }

    // Plays from the start, stopping what played; false (and reported) for an unknown name.
    bool Play(std::string_view name);
    bool Play();  ///< the default clip
    void Stop();
    void Stop(std::string_view name);
    [[nodiscard]] bool IsPlaying() const;
    [[nodiscard]] bool IsPlaying(std::string_view name) const;
    // The clip's playing speed (1 by default), kept across plays.
    void SetSpeed(std::string_view name, float speed);
    [[nodiscard]] float GetSpeed(std::string_view name) const;
    [[nodiscard]] float time() const { return playback_.time(); }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void Advance(float deltaTime) override;

private:
    struct Entry {
        std::shared_ptr<const AnimationClip> clip;
        float speed = 1;
    };
    void EnsureClips();
    int Find(std::string_view name) const;

    std::vector<Entry> entries_;
    const AnimationClip* default_ = nullptr;
    int playing_ = -1;
    ClipPlayback playback_;
    bool loaded_ = false;
};

}  // namespace core
