// The engine: scenes and their objects, the frame and its phases, time,
// routines, delayed invocations, deferred destroys and messages.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/AsyncOperation.h"
#include "platform/core/Clock.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"
#include "platform/core/Scene.h"
#include "platform/core/ScratchList.h"

namespace core {

// The phases of one frame, in order. Modules add handlers to the phases they
// serve; the engine's own work in a phase runs before that phase's handlers.
enum class Phase {
    Messages,    ///< messages sent between frames, posted callbacks
    Input,       ///< key and pointer events
    UiEvents,    ///< the event system
    Physics,     ///< trigger and contact callbacks
    FirstFrame,  ///< first-frame hooks
    Update,      ///< per-frame hooks in creation order
    Routines,    ///< routines whose waits are due, delayed invocations; then timers
    Tweens,
    LateUpdate,  ///< late per-frame hooks
    Gui,         ///< immediate-mode GUI: a layout and a repaint event
    Destroy,     ///< deferred destroys, scene activations
    Render,
    EndOfFrame,  ///< routines waiting for the end of the frame
    Count
};

[[nodiscard]] const char* PhaseName(Phase phase);

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The live engine; exactly one exists while the game or a test runs.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static bool HasCurrent();

    // ---- frame ----
    // One frame of every phase; `unscaledDelta` is the frame's real length in seconds.
    void RunFrame(float unscaledDelta);
    [[nodiscard]] int64_t frameCount() const { return frameCount_; }
    [[nodiscard]] bool inFrame() const { return inFrame_; }
    [[nodiscard]] Phase currentPhase() const { return phase_; }

    using HandlerId = uint64_t;
    HandlerId AddPhaseHandler(Phase phase, std::string name, std::function<void()> handler, int order = 0);
    void RemovePhaseHandler(HandlerId id);

    // ---- time ----
    [[nodiscard]] float deltaTime() const { return deltaTime_; }
    [[nodiscard]] float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    [[nodiscard]] double time() const { return time_; }                 ///< game seconds, scaled
    [[nodiscard]] double unscaledTime() const { return unscaledTime_; }
    [[nodiscard]] double realtimeSinceStartup() const;
    [[nodiscard]] float timeScale() const { return timeScale_; }
    void SetTimeScale(float scale) { timeScale_ = scale < 0.0f ? 0.0f : scale; }
    // Seconds since start-up; when unset, real time advances by each frame's length
    // (simulated time, as headless runs use).
    void SetRealClock(std::function<double()> clock) { realClock_ = std::move(clock); }
    // The wall clock the game reads (local date-time, Unix seconds). Not owned; the
    // system clock when unset.
    void SetWallClock(WallClock* clock) { wallClock_ = clock; }
    [[nodiscard]] const WallClock& wallClock() const;

    // Destroys every object of every scene, with their hooks. The program calls it
    // at exit while the modules those hooks may reach still exist.
    void DestroyAllObjects();

    // ---- focus and quit ----
    void DeliverFocus(bool hasFocus);
    void DeliverQuit();
    [[nodiscard]] bool hasFocus() const { return hasFocus_; }

    // ---- messages ----
    // Calls `method` on the behaviours of the active object `objectName` between frames.
    void SendMessage(std::string objectName, std::string method, Value arg = {});
    // Runs `callback` in the next messages phase. Safe from any thread.
    void Post(std::function<void()> callback);

    // ---- scenes ----
    void SetSceneCount(int count) { sceneCount_ = count; }
    [[nodiscard]] int sceneCount() const { return sceneCount_; }
    // Replaces the loaded scenes by scene `buildIndex`. Outside a frame it completes at
    // once; inside a frame, at the end of the frame's destroy phase. False (reported)
    // when the index is not in the build or, outside a frame, the scene file cannot
    // be read or parsed; the loaded scenes then stay as they were.
    bool LoadScene(int buildIndex);
    // Loads in the background; with activation held, stops at progress 0.9 until allowed.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex);
    // Unloads a scene. The last loaded scene cannot be unloaded: refused, returns null.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    [[nodiscard]] Scene* activeScene() const { return activeScene_; }
    [[nodiscard]] Scene* persistentScene() const { return persistentScene_; }
    [[nodiscard]] std::vector<Scene*> loadedScenes() const;
    // Frames a background scene load takes to reach 0.9 (a fixed schedule keeps runs repeatable).
    void SetSceneLoadFrames(int frames) { sceneLoadFrames_ = frames < 1 ? 1 : frames; }
    void SetResourceLoadFrames(int frames) { resourceLoadFrames_ = frames < 1 ? 1 : frames; }
    [[nodiscard]] int resourceLoadFrames() const { return resourceLoadFrames_; }
    // Finishes `op` after `frames` frames, in the routine phase, calling `complete` first.
    void ScheduleOperation(std::shared_ptr<AsyncOperation> op, int frames, std::function<void()> complete);
    // A new empty scene (tests and tools); becomes active when none is.
    Scene* CreateScene(std::string name, int buildIndex = -2);

    // ---- objects ----
    // Objects in creation order, destroyed ones skipped by the finders below.
    template <typename T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const {
        for (const auto& go : objects_) {
            if (!Usable(go.get(), includeInactive)) continue;
            if (T* t = go->GetComponent<T>()) return t;
        }
        return nullptr;
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        for (const auto& go : objects_)
            if (Usable(go.get(), includeInactive)) go->GetComponents(out);
        return out;
    }
    [[nodiscard]] GameObject* FindActiveByName(std::string_view name) const;
    [[nodiscard]] std::vector<GameObject*> FindByTag(std::string_view tag) const;
    // The first usable object with `tag` (not "Untagged") that `accept` takes, in creation
    // order, without scanning every object or allocating.
    template <typename F>
    [[nodiscard]] GameObject* FindFirstByTag(std::string_view tag, F&& accept) const {
        if (const std::vector<GameObject*>* list = Tagged(tag))
            for (GameObject* go : *list)
                if (Usable(go, false) && accept(*go)) return go;
        return nullptr;
    }
    [[nodiscard]] size_t objectCount() const;
    [[nodiscard]] int RootSiblingIndex(const Transform& t) const;
    [[nodiscard]] std::vector<GameObject*> FindObjectsOfTypeRoots(const Scene* scene) const;

    // ---- internals used by objects, behaviours and routines ----
    GameObject* NewObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent);
    void OnAttached(Component& component);
    void SetObjectActive(GameObject& go, bool active);
    void SetBehaviourEnabled(Behaviour& b, bool enabled);
    void RequestDestroy(Object* object, float delay);
    void DestroyNow(Object* object);
    void MoveToScene(GameObject& go, Scene* scene);
    // Keeps the tag index in step with a tag change (the object already holds the new tag).
    void Retag(GameObject& go, std::string_view oldTag);
    // Keeps a detached component until the end of the destroy phase, then frees it.
    void Bury(std::unique_ptr<Component> component) {
        graveyard_.push_back(std::move(component));
        needsCompaction_ = true;
    }
    void MarkPersistent(GameObject& go);
    // Builds whole trees before any hook runs (templates, clones).
    void SuspendHooks(GameObject& go);
    void ResumeHooks(GameObject& root);

    RoutineHandle StartRoutine(Behaviour& owner, Routine routine, std::string name);
    void StopRoutine(uint64_t id);
    void StopRoutines(const Behaviour& owner, std::string_view name);
    void StopAllRoutines(const Behaviour& owner);
    [[nodiscard]] bool RoutineRunning(uint64_t id) const;
    [[nodiscard]] size_t routineCount() const;

    void AddInvoke(Behaviour& owner, std::string method, float delay, float rate);
    void CancelInvokes(const Behaviour& owner, std::string_view method);
    [[nodiscard]] bool HasInvoke(const Behaviour& owner, std::string_view method) const;

    // Runs a hook, logging and swallowing what it throws.
    template <typename F>
    void Guard(const Component* where, std::string_view what, F&& f) noexcept {
        try {
            f();
        } catch (const std::exception& e) {
            ReportFault(where, what, e.what());
        } catch (...) {
            ReportFault(where, what, "unknown exception");
        }
    }
    void ReportFault(const Component* where, std::string_view what, const char* message) noexcept;

private:
    struct RoutineEntry {
        uint64_t id = 0;
        Behaviour* owner = nullptr;
        Ref<Behaviour> ownerRef;
        std::string name;  ///< set when started by name
        Routine::Handle handle;
        bool running = false;
        bool stopped = false;
    };
    struct InvokeEntry {
        Ref<Behaviour> owner;
        const Behaviour* ownerRaw = nullptr;
        std::string method;
        double due = 0;
        float rate = 0;  ///< > 0 repeats
        int64_t frame = 0;
        bool cancelled = false;
    };
    struct TimedDestroy {
        Object* object;
        uint64_t instanceId;
        double due;
    };
    struct PendingMessage {
        std::string objectName;
        std::string method;
        Value arg;
    };
    struct Handler {
        HandlerId id;
        int order;
        std::string name;
        std::function<void()> fn;
    };
    struct SceneLoad;

    static bool Usable(const GameObject* go, bool includeInactive) {
        return go && go->Alive() && !go->destroyRequested_ && (includeInactive || go->activeInHierarchy_);
    }

    // The objects carrying a tag other than "Untagged", in creation order (destroyed ones stay
    // until compaction); null when none has ever carried it.
    [[nodiscard]] const std::vector<GameObject*>* Tagged(std::string_view tag) const;
    void Unindex(GameObject& go);

    void RunPhase(Phase phase);
    void RunHandlers(Phase phase);
    void DeliverMessages();
    void RunFirstFrame();
    void RunUpdate(bool late);
    void RunGui();
    void RunRoutines(bool endOfFrame);
    void RunInvokes();
    void AdvanceAsync();
    void ProcessDestroys();
    void ProcessSceneChanges();
    void Compact();

    bool Due(const RoutineEntry& e, bool endOfFrame) const;
    void Resume(RoutineEntry& e);
    void Activate(GameObject& go);
    void Deactivate(GameObject& go);
    void CallCreate(Behaviour& b);
    void CallEnable(Behaviour& b);
    void CallDisable(Behaviour& b);
    void DestroyObjectTree(GameObject& go);
    void DestroyComponent(Component& c);
    void UnloadSceneNow(Scene* scene);
    bool ActivateSceneNow(int buildIndex, bool single);

    friend class GameObject;
    static Engine* current_;

    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* persistentScene_ = nullptr;
    int sceneCount_ = 7;
    int sceneLoadFrames_ = 3;
    int resourceLoadFrames_ = 1;

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<std::pair<std::string, std::vector<GameObject*>>> tagIndex_;  ///< a handful of tags
    std::vector<Behaviour*> behaviours_;
    // The behaviours whose per-frame hooks may do something, in attach order: one whose
    // default hook was reached leaves its list.
    std::vector<Behaviour*> updaters_;
    std::vector<Behaviour*> lateUpdaters_;
    std::vector<Behaviour*> guiUsers_;
    ScratchList<Behaviour*> behaviourLists_;  ///< activation hooks; pooled objects switch on and off all the time
    // Tree walks of building and destroying; hooks inside them may build or destroy again.
    ScratchList<GameObject*> objectLists_;
    ScratchList<Transform*> transformLists_;
    std::vector<std::unique_ptr<GameObject>> deadObjects_;  ///< compaction's, kept for its capacity
    std::vector<Behaviour*> pendingStart_;
    std::vector<Behaviour*> startBatch_;
    std::vector<Object*> destroyQueue_;
    std::vector<TimedDestroy> timedDestroys_;
    std::vector<std::unique_ptr<Component>> graveyard_;
    bool needsCompaction_ = false;
    uint64_t nextSerial_ = 1;

    std::vector<std::unique_ptr<RoutineEntry>> routines_;
    std::vector<std::unique_ptr<RoutineEntry>> spareRoutines_;  ///< ended entries, cleared, for the next start
    uint64_t nextRoutineId_ = 1;
    bool routinesDirty_ = false;
    std::vector<InvokeEntry> invokes_;

    std::mutex postMutex_;
    std::vector<PendingMessage> messages_;
    std::vector<std::function<void()>> posted_;
    std::vector<PendingMessage> messageBatch_;
    std::vector<std::function<void()>> postedBatch_;

    std::vector<Handler> handlers_[static_cast<int>(Phase::Count)];
    std::vector<std::pair<Phase, Handler>> addedHandlers_;  ///< added while a phase's handlers run
    int runningHandlersOf_ = -1;
    HandlerId nextHandlerId_ = 1;

    std::vector<std::unique_ptr<SceneLoad>> sceneLoads_;
    struct ScheduledOp {
        std::shared_ptr<AsyncOperation> op;
        int framesLeft;
        std::function<void()> complete;
    };
    std::vector<ScheduledOp> scheduledOps_;
    int pendingSyncLoad_ = -1;

    int64_t frameCount_ = 0;
    bool inFrame_ = false;
    Phase phase_ = Phase::Messages;
    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0, simulatedReal_ = 0;
    std::function<double()> realClock_;
    WallClock* wallClock_ = nullptr;
    bool hasFocus_ = true;
};

// Scene management in the engine's terms, for callers that read better this way.
namespace SceneManager {
inline bool LoadScene(int buildIndex) {
    return Engine::Current().LoadScene(buildIndex);
}
inline std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex) {
    return Engine::Current().LoadSceneAsync(buildIndex);
}
inline std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene) {
    return Engine::Current().UnloadSceneAsync(scene);
}
inline Scene* GetActiveScene() { return Engine::Current().activeScene(); }
}  // namespace SceneManager

template <typename T>
[[nodiscard]] T* FindObjectOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <typename T>
[[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace core
