// Event buses: order, duplicates, removal, destroyed owners, changes during a raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/GameEvent.h"
#include "game/frame/OwnedEvents.h"
#include "platform/core/Behaviour.h"
#include "support/EngineFixture.h"

namespace {

// Tests how GameEventBus keeps and calls its listeners. An entry pairs an owner with an operation;
// Raise calls the entries in the order they were added, leaves out owners that are destroyed, and
// copes with listeners that add, remove, raise or throw while it runs. The bus tests write to this
// shared list, which their fixture clears, and compare it with the expected calls. The last two
// tests use the global buses instead and must take their listeners off again.
std::vector<std::string> heard;

struct Manager {
    std::string name;
    // Writes the state as its number, so "a:1" is listener a with End and "a:0" is a with Start.
    void OnTiming(TimingState s) { heard.push_back(name + ":" + std::to_string(static_cast<int>(s))); }
    void OnOther(TimingState) { heard.push_back(name + ":other"); }
};

class Listener : public core::Behaviour {
public:
    void OnRebuild(bool rebuild) { heard.push_back(rebuild ? "behaviour:true" : "behaviour:false"); }
};

void FreeListener(TimingState) {
    heard.push_back("free");
}

class GameEventBusTest : public testing_support::EngineTest {
protected:
    GameEventBusTest() { heard.clear(); }
    GameEventBus<TimingState> evt;
};

TEST_F(GameEventBusTest, RaisesInAddOrderAndADuplicateRunsTwice) {
    Manager a{"a"}, b{"b"};
    evt.Raise(TimingState::Start);  // nobody listening: nothing happens
    evt.AddListener(&a, &Manager::OnTiming);
    evt.AddListener(&FreeListener);
    evt.AddListener(&b, &Manager::OnTiming);
    evt.AddListener(&a, &Manager::OnTiming);
    evt.Raise(TimingState::End);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "free", "b:1", "a:1"}));

    heard.clear();
    evt.RemoveListener(&a, &Manager::OnTiming);  // one removal removes one entry
    evt.Raise(TimingState::Start);
    // The first matching entry went and the later one stayed, which is why a now comes last.
    EXPECT_EQ(heard, (std::vector<std::string>{"free", "b:0", "a:0"}));
}

TEST_F(GameEventBusTest, RemovalMatchesBothObjectAndOperation) {
    Manager a{"a"}, b{"b"};
    evt.AddListener(&a, &Manager::OnTiming);
    evt.AddListener(&a, &Manager::OnOther);
    evt.RemoveListener(&b, &Manager::OnTiming);  // not listed: nothing
    evt.RemoveListener(&a, &Manager::OnOther);
    // Not added in this test, so this removal changes nothing either.
    evt.RemoveListener(&FreeListener);
    evt.Raise(TimingState::Start);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:0"}));
}

TEST_F(GameEventBusTest, DestroyedBehaviourOrObjectIsSkippedAndDropped) {
    GameEventBus<bool> rebuild;
    auto* go = core::GameObject::Create("ui");
    auto* behaviour = go->AddComponent<Listener>();
    auto* scene = core::GameObject::Create("box");
    rebuild.AddListener(behaviour, &Listener::OnRebuild);
    // A lambda has no object of its own, so the box is passed as the owner whose life decides
    // whether it is called.
    rebuild.AddListener(scene, [](bool) { heard.push_back("object"); });
    rebuild.Raise(true);
    EXPECT_EQ(heard, (std::vector<std::string>{"behaviour:true", "object"}));

    heard.clear();
    core::DestroyImmediate(go);
    core::DestroyImmediate(scene);
    rebuild.Raise(false);
    EXPECT_TRUE(heard.empty());
    // The raise over dead owners also dropped their entries.
    EXPECT_EQ(rebuild.ListenerCount(), 0u);
}

TEST_F(GameEventBusTest, DestroyRequestedButNotYetDoneStillHears) {
    GameEventBus<bool> rebuild;
    auto* go = core::GameObject::Create("ui");
    rebuild.AddListener(go->AddComponent<Listener>(), &Listener::OnRebuild);
    // Destroy takes effect with the frame, so the listener is still alive for the raise right
    // after it.
    core::Destroy(go);
    rebuild.Raise(true);
    EXPECT_EQ(heard.size(), 1u);
    Frames(1);
    rebuild.Raise(true);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(GameEventBusTest, AddedDuringARaiseRunsFromTheNextRaise) {
    Manager late{"late"};
    // The address of the bus serves as a plain owner key here; it is no engine object that could
    // be destroyed.
    evt.AddListener(&evt, [&](TimingState) {
        heard.push_back("adder");
        evt.AddListener(&late, &Manager::OnTiming);
    });
    evt.Raise(TimingState::Start);
    EXPECT_EQ(heard, (std::vector<std::string>{"adder"}));
    heard.clear();
    // This raise adds late a second time, but that entry too has to wait for a later one.
    evt.Raise(TimingState::End);
    EXPECT_EQ(heard, (std::vector<std::string>{"adder", "late:1"}));
}

TEST_F(GameEventBusTest, RemovedDuringARaiseIsNotCalledIfNotReached) {
    Manager a{"a"}, b{"b"};
    evt.AddListener(&a, &Manager::OnTiming);
    evt.AddListener(&evt, [&](TimingState) {
        heard.push_back("remover");
        evt.RemoveListener(&a, &Manager::OnTiming);  // already ran
        evt.RemoveListener(&b, &Manager::OnTiming);  // not reached yet
        evt.RemoveListener(&evt);                    // itself
    });
    evt.AddListener(&b, &Manager::OnTiming);
    evt.Raise(TimingState::Start);
    // b stood behind the remover and is skipped, while a had run before its removal.
    EXPECT_EQ(heard, (std::vector<std::string>{"a:0", "remover"}));
    EXPECT_EQ(evt.ListenerCount(), 0u);
}

TEST_F(GameEventBusTest, NestedRaiseAndAThrowingListener) {
    Manager a{"a"};
    int depth = 0;
    evt.AddListener(&evt, [&](TimingState s) {
        // The depth check lets just the first Start raise again, with End. That inner raise
        // finishes first, so "a:1" comes before "a:0".
        if (s == TimingState::Start && depth++ == 0) evt.Raise(TimingState::End);
        // Both raises reach this throw, and a is still called after each.
        throw std::runtime_error("boom");
    });
    evt.AddListener(&a, &Manager::OnTiming);
    evt.Raise(TimingState::Start);
    EXPECT_EQ(heard, (std::vector<std::string>{"a:1", "a:0"}));
    EXPECT_TRUE(ErrorContains("boom"));
}

TEST_F(GameEventBusTest, ADestroyedOwnersStaleEntryIsNotRemovedInPlaceOfALiveOne) {
    GameEventBus<bool> rebuild;
    auto* first = core::GameObject::Create("first")->AddComponent<Listener>();
    rebuild.AddListener(first, &Listener::OnRebuild);
    core::DestroyImmediate(first->gameObject());
    // The new listener may be given the address the first one had, so comparing addresses alone
    // could take the stale entry for this one.
    auto* second = core::GameObject::Create("second")->AddComponent<Listener>();
    rebuild.AddListener(second, &Listener::OnRebuild);
    rebuild.RemoveListener(second, &Listener::OnRebuild);
    rebuild.Raise(true);
    EXPECT_TRUE(heard.empty());
}

TEST(GameEventTest, FieldsAreDistinctObjectsEvenWhenTheyShareAClass) {
    EXPECT_NE(static_cast<void*>(&GameEvent::evtShowGameOverUIState), static_cast<void*>(&GameEvent::evtNoHealth));
    int shown = 0;
    GameEvent::evtShowGameOverUIState.AddListener(&shown, [&](bool) { ++shown; });
    GameEvent::evtNoHealth.Raise(true);
    EXPECT_EQ(shown, 0);
    GameEvent::evtShowGameOverUIState.Raise(false);
    EXPECT_EQ(shown, 1);
    // The bus outlives the test and the lambda refers to a local, so it must be removed before
    // shown goes out of scope.
    GameEvent::evtShowGameOverUIState.RemoveListener(&shown);
}

TEST(GameEventTest, PayloadsReachListeners) {
    std::string got;
    GameEvent::showTip.AddListener(&got, [&](const std::string& id, const std::string& arg) { got = id + "|" + arg; });
    GameEvent::showTip.Raise("41", "");
    EXPECT_EQ(got, "41|");
    GameEvent::showTip.RemoveListener(&got);

    // Starts at a value other than Thai, so the check proves that the payload arrived.
    Language lang = Language::none;
    GlobalPersistanceDataEvents::CurrentLanguageChangeEvent.AddListener(&lang, [&](Language l) { lang = l; });
    GlobalPersistanceDataEvents::CurrentLanguageChangeEvent.Raise(Language::Thai);
    EXPECT_EQ(lang, Language::Thai);
    GlobalPersistanceDataEvents::CurrentLanguageChangeEvent.RemoveListener(&lang);
}

}  // namespace
