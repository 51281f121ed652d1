// Animation: clips and curves, events, the Animator state machine and the legacy player.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Animator.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

using core::AnimationClip;
using core::AnimatorConditionMode;
using core::AnimatorController;
using core::AnimatorParameterType;
using core::KeyInterpolation;
using core::WrapMode;
using testing_support::EngineTest;

constexpr float kDt = 1.0f / 30.0f;

// Records the animation events it receives.
class Probe : public core::Behaviour {
public:
    std::vector<std::string> calls;
    void Hit() { calls.push_back("Hit"); }
    void Take(int n) { calls.push_back("Take " + std::to_string(n)); }
    void Say(std::string s) { calls.push_back("Say " + s); }
    // What pooled views and menus do from their events.
    void Switch(std::string state) {
        calls.push_back("Switch");
        GetComponent<core::Animator>()->Play(state);
    }
    void Vanish() {
        calls.push_back("Vanish");
        gameObject()->SetActive(false);
    }
    [[nodiscard]] int Count(const std::string& call) const {
        int n = 0;
        for (const auto& c : calls) n += c == call;
        return n;
    }
};

// Sets a bool in its per-frame hook; created after the animator it drives.
class Driver : public core::Behaviour {
public:
    core::Animator* animator = nullptr;
    bool run = false;
    void OnUpdate() override { animator->SetBool("run", run); }
};

class AnimatorTest : public EngineTest {
protected:
    AnimatorTest() {
        core::RegisterAnimationTypes();
        core::RegisterType<Probe>("AnimProbe")
            .Method("Hit", &Probe::Hit)
            .Method("Take", &Probe::Take)
            .Method("Say", &Probe::Say)
            .Method("Switch", &Probe::Switch)
            .Method("Vanish", &Probe::Vanish);
    }

    // A clip holding localPosition.x at `x`, with events named by the methods of Probe.
    static std::shared_ptr<AnimationClip> Clip(std::string name, float length, WrapMode wrap, float x = 0) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = std::move(name);
        clip->length = length;
        clip->wrapMode = wrap;
        core::AnimationCurve curve;
        curve.AddKey(0, x, KeyInterpolation::Step);
        clip->AddCurve("", "Transform", "localPosition.x", curve);
        return clip;
    }

    static std::shared_ptr<AnimatorController> Built(std::shared_ptr<AnimatorController> c) {
        std::string error;
        EXPECT_TRUE(c->Build(error)) << error;
        return c;
    }

    // An object with a probe and an animator running `controller`.
    core::Animator* MakeAnimator(std::shared_ptr<const AnimatorController> controller, Probe** probe = nullptr) {
        core::GameObject* go = core::GameObject::Create("Zombie");
        Probe* p = go->AddComponent<Probe>();
        if (probe) *probe = p;
        auto* animator = go->AddComponent<core::Animator>();
        animator->SetController(std::move(controller));
        return animator;
    }

    core::Animation* MakeAnimation(std::shared_ptr<const AnimationClip> clip, WrapMode wrap, Probe** probe) {
        core::GameObject* go = core::GameObject::Create("Panel");
        *probe = go->AddComponent<Probe>();
        auto* animation = go->AddComponent<core::Animation>();
        animation->wrapMode = wrap;
        animation->AddClip(std::move(clip));
        animation->Play();
        return animation;
    }
};

// ---------------------------------------------------------------- state machine

TEST_F(AnimatorTest, BoolParametersPickTheClip) {
    auto c = std::make_shared<AnimatorController>();
    for (const char* p : {"run", "attack", "dead"}) c->parameters.push_back({p, AnimatorParameterType::Bool});
    c->states = {{"Idle", Clip("Idle", 1, WrapMode::Loop, 0)},
                 {"Run", Clip("Run", 1, WrapMode::Loop, 1)},
                 {"Attack", Clip("Attack", 1, WrapMode::Loop, 2)},
                 {"Dead", Clip("Dead", 1, WrapMode::Once, 3)}};
    // Dead wins over everything; from any state, as the zombies' views use it.
    c->transitions = {{"*", "Dead", {{"dead", AnimatorConditionMode::True}}},
                      {"*", "Run", {{"run", AnimatorConditionMode::True}, {"attack", AnimatorConditionMode::False}}},
                      {"*", "Attack", {{"attack", AnimatorConditionMode::True}}},
                      {"*",
                       "Idle",
                       {{"run", AnimatorConditionMode::False},
                        {"attack", AnimatorConditionMode::False},
                        {"dead", AnimatorConditionMode::False}}}};
    auto controller = Built(c);

    struct Case {
        bool run, attack, dead;
        const char* state;
        float x;
    } cases[] = {
        {false, false, false, "Idle", 0}, {true, false, false, "Run", 1}, {false, true, false, "Attack", 2},
        {true, true, false, "Attack", 2}, {true, false, true, "Dead", 3}, {false, false, true, "Dead", 3},
    };
    for (const Case& k : cases) {
        core::Animator* a = MakeAnimator(controller);
        a->SetBool("run", k.run);
        a->SetBool("attack", k.attack);
        a->SetBool("dead", k.dead);
        Frames(3);
        SCOPED_TRACE(k.state);
        EXPECT_TRUE(a->GetCurrentStateInfo().IsName(k.state)) << a->GetCurrentStateInfo().name;
        EXPECT_FLOAT_EQ(a->transform()->localPosition().x, k.x);
        core::DestroyImmediate(a->gameObject());
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(AnimatorTest, ATriggerIsConsumedByTheTransitionThatTookIt) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"go", AnimatorParameterType::Trigger}, {"other", AnimatorParameterType::Trigger}};
    c->states = {
        {"A", Clip("A", 1, WrapMode::Loop)}, {"B", Clip("B", 1, WrapMode::Loop)}, {"C", Clip("C", 1, WrapMode::Loop)}};
    c->transitions = {{"A", "B", {{"go", AnimatorConditionMode::Trigger}}},
                      {"B", "C", {{"go", AnimatorConditionMode::Trigger}}}};
    core::Animator* a = MakeAnimator(Built(c));

    a->SetTrigger("go");
    Frames(5);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("B"));  // not carried on to C
    EXPECT_FALSE(a->GetTrigger("go"));

    a->SetTrigger("go");
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("C"));

    // A trigger no transition tests stays set until one does or it is reset.
    a->SetTrigger("other");
    Frames(3);
    EXPECT_TRUE(a->GetTrigger("other"));
    a->ResetTrigger("other");
    EXPECT_FALSE(a->GetTrigger("other"));
}

TEST_F(AnimatorTest, ExitTimeAndNumberConditions) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"speed", AnimatorParameterType::Float}, {"variant", AnimatorParameterType::Int}};
    c->states = {{"Intro", Clip("Intro", 0.5f, WrapMode::Once)},
                 {"Idle", Clip("Idle", 1, WrapMode::Loop)},
                 {"Walk", Clip("Walk", 1, WrapMode::Loop)},
                 {"Special", Clip("Special", 1, WrapMode::Loop)}};
    core::AnimatorTransition introDone{"Intro", "Idle", {}};
    introDone.hasExitTime = true;
    introDone.exitTime = 1;
    c->transitions = {introDone,
                      {"Idle", "Walk", {{"speed", AnimatorConditionMode::Greater, 0.1f}}},
                      {"Walk", "Idle", {{"speed", AnimatorConditionMode::Less, 0.1f}}},
                      {"Idle", "Special", {{"variant", AnimatorConditionMode::Equals, 3}}}};
    core::Animator* a = MakeAnimator(Built(c));

    Frames(10);  // 0.33 s of a 0.5 s intro
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Intro"));
    Frames(10);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Idle"));

    a->SetFloat("speed", 0.5f);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Walk"));
    a->SetFloat("speed", 0);
    a->SetInteger("variant", 3);
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Idle"));
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Special"));
}

// The animation pass runs after every per-frame hook, so a value set in a hook is
// acted on in the same frame whatever the creation order.
TEST_F(AnimatorTest, ParametersSetInPerFrameHooksActInTheSameFrame) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"run", AnimatorParameterType::Bool}};
    c->states = {{"Idle", Clip("Idle", 1, WrapMode::Loop, 0)}, {"Run", Clip("Run", 1, WrapMode::Loop, 5)}};
    c->transitions = {{"Idle", "Run", {{"run", AnimatorConditionMode::True}}}};
    core::Animator* a = MakeAnimator(Built(c));
    auto* driver = core::GameObject::Create("Driver")->AddComponent<Driver>();
    driver->animator = a;
    Frames(2);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Idle"));
    driver->run = true;
    Frames(1);
    EXPECT_TRUE(a->GetCurrentStateInfo().IsName("Run"));
    EXPECT_FLOAT_EQ(a->transform()->localPosition().x, 5);
}

TEST_F(AnimatorTest, EndCallbackOfAStatePlayedByName) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Idle", Clip("Idle", 1, WrapMode::Loop)},
                 {"Show", Clip("Show", 0.5f, WrapMode::Once)},
                 {"Spin", Clip("Spin", 0.5f, WrapMode::Loop)}};
    auto controller = Built(c);

    struct Case {
        const char* state;
        int frames;
        const char* interruptWith;  ///< played after 5 frames, or null
        int expected;
    } cases[] = {
        {"Show", 10, nullptr, 0},                            // 0.33 s: not yet at the end
        {"Show", 20, nullptr, 1}, {"Show", 90, nullptr, 1},  // held at the end: still once
        {"Spin", 90, nullptr, 1},                            // a loop ends its first pass once
        {"Show", 90, "Idle", 0},                             // replaced before its end: dropped
    };
    for (const Case& k : cases) {
        core::Animator* a = MakeAnimator(controller);
        Frames(1);
        int ended = 0;
        a->Play(k.state, [&ended] { ++ended; });
        for (int f = 0; f < k.frames; ++f) {
            if (f == 5 && k.interruptWith) a->Play(k.interruptWith);
            Frames(1);
        }
        EXPECT_EQ(ended, k.expected) << k.state << " over " << k.frames << " frames";
        core::DestroyImmediate(a->gameObject());
    }
}

TEST_F(AnimatorTest, DisablingReturnsToTheDefaultStateUnlessKept) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"dead", AnimatorParameterType::Bool}};
    c->states = {{"Idle", Clip("Idle", 1, WrapMode::Loop, 0)}, {"Dead", Clip("Dead", 1, WrapMode::Once, 3)}};
    c->transitions = {{"*", "Dead", {{"dead", AnimatorConditionMode::True}}}};
    auto controller = Built(c);
    for (bool keep : {false, true}) {
        core::Animator* a = MakeAnimator(controller);
        a->keepStateOnDisable = keep;
        a->SetBool("dead", true);
        Frames(2);
        ASSERT_TRUE(a->GetCurrentStateInfo().IsName("Dead"));
        // Back to the pool and out again, as pooled views are.
        a->gameObject()->SetActive(false);
        a->gameObject()->SetActive(true);
        EXPECT_EQ(a->GetBool("dead"), keep);
        EXPECT_TRUE(a->GetCurrentStateInfo().IsName(keep ? "Dead" : "Idle"));
        Frames(2);
        EXPECT_TRUE(a->GetCurrentStateInfo().IsName(keep ? "Dead" : "Idle"));
        core::DestroyImmediate(a->gameObject());
    }
}

// ---------------------------------------------------------------- events

TEST_F(AnimatorTest, AnEventFiresOncePerPassOverItsTime) {
    struct Case {
        const char* what;
        WrapMode wrap;
        float eventTime;
        std::vector<float> frames;  ///< frame lengths in seconds
        int expected;
    };
    const std::vector<float> frames100(100, kDt);  // 3.33 s in 30 Hz frames
    const std::vector<float> frames75(75, kDt);    // 2.5 s
    const Case cases[] = {
        {"once, middle", WrapMode::Once, 0.5f, frames100, 1},
        {"once, start", WrapMode::Once, 0.0f, frames100, 1},
        {"once, end", WrapMode::Once, 1.0f, frames100, 1},
        {"once, skipped over", WrapMode::Once, 0.5f, {5.0f}, 1},
        {"once, end skipped to", WrapMode::Once, 1.0f, {5.0f}, 1},
        {"clamp, end", WrapMode::ClampForever, 1.0f, frames100, 1},
        {"loop, middle", WrapMode::Loop, 0.5f, frames100, 4 - 1},  // 0.5, 1.5, 2.5
        {"loop, start", WrapMode::Loop, 0.0f, frames100, 4},       // 0, 1, 2, 3
        {"loop, end", WrapMode::Loop, 1.0f, frames100, 3},         // 1, 2, 3
        {"loop, skipped over", WrapMode::Loop, 0.5f, {3.3f}, 3},
        {"loop, start skipped over", WrapMode::Loop, 0.0f, {kDt, 3.3f}, 4},
        {"pingpong, quarter", WrapMode::PingPong, 0.25f, frames75, 3},  // 0.25, 1.75, 2.25
        {"pingpong, turning point", WrapMode::PingPong, 1.0f, frames75, 1},
        {"pingpong, start", WrapMode::PingPong, 0.0f, frames75, 2},  // 0 and 2
    };
    for (const Case& k : cases) {
        auto clip = Clip("Clip", 1, WrapMode::Once);
        clip->AddEvent(k.eventTime, "Hit");
        Probe* probe = nullptr;
        core::Animation* animation = MakeAnimation(clip, k.wrap, &probe);
        for (float dt : k.frames) engine->RunFrame(dt);
        EXPECT_EQ(probe->Count("Hit"), k.expected) << k.what;
        core::DestroyImmediate(animation->gameObject());
    }
}

TEST_F(AnimatorTest, EventArgumentsFromAClipAsset) {
    assets.Write("resources/Fx/talk.anim.json", R"({
        "length": 1,
        "events": [
            { "time": 0.1, "function": "Take", "argument": 3 },
            { "time": 0.2, "function": "Say", "argument": "boom" },
            { "time": 0.3, "function": "Hit" },
            { "time": 0.4, "function": "Take", "argument": 2.0 },
            { "time": 0.4, "function": "Hit" }
        ]
    })");
    std::string error;
    auto clip = AnimationClip::Load("Fx/talk", error);
    ASSERT_TRUE(clip) << error;
    EXPECT_EQ(clip->name, "talk");
    Probe* probe = nullptr;
    MakeAnimation(clip, WrapMode::Default, &probe);
    Frames(40);
    const std::vector<std::string> expected = {"Take 3", "Say boom", "Hit", "Take 2", "Hit"};
    EXPECT_EQ(probe->calls, expected);
    EXPECT_TRUE(errors().empty());
}

TEST_F(AnimatorTest, AttackHitsEveryLoopAndDeathEndsOnceFromATemplate) {
    assets.Write("resources/Zombie/attack.anim.json", R"({
        "length": 0.5, "wrapMode": "loop",
        "curves": [ { "path": "Arm", "component": "Transform", "property": "localEulerAngles.x",
                      "keys": [ [0, 0], [0.25, 60], [0.5, 0] ] } ],
        "events": [ { "time": 0.25, "function": "Hit" } ] })");
    assets.Write("resources/Zombie/dead.anim.json", R"({
        "length": 1,
        "events": [ { "time": 1, "function": "Say", "argument": "dead" } ] })");
    assets.Write("resources/Zombie/idle.anim.json", R"({ "length": 1, "wrapMode": "loop" })");
    assets.Write("resources/Zombie/zombie.controller.json", R"({
        "parameters": [ { "name": "attack", "type": "bool" }, { "name": "dead", "type": "bool" } ],
        "states": [ { "name": "Idle", "clip": "Zombie/idle" },
                    { "name": "Attack", "clip": "Zombie/attack" },
                    { "name": "Dead", "clip": "Zombie/dead" } ],
        "transitions": [
            { "from": "*", "to": "Dead", "conditions": [ { "parameter": "dead", "mode": "true" } ] },
            { "from": "Idle", "to": "Attack", "conditions": [ { "parameter": "attack", "mode": "true" } ] } ] })");
    assets.Write("resources/Zombie/view.json", R"({
        "name": "Zombie",
        "components": [ { "type": "AnimProbe" }, { "type": "Animator", "controller": "Zombie/zombie" } ],
        "children": [ { "name": "Arm" } ] })");
    std::string error;
    auto view = core::TemplateAsset::Load("Zombie/view", error);
    ASSERT_TRUE(view) << error;
    core::GameObject* zombie = core::Instantiate(*view);
    auto* animator = zombie->GetComponent<core::Animator>();
    auto* probe = zombie->GetComponent<Probe>();
    ASSERT_TRUE(animator && animator->controller());

    animator->SetBool("attack", true);
    Frames(61);  // 2 s of a 0.5 s loop, hits at 0.25, 0.75, 1.25, 1.75
    EXPECT_EQ(probe->Count("Hit"), 4);
    EXPECT_GT(zombie->transform()->Find("Arm")->localEulerAngles().x, 1.0f);

    animator->SetBool("dead", true);
    Frames(90);
    EXPECT_EQ(probe->Count("Say dead"), 1);
    EXPECT_EQ(probe->Count("Hit"), 4);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(AnimatorTest, AnEventWithoutReceiverIsReportedOnce) {
    auto clip = Clip("Loop", 0.2f, WrapMode::Loop);
    clip->AddEvent(0.1f, "Nobody");
    Probe* probe = nullptr;
    MakeAnimation(clip, WrapMode::Default, &probe);
    Frames(60);
    int reports = 0;
    for (const auto& e : errors()) reports += e.find("\"Nobody\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// An event that changes what plays, or switches the object off, ends the sweep of the
// clip it came from: later events of that clip do not fire on the new state.
TEST_F(AnimatorTest, EventsThatChangeThePlayerStopTheOldClip) {
    auto a = Clip("A", 1, WrapMode::Loop, 1);
    a->AddEvent(0.1f, "Switch", std::string("B"));
    a->AddEvent(0.1f, "Hit");
    a->AddEvent(0.2f, "Hit");
    auto vanish = Clip("Vanish", 1, WrapMode::Once, 7);
    vanish->AddEvent(0.1f, "Vanish");
    vanish->AddEvent(0.1f, "Hit");
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"A", a}, {"B", Clip("B", 1, WrapMode::Loop, 2)}, {"Vanish", vanish}};
    auto controller = Built(c);

    Probe* probe = nullptr;
    core::Animator* animator = MakeAnimator(controller, &probe);
    engine->RunFrame(0.5f);  // passes over all three events in one frame
    EXPECT_EQ(probe->calls, std::vector<std::string>{"Switch"});
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("B"));
    Frames(2);
    EXPECT_FLOAT_EQ(animator->transform()->localPosition().x, 2);

    animator->Play("Vanish");
    engine->RunFrame(0.5f);
    EXPECT_FALSE(animator->gameObject()->activeSelf());
    EXPECT_EQ(probe->Count("Hit"), 0);
    animator->gameObject()->SetActive(true);  // back from the pool: the default state
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("A"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(AnimatorTest, ClonesStartFreshWithTheSameAssets) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"run", AnimatorParameterType::Bool}};
    c->states = {{"Idle", Clip("Idle", 1, WrapMode::Loop, 0)}, {"Run", Clip("Run", 1, WrapMode::Loop, 4)}};
    c->transitions = {{"Idle", "Run", {{"run", AnimatorConditionMode::True}}}};
    core::Animator* original = MakeAnimator(Built(c));
    original->gameObject()->AddComponent<core::Animation>()->AddClip(Clip("Wave", 1, WrapMode::Loop, 4));
    original->speed = 2;
    original->SetBool("run", true);
    Frames(2);

    core::GameObject* copy = core::Instantiate(*original->gameObject());
    auto* animator = copy->GetComponent<core::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->controller(), original->controller());
    EXPECT_FLOAT_EQ(animator->speed, 2);
    EXPECT_FALSE(animator->GetBool("run"));
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(copy->GetComponent<core::Animation>()->GetClip("Wave"));
    Frames(2);
    EXPECT_TRUE(animator->GetCurrentStateInfo().IsName("Idle"));
    EXPECT_TRUE(original->GetCurrentStateInfo().IsName("Run"));
}

TEST_F(AnimatorTest, UnknownParametersAreReportedOncePerName) {
    auto c = std::make_shared<AnimatorController>();
    c->parameters = {{"run", AnimatorParameterType::Bool}};
    c->states = {{"Idle", nullptr}};
    core::Animator* a = MakeAnimator(Built(c));
    for (int i = 0; i < 10; ++i) {
        a->SetBool("jump", true);
        a->SetFloat("run", 1);  // wrong type
        a->Play("Nowhere");
    }
    int jump = 0, run = 0, nowhere = 0;
    for (const auto& e : errors()) {
        jump += e.find("\"jump\"") != std::string::npos;
        run += e.find("\"run\"") != std::string::npos;
        nowhere += e.find("\"Nowhere\"") != std::string::npos;
    }
    EXPECT_EQ(jump, 1);
    EXPECT_EQ(run, 1);
    EXPECT_EQ(nowhere, 10);  // each play call is its own mistake
    EXPECT_FALSE(a->GetBool("jump"));
}

// ---------------------------------------------------------------- curves and the legacy player

TEST_F(AnimatorTest, KeyInterpolation) {
    struct Case {
        KeyInterpolation interpolation;
        float time;
        float expected;
    } cases[] = {
        {KeyInterpolation::Linear, -1, 0},   {KeyInterpolation::Linear, 0.25f, 2.5f},
        {KeyInterpolation::Linear, 2, 10},   {KeyInterpolation::Step, 0.25f, 0},
        {KeyInterpolation::Step, 0.99f, 0},  {KeyInterpolation::Step, 1, 10},
        {KeyInterpolation::Smooth, 0.5f, 5}, {KeyInterpolation::Smooth, 0.25f, 1.5625f},
    };
    for (const Case& k : cases) {
        core::AnimationCurve curve;
        curve.AddKey(0, 0, k.interpolation);
        curve.AddKey(1, 10, k.interpolation);
        EXPECT_NEAR(curve.Evaluate(k.time), k.expected, 1e-4f) << static_cast<int>(k.interpolation) << " at " << k.time;
    }
}

TEST_F(AnimatorTest, StepAndLinearKeysDriveTheTransform) {
    for (KeyInterpolation interpolation : {KeyInterpolation::Linear, KeyInterpolation::Step}) {
        auto clip = std::make_shared<AnimationClip>();
        clip->name = "Slide";
        clip->length = 1;
        core::AnimationCurve curve;
        curve.AddKey(0, 0, interpolation);
        curve.AddKey(1, 10, interpolation);
        ASSERT_TRUE(clip->AddCurve("", "Transform", "localPosition.y", curve));
        Probe* probe = nullptr;
        core::Animation* animation = MakeAnimation(clip, WrapMode::Default, &probe);
        Frames(15);  // half way
        const float y = animation->transform()->localPosition().y;
        if (interpolation == KeyInterpolation::Linear)
            EXPECT_NEAR(y, 5.0f, 0.01f);
        else
            EXPECT_FLOAT_EQ(y, 0.0f);
        Frames(30);
        EXPECT_FLOAT_EQ(animation->transform()->localPosition().y, 10.0f);
        EXPECT_FALSE(animation->IsPlaying());
        core::DestroyImmediate(animation->gameObject());
    }
}

// Euler channels are written together: written one at a time through the rotation,
// x = 120 reads back as (60, 180, 180) and the later channels would land on that.
TEST_F(AnimatorTest, EulerChannelsAreWrittenTogether) {
    const core::Vector3 target(120, 30, 10);
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Turn";
    clip->length = 1;
    const float values[] = {target.x, target.y, target.z};
    const char* names[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
    for (int i = 0; i < 3; ++i) {
        core::AnimationCurve curve;
        curve.AddKey(0, values[i]);
        clip->AddCurve("", "Transform", names[i], curve);
    }
    Probe* probe = nullptr;
    core::Animation* animation = MakeAnimation(clip, WrapMode::Default, &probe);
    Frames(2);
    EXPECT_LT(core::Quaternion::Angle(animation->transform()->localRotation(), core::Quaternion::Euler(target)), 0.01f);
}

TEST_F(AnimatorTest, LegacyPlayerPlaysNamedClips) {
    core::GameObject* go = core::GameObject::Create("Popup");
    go->SetActive(false);
    auto* animation = go->AddComponent<core::Animation>();
    animation->AddClip(Clip("Show", 0.5f, WrapMode::Once, 1));
    animation->AddClip(Clip("Pulse", 0.5f, WrapMode::Loop, 2));
    go->SetActive(true);  // plays the default (first) clip
    EXPECT_TRUE(animation->IsPlaying("Show"));
    Frames(20);
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FLOAT_EQ(go->transform()->localPosition().x, 1);

    animation->SetSpeed("Pulse", 2);
    EXPECT_TRUE(animation->Play("Pulse"));
    Frames(60);
    EXPECT_TRUE(animation->IsPlaying("Pulse"));
    EXPECT_FALSE(animation->IsPlaying("Show"));
    animation->Stop();
    EXPECT_FALSE(animation->IsPlaying());
    EXPECT_FALSE(animation->Play("Missing"));
    EXPECT_TRUE(ErrorContains("no clip \"Missing\""));

    // A clamp-forever override holds the end and keeps playing.
    animation->wrapMode = WrapMode::ClampForever;
    animation->Play("Show");
    Frames(60);
    EXPECT_TRUE(animation->IsPlaying("Show"));
}

TEST_F(AnimatorTest, TimeScaleZeroFreezesPlayers) {
    auto c = std::make_shared<AnimatorController>();
    c->states = {{"Show", Clip("Show", 0.5f, WrapMode::Once)}};
    core::Animator* animator = MakeAnimator(Built(c));
    auto loop = Clip("Loop", 0.5f, WrapMode::Loop);
    loop->AddEvent(0.25f, "Hit");
    Probe* probe = nullptr;
    core::Animation* animation = MakeAnimation(loop, WrapMode::Default, &probe);
    Frames(1);
    int ended = 0;
    animator->Play("Show", [&ended] { ++ended; });

    core::Time::SetTimeScale(0);
    Frames(60);
    EXPECT_EQ(ended, 0);
    EXPECT_FLOAT_EQ(animator->GetCurrentStateInfo().normalizedTime, 0);
    EXPECT_EQ(probe->Count("Hit"), 0);
    const float frozen = animation->time();

    Frames(5);
    EXPECT_FLOAT_EQ(animation->time(), frozen);
    core::Time::SetTimeScale(1);
    Frames(30);
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(probe->Count("Hit"), 2);
}

// ---------------------------------------------------------------- assets

TEST_F(AnimatorTest, ClipAssetErrorsNameTheFileAndField) {
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({ "wrapMode": "loop" })", "length: missing"},
        {R"({ "length": 0 })", "length: must be a number above 0"},
        {R"({ "lenght": 1 })", "unknown field \"lenght\""},
        {R"({ "length": 1, "wrapMode": "bounce" })", "wrapMode"},
        {R"({ "length": 1, "curves": [ { "component": "Transform", "property": "localPosition.w",
              "keys": [[0, 1]] } ] })",
         "curves[0].property"},
        {R"({ "length": 1, "curves": [ { "component": "Transform", "property": "localScale.x",
              "keys": [[0, 1], [0.5, 2], [0.5, 3]] } ] })",
         "curves[0].keys[2]"},
        {R"({ "length": 1, "curves": [ { "component": "Transform", "property": "localScale.x",
              "keys": [[0, 1], { "time": 1, "value": 2, "interpolation": "cubic" }] } ] })",
         "curves[0].keys[1].interpolation"},
        {R"({ "length": 1, "curves": [ { "path": "../up", "component": "Transform", "property": "localScale.x",
              "keys": [[0, 1]] } ] })",
         "curves[0].path"},
        {R"({ "length": 1, "events": [ { "time": 1.5, "function": "Hit" } ] })", "events[0].time"},
        {R"({ "length": 1, "events": [ { "time": 0.5 } ] })", "events[0].function: missing"},
        {R"({ "length": 1, "events": [ { "time": 0.5, "function": "Hit", "argument": [1] } ] })", "events[0].argument"},
        {R"({ "length": 1, )", "malformed JSON"},
    };
    for (const Case& k : cases) {
        core::AnimationClip::ClearCache();
        assets.Write("resources/Ui/bad.anim.json", k.text);
        std::string error;
        EXPECT_FALSE(AnimationClip::Load("Ui/bad", error)) << k.text;
        EXPECT_NE(error.find("resources/Ui/bad.anim.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(AnimationClip::Load("../secret", error));
    EXPECT_NE(error.find("refused"), std::string::npos);
}

TEST_F(AnimatorTest, ControllerAssetErrorsNameTheFileAndField) {
    assets.Write("resources/Ok/a.anim.json", R"({ "length": 1 })");
    assets.Write("resources/Ok/broken.anim.json", R"({ "length": -1 })");
    struct Case {
        const char* text;
        const char* field;
    } cases[] = {
        {R"({ "states": [] })", "states: a controller needs at least one state"},
        {R"({ "states": [ { "name": "A", "clip": "Ok/none" } ] })", "states[0].clip"},
        {R"({ "states": [ { "name": "A", "clip": "Ok/broken" } ] })", "resources/Ok/broken.anim.json: length"},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "A", "to": "B",
              "conditions": [] , "exitTime": 1 } ] })",
         "transitions[0].to: no state \"B\""},
        {R"({ "states": [ { "name": "A" } ], "transitions": [ { "from": "*", "to": "A" } ] })",
         "transitions[0]: a transition needs a condition or an exit time"},
        {R"({ "parameters": [ { "name": "go", "type": "trigger" } ], "states": [ { "name": "A" } ],
              "transitions": [ { "from": "*", "to": "A", "conditions": [ { "parameter": "go", "mode": "true" } ] } ] })",
         "transitions[0].conditions[0].mode"},
        {R"({ "parameters": [ { "name": "n", "type": "int" } ], "states": [ { "name": "A" } ],
              "transitions": [ { "from": "*", "to": "A", "conditions": [ { "parameter": "n", "mode": "greater" } ] } ] })",
         "transitions[0].conditions[0].value: missing"},
        {R"({ "parameters": [ { "name": "x", "type": "vector" } ], "states": [ { "name": "A" } ] })",
         "parameters[0].type"},
        {R"({ "states": [ { "name": "A" } ], "defaultState": "B" })", "defaultState"},
    };
    for (const Case& k : cases) {
        core::AnimatorController::ClearCache();
        assets.Write("resources/Ok/bad.controller.json", k.text);
        std::string error;
        EXPECT_FALSE(AnimatorController::Load("Ok/bad", error)) << k.text;
        EXPECT_NE(error.find("resources/Ok/bad.controller.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
    }
}

TEST_F(AnimatorTest, TemplateFieldsAreCheckedAndABadControllerIsReported) {
    std::string error;
    EXPECT_FALSE(core::TemplateAsset::Parse(
        "resources/t.json", R"({ "components": [ { "type": "Animation", "wrapMode": "sometimes" } ] })", error));
    EXPECT_NE(error.find("wrapMode"), std::string::npos) << error;

    auto asset = core::TemplateAsset::Parse(
        "resources/t.json",
        R"({ "name": "Door", "components": [ { "type": "Animator", "controller": "Nope/door" } ] })", error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* door = core::Instantiate(*asset);
    EXPECT_FALSE(door->GetComponent<core::Animator>()->controller());
    EXPECT_TRUE(ErrorContains("Nope/door"));
    Frames(2);  // a player without a controller does nothing
}

}  // namespace
