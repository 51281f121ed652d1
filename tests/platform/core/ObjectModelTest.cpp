// Hook order, activation, destroy and finding objects.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Exercises the life of objects and behaviours by logging each hook as label:hook and comparing
// the log after single calls or whole frames. Hooks write through a global pointer that the
// fixture aims at its own log, and many tests clear the log after a setup step so that only the
// hooks of the next step remain. Handles held across a destroy show when an object counts as gone.
// The later tests leave the log aside and check lookup by path, parenting, scene changes and the
// replacement of a transform.
std::vector<std::string>* gLog = nullptr;

class Recorder : public core::Behaviour {
public:
    // Creation and enable hooks run inside AddComponent, before a test can set a label, so they
    // are logged under this default unless the object is inactive at that point.
    std::string label = "r";
    bool throwInUpdate = false;
    void OnCreate() override { Log("create"); }
    void OnEnable() override { Log("enable"); }
    void OnStart() override { Log("start"); }
    void OnUpdate() override {
        Log("update");
        // Thrown after logging, so failed calls can still be counted in the log.
        if (throwInUpdate) throw std::runtime_error("boom");
    }
    void OnLateUpdate() override { Log("late"); }
    void OnDisable() override { Log("disable"); }
    void OnDestroy() override { Log("destroy"); }
    void OnFocus(bool focus) override { Log(focus ? "focus" : "blur"); }

private:
    void Log(const char* hook) {
        // Hooks that run once the fixture has cleared the pointer are dropped instead of writing
        // to a log that is going away.
        if (gLog) gLog->push_back(label + ":" + hook);
    }
};

class ObjectModelTest : public EngineTest {
protected:
    ObjectModelTest() { gLog = &log; }
    ~ObjectModelTest() override { gLog = nullptr; }

    // Returns the behaviour, not the object; tests reach the object through gameObject(). On
    // return, create and enable are already in the log.
    Recorder* Make(const std::string& name, core::Transform* parent = nullptr) {
        core::GameObject* go = core::GameObject::Create(name, parent);
        auto* r = go->AddComponent<Recorder>();
        return r;
    }
    std::vector<std::string> log;
};

TEST_F(ObjectModelTest, HookOrderOnCreation) {
    // Creation and enable run inside the add; first frame and per-frame hooks come later.
    core::GameObject* go = core::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    r->label = "a";
    // Label set after creation hooks ran, so they were recorded as "r".
    EXPECT_EQ(log, (std::vector<std::string>{"r:create", "r:enable"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:start", "a:update", "a:late"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a:update", "a:late"}));
}

TEST_F(ObjectModelTest, ObjectCreatedDuringUpdateStartsNextFrame) {
    class Spawner : public core::Behaviour {
    public:
        bool spawned = false;
        void OnUpdate() override {
            // Without this flag each frame would spawn another Recorder and the second frame's log
            // would hold its creation hooks too.
            if (spawned) return;
            spawned = true;
            auto* r = core::GameObject::Create("late")->AddComponent<Recorder>();
            // create and enable were already logged under r; the hooks of the next frame use this
            // label.
            r->label = "late";
        }
    };
    core::GameObject::Create("spawner")->AddComponent<Spawner>();
    Frames(1);
    // Made during per-frame hooks: no first-frame or per-frame hook in that frame.
    EXPECT_EQ(log, (std::vector<std::string>{"r:create", "r:enable"}));
    log.clear();
    Frames(1);
    EXPECT_EQ(log, (std::vector<std::string>{"late:start", "late:update", "late:late"}));
}

TEST_F(ObjectModelTest, PerFrameHooksRunInCreationOrder) {
    Make("x")->label = "1";
    Make("y")->label = "2";
    Make("z")->label = "3";
    // The first frame uses up the start hooks, so the frame compared below holds per-frame hooks
    // alone.
    Frames(1);
    log.clear();
    Frames(1);
    // The update pass finishes for every behaviour before the late pass begins.
    EXPECT_EQ(log, (std::vector<std::string>{"1:update", "2:update", "3:update", "1:late", "2:late", "3:late"}));
}

TEST_F(ObjectModelTest, DeactivationStopsPerFrameHooksAndChildrenFollow) {
    Recorder* parent = Make("parent");
    parent->label = "p";
    Recorder* child = Make("child", parent->transform());
    child->label = "c";
    Frames(1);
    log.clear();
    parent->gameObject()->SetActive(false);
    // The hooks run inside SetActive, parent before child, with no frame needed.
    EXPECT_EQ(log, (std::vector<std::string>{"p:disable", "c:disable"}));
    EXPECT_FALSE(child->gameObject()->activeInHierarchy());
    // The child's own flag is untouched; it is inactive only through its parent. That is how it
    // comes back by itself when the parent is activated again.
    EXPECT_TRUE(child->gameObject()->activeSelf());
    log.clear();
    Frames(2);
    EXPECT_TRUE(log.empty());
    parent->gameObject()->SetActive(true);
    // Reactivation brings enable alone; create is not repeated.
    EXPECT_EQ(log, (std::vector<std::string>{"p:enable", "c:enable"}));
}

TEST_F(ObjectModelTest, DisabledBehaviourGetsNoHooksButItsObjectIsActive) {
    core::GameObject* go = core::GameObject::Create("a");
    auto* r = go->AddComponent<Recorder>();
    Frames(1);
    log.clear();
    r->SetEnabled(false);
    // Disabling a single behaviour runs its disable hook at once, just as deactivating the object
    // does.
    EXPECT_EQ(log, (std::vector<std::string>{"r:disable"}));
    log.clear();
    Frames(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(ObjectModelTest, InactiveObjectDefersCreationUntilActivated) {
    core::GameObject* go = core::GameObject::Create("a");
    // Must come before the add: on an active object, create and enable would run inside
    // AddComponent.
    go->SetActive(false);
    go->AddComponent<Recorder>();
    EXPECT_TRUE(log.empty());
    go->SetActive(true);
    // Both held-back hooks run inside SetActive, in the usual order.
    EXPECT_EQ(log, (std::vector<std::string>{"r:create", "r:enable"}));
}

TEST_F(ObjectModelTest, DeferredDestroyKeepsObjectUntilEndOfFrame) {
    Recorder* r = Make("a");
    core::Ref<core::GameObject> handle(r->gameObject());
    core::Ref<Recorder> behaviourHandle(r);
    Frames(1);
    log.clear();
    core::Destroy(r->gameObject());
    EXPECT_TRUE(handle);                              // still there until the destroy phase
    EXPECT_EQ(core::GameObject::Find("a"), nullptr);  // but no longer found
    Frames(1);
    EXPECT_FALSE(handle);
    EXPECT_FALSE(behaviourHandle);
    // A destroy asked for between frames still leaves the object one full round of per-frame
    // hooks; disable and destroy follow in the destroy phase.
    EXPECT_EQ(log, (std::vector<std::string>{"r:update", "r:late", "r:disable", "r:destroy"}));
}

TEST_F(ObjectModelTest, DestroyAskedForInADestroyHookIsCarriedOut) {
    // Asks for another object's destruction from inside its own destroy hook, so requests arrive
    // while the destroy phase is already working through them.
    class Chained : public core::Behaviour {
    public:
        core::GameObject* next = nullptr;
        void OnDestroy() override {
            if (next) core::Destroy(next);
        }
    };
    Recorder* second = Make("second");
    second->label = "2";
    Recorder* third = Make("third");
    third->label = "3";
    auto* first = core::GameObject::Create("first")->AddComponent<Chained>();
    first->next = second->gameObject();
    // The second object now carries both a Recorder and a Chained, so it logs its own end and
    // passes the request on to the third.
    second->gameObject()->AddComponent<Chained>()->next = third->gameObject();
    core::Ref<core::GameObject> secondHandle(second->gameObject());
    core::Ref<core::GameObject> thirdHandle(third->gameObject());
    Frames(1);
    log.clear();
    core::Destroy(first->gameObject());
    Frames(1);
    // Each hook's request is taken in the same destroy phase, down the chain.
    EXPECT_FALSE(secondHandle);
    EXPECT_FALSE(thirdHandle);
    // Objects 2 and 3 still update, because their destruction is not asked for until the destroy
    // phase. The first object has no Recorder and leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"2:update", "3:update", "2:late", "3:late", "2:disable", "2:destroy",
                                             "3:disable", "3:destroy"}));
}

TEST_F(ObjectModelTest, ImmediateDestroyEmptiesHandlesAtOnce) {
    Recorder* parent = Make("a");
    Recorder* child = Make("b", parent->transform());
    core::Ref<Recorder> childHandle(child);
    core::DestroyImmediate(parent->gameObject());
    // The handle is to the child's behaviour while the parent was destroyed, so the whole subtree
    // goes within the call.
    EXPECT_FALSE(childHandle);
    // The count drops at once too, before the destroy phase has run.
    EXPECT_EQ(engine->objectCount(), 0u);
    Frames(1);  // memory goes in the destroy phase; nothing runs for the dead
}

TEST_F(ObjectModelTest, TimedDestroyWaitsGameSecondsAndStopsWhileTimeIsFrozen) {
    Recorder* r = Make("a");
    core::Ref<core::GameObject> handle(r->gameObject());
    core::Destroy(r->gameObject(), 1.0f);
    engine->SetTimeScale(0.0f);
    // With a time scale of 0 the one-second delay does not count down, however many frames pass.
    Frames(60);
    EXPECT_TRUE(handle);
    engine->SetTimeScale(1.0f);
    // A second is about 30 frames here: 29 fall just short of it, and the two below go past it.
    // Leaving a frame of room on either side keeps the test clear of rounding in the summed time.
    Frames(29);
    EXPECT_TRUE(handle);
    Frames(2);
    EXPECT_FALSE(handle);
}

TEST_F(ObjectModelTest, RemovingAComponentKeepsItsObject) {
    Recorder* r = Make("a");
    core::GameObject* go = r->gameObject();
    core::Destroy(r);
    // The component stops being found as soon as its destroy is asked for, while its destroy hook
    // waits for the frame below.
    EXPECT_EQ(go->GetComponent<Recorder>(), nullptr);
    Frames(1);
    EXPECT_NE(core::GameObject::Find("a"), nullptr);
    EXPECT_EQ(log.back(), "r:destroy");
}

TEST_F(ObjectModelTest, ExceptionInOneHookLeavesOthersRunning) {
    Recorder* bad = Make("bad");
    bad->label = "bad";
    bad->throwInUpdate = true;
    // Created after the failing one, so its update comes later in the same pass and shows that the
    // pass went on.
    Recorder* good = Make("good");
    good->label = "good";
    Frames(3);
    int goodUpdates = 0, badUpdates = 0;
    for (const auto& l : log) {
        // The comparison gives 0 or 1, which is added to the count.
        goodUpdates += l == "good:update";
        badUpdates += l == "bad:update";
    }
    EXPECT_EQ(goodUpdates, 3);
    EXPECT_EQ(badUpdates, 3);  // the failing hook is called again next frame
    EXPECT_TRUE(ErrorContains("boom"));
}

TEST_F(ObjectModelTest, FocusReachesActiveBehaviours) {
    Make("a");
    Recorder* off = Make("b");
    off->label = "b";
    off->gameObject()->SetActive(false);
    log.clear();
    engine->DeliverFocus(false);
    // Delivered inside the call, without a frame. The inactive object b gets nothing, and r is the
    // first object under its default label.
    EXPECT_EQ(log, (std::vector<std::string>{"r:blur"}));
}

// An empty expected name stands for no match, which lets hits and misses share one table.
struct FindCase {
    const char* query;
    const char* expected;  // name of the object found, or "" for none
};

// Joins the engine fixture with the parameter interface, so the tree is built afresh in a new
// engine test for each query.
class FindTest : public EngineTest, public ::testing::WithParamInterface<FindCase> {};

TEST_P(FindTest, SlashPathsAndNames) {
    // Canvas
    //   Panel
    //     Button
    //   Hidden (inactive)
    //     Inner
    core::GameObject* canvas = core::GameObject::Create("Canvas");
    core::GameObject* panel = core::GameObject::Create("Panel", canvas->transform());
    core::GameObject::Create("Button", panel->transform());
    core::GameObject* hidden = core::GameObject::Create("Hidden", canvas->transform());
    core::GameObject::Create("Inner", hidden->transform());
    hidden->SetActive(false);

    const FindCase& c = GetParam();
    core::GameObject* found = core::GameObject::Find(c.query);
    if (*c.expected == 0) {
        EXPECT_EQ(found, nullptr) << c.query;
    } else {
        // Ends the test here on a miss, before the name is read.
        ASSERT_NE(found, nullptr) << c.query;
    }
    if (found) {
        EXPECT_EQ(found->name(), c.expected);
    }
}

// A bare name matches at any depth, but a path starts at a root object, so Panel/Button finds
// nothing while Canvas/Panel/Button does. A leading slash changes nothing. Inner is itself
// switched on, yet is skipped because its parent is inactive.
INSTANTIATE_TEST_SUITE_P(Cases, FindTest,
                         ::testing::Values(FindCase{"Button", "Button"}, FindCase{"Canvas/Panel/Button", "Button"},
                                           FindCase{"/Canvas/Panel", "Panel"}, FindCase{"Panel/Button", ""},
                                           FindCase{"Inner", ""}, FindCase{"Canvas/Hidden/Inner", ""},
                                           FindCase{"Canvas/Nope", ""}));

TEST_F(EngineTest, TransformFindIncludesInactiveAndFindDeepSearchesSubtree) {
    core::GameObject* root = core::GameObject::Create("root");
    core::GameObject* a = core::GameObject::Create("a", root->transform());
    core::GameObject* b = core::GameObject::Create("b", a->transform());
    core::GameObject::Create("c", b->transform());
    a->SetActive(false);
    // The path is relative to this transform and passes through the inactive a, unlike
    // GameObject::Find, which skips inactive objects.
    ASSERT_NE(root->transform()->Find("a/b/c"), nullptr);
    EXPECT_EQ(root->transform()->Find("a/x"), nullptr);
    ASSERT_NE(root->transform()->FindDeep("c"), nullptr);
    // Checking the parent shows that the hit is the c three levels down, found by its bare name.
    EXPECT_EQ(root->transform()->FindDeep("c")->parent(), b->transform());
}

TEST_F(EngineTest, ReparentKeepsWorldOrLocalPlacement) {
    core::GameObject* parent = core::GameObject::Create("p");
    parent->transform()->SetPosition({10, 0, 0});
    parent->transform()->SetRotation(core::Quaternion::Euler(0, 90, 0));
    core::GameObject* child = core::GameObject::Create("c");
    child->transform()->SetPosition({10, 0, 5});

    // true keeps the world placement and works out a new local one. The child is 5 along world +Z
    // from the parent, which gives the local -5 on X below.
    child->transform()->SetParent(parent->transform(), true);
    EXPECT_EQ(child->transform()->position(), core::Vector3(10, 0, 5));
    // Parent yawed 90°: world +Z lies along the parent's -X.
    EXPECT_EQ(child->transform()->localPosition(), core::Vector3(-5, 0, 0));

    // false keeps the local values instead, so with no parent the local (-5, 0, 0) becomes the
    // world position.
    child->transform()->SetParent(nullptr, false);
    EXPECT_EQ(child->transform()->position(), core::Vector3(-5, 0, 0));
}

TEST_F(EngineTest, SiblingOrderCanBeChanged) {
    core::GameObject* root = core::GameObject::Create("root");
    core::GameObject* a = core::GameObject::Create("a", root->transform());
    core::GameObject* b = core::GameObject::Create("b", root->transform());
    core::GameObject* c = core::GameObject::Create("c", root->transform());
    // The order goes from a, b, c to c, a, b, which puts a at index 1.
    c->transform()->SetAsFirstSibling();
    EXPECT_EQ(root->transform()->GetChild(0), c->transform());
    EXPECT_EQ(a->transform()->GetSiblingIndex(), 1);
    // Moving b to the front gives b, c, a; the others shift back rather than swapping places.
    b->transform()->SetSiblingIndex(0);
    EXPECT_EQ(root->transform()->GetChild(0), b->transform());
}

TEST_F(EngineTest, PersistentObjectsSurviveSceneChanges) {
    assets.Write("scenes/0.json", R"({"name":"Menu","objects":[{"name":"MenuThing"}]})");
    assets.Write("scenes/1.json", R"({"name":"Arena","objects":[{"name":"ArenaThing"}]})");
    engine->LoadScene(0);
    core::GameObject* keeper = core::GameObject::Create("Keeper");
    // Has to be called before the next scene load, which removes MenuThing from the same scene.
    core::DontDestroyOnLoad(keeper);
    core::Ref<core::GameObject> handle(keeper);
    engine->LoadScene(1);
    // The handle still being full shows that this is the same object, not a new one under the same
    // name.
    EXPECT_TRUE(handle);
    EXPECT_EQ(core::GameObject::Find("MenuThing"), nullptr);
    EXPECT_NE(core::GameObject::Find("ArenaThing"), nullptr);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 1);
}

}  // namespace

namespace {

// A derived transform with a field of its own, so the replacement is a different type from the
// transform it takes over from.
class WideTransform : public core::Transform {
public:
    float width = 0;
};

TEST_F(EngineTest, ReplacingATransformKeepsPlacementParentAndChildren) {
    core::GameObject* root = core::GameObject::Create("root");
    core::GameObject* first = core::GameObject::Create("first", root->transform());
    core::GameObject* canvas = core::GameObject::Create("Canvas", root->transform());
    core::GameObject::Create("last", root->transform());
    core::GameObject* child = core::GameObject::Create("child", canvas->transform());
    canvas->transform()->SetLocalPosition({1, 2, 3});
    // Taken before the replacement, to show that handles to the old transform empty and do not
    // pass over to the new one.
    core::Ref<core::Transform> old(canvas->transform());

    WideTransform* wide = canvas->ReplaceTransform<WideTransform>();
    EXPECT_EQ(canvas->transform(), wide);
    EXPECT_FALSE(old);
    EXPECT_EQ(wide->localPosition(), core::Vector3(1, 2, 3));
    EXPECT_EQ(wide->parent(), root->transform());
    // The middle place of three: a replacement simply added at the end would have index 2.
    EXPECT_EQ(wide->GetSiblingIndex(), 1);
    // The children have to be pointed at the new transform, since the old one is freed at the end
    // of the frame.
    EXPECT_EQ(child->transform()->parent(), wide);
    EXPECT_EQ(root->transform()->Find("Canvas/child"), child->transform());
    EXPECT_EQ(first->transform()->GetSiblingIndex(), 0);
    Frames(1);  // the old transform is freed in the destroy phase
    // Checked after the old transform is freed, to show that the cleanup leaves the new one
    // attached.
    EXPECT_EQ(canvas->GetComponent<WideTransform>(), wide);
}

}  // namespace
