// The frame loop, object lifetimes, routines, invocations and scene switching.
#include "platform/core/Engine.h"

#include <algorithm>
#include <cassert>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace core {

// Drives a game frame by frame: RunFrame moves the clocks, then runs the phases in order, the
// engine's own work first in a phase and the registered handlers after it. Behaviours come in
// through OnAttached, which enters them in the hook lists; create and enable hooks run once their
// object is active, and OnStart waits for the next first-frame phase. Destroyed things are first
// marked dead and stay in memory until Compact has taken them out of the lists, so raw pointers
// met during a frame can still be asked whether they are alive. Requested destroys and scene swaps
// meet in the Destroy phase, before that cleanup. SendMessage and Post queue work under a mutex
// for the Messages phase.
Engine* Engine::current_ = nullptr;

// One queued load or unload. AdvanceAsync counts framesLeft down in the Routines phase, and
// ProcessSceneChanges acts on the entry in a Destroy phase once the count is 0. A load fills file
// and buildIndex; an unload fills target instead and leaves file null.
struct Engine::SceneLoad {
    int buildIndex = 0;
    std::shared_ptr<AsyncOperation> op;
    std::shared_ptr<const SceneFile> file;
    int framesLeft = 0;
    bool unload = false;
    Scene* target = nullptr;  ///< for unloads
};

namespace {

// Objects with this tag are left out of tagIndex_, so Retag and Unindex pass over them and
// FindByTag has to scan for them.
constexpr std::string_view kUntagged = "Untagged";
// Opens up progress and completion to the engine. LoadSceneAsync and UnloadSceneAsync both create
// this type, which is what makes the static_casts on the entries of sceneLoads_ valid.
class SceneOperation : public AsyncOperation {
public:
    void SetProgress(float p) { progress_ = p; }
    void Complete() { Finish(); }
};
}  // namespace

// There is one callback slot, so a second registration before completion replaces the first. On a
// finished operation the callback runs at once, inside this call, and an exception from it reaches
// the caller instead of the error channel.
void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (done_) {
        if (callback) callback(*this);
        return;
    }
    completed_ = std::move(callback);
}

// Takes effect once; later calls return at the top. The done flag and progress are set before the
// callback runs, so the callback sees a finished operation, and it is moved out of the slot first
// so that it cannot fire twice.
void AsyncOperation::Finish() {
    if (done_) return;
    done_ = true;
    progress_ = 1.0f;
    if (auto cb = std::move(completed_)) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            ErrorChannel::Report(Str("exception in a load completion callback: ", e.what()));
        } catch (...) {
            ErrorChannel::Report("unknown exception in a load completion callback");
        }
    }
}

// A null or already finished operation does not suspend the routine: it carries on in the same
// resume, without waiting for a frame.
bool WaitOperation::await_ready() const noexcept { return !operation || operation->isDone(); }

namespace detail {
// These three give code without an engine pointer the current frame and clocks. They go through
// Engine::Current, so an engine must exist when they are called.
int64_t CurrentFrame() { return Engine::Current().frameCount(); }
double CurrentGameTime() { return Engine::Current().time(); }
double CurrentRealTime() { return Engine::Current().realtimeSinceStartup(); }
}  // namespace detail

// HasCurrent is tested before Current, which asserts when there is no engine. A handle therefore
// reads as not running once the engine is gone.
bool RoutineHandle::Running() const { return id_ != 0 && Engine::HasCurrent() && Engine::Current().RoutineRunning(id_); }

// The names are picked by the phase's number, so the array must keep the order and length of the
// Phase enum; a value outside it gives "?".
const char* PhaseName(Phase phase) {
    static const char* names[] = {"messages", "input",      "ui events", "physics", "first frame",
                                  "update",   "routines",   "tweens",    "late update", "gui",
                                  "destroy",  "render",     "end of frame"};
    int i = static_cast<int>(phase);
    return i >= 0 && i < static_cast<int>(Phase::Count) ? names[i] : "?";
}

Engine::Engine() {
    if (current_) ErrorChannel::Report("a second engine was created; the newest is now current");
    current_ = this;
    // The persistent scene holds what must survive scene changes. It is left out of loadedScenes,
    // cannot be unloaded, and does not become the active scene here, so activeScene_ stays null
    // until CreateScene runs.
    auto persistent = std::make_unique<Scene>(-1, "DontDestroyOnLoad");
    persistentScene_ = persistent.get();
    scenes_.push_back(std::move(persistent));
}

void Engine::DestroyAllObjects() {
    // Walks by index with the size read afresh, because destroy hooks may create objects and grow
    // the list. Children are skipped since DestroyObjectTree takes them along with their root.
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go && go->Alive() && !go->transform()->parent()) DestroyObjectTree(*go);
    }
    Compact();
}

Engine::~Engine() {
    // Everything goes, with its disable and destroy hooks.
    DestroyAllObjects();
    // An entry does not free its coroutine frame by itself, so the frames are destroyed by hand
    // before the entries are cleared, as RunRoutines does for stopped ones.
    for (auto& r : routines_)
        if (r->handle) r->handle.destroy();
    routines_.clear();
    tagIndex_.clear();
    objects_.clear();
    graveyard_.clear();
    // Cleared last, because the hooks run by DestroyAllObjects may still ask for the current
    // engine. If a newer engine has taken over, it stays current.
    if (current_ == this) current_ = nullptr;
}

Engine& Engine::Current() {
    assert(current_ && "no engine");
    return *current_;
}

bool Engine::HasCurrent() { return current_ != nullptr; }

// Falls back to one shared system clock when no clock was set, so callers get a valid reference
// either way.
const WallClock& Engine::wallClock() const {
    static SystemWallClock system;
    return wallClock_ ? *wallClock_ : static_cast<const WallClock&>(system);
}

// Without a real clock this is the sum of the unscaled frame deltas, so it stands still between
// frames and repeats exactly for the same deltas.
double Engine::realtimeSinceStartup() const { return realClock_ ? realClock_() : simulatedReal_; }

// ---------------------------------------------------------------- frame

void Engine::RunFrame(float unscaledDelta) {
    if (unscaledDelta < 0) unscaledDelta = 0;
    ++frameCount_;
    inFrame_ = true;
    unscaledDeltaTime_ = unscaledDelta;
    deltaTime_ = unscaledDelta * timeScale_;
    unscaledTime_ += unscaledDelta;
    time_ += deltaTime_;
    simulatedReal_ += unscaledDelta;

    for (int p = 0; p < static_cast<int>(Phase::Count); ++p) RunPhase(static_cast<Phase>(p));
    inFrame_ = false;
}

// The engine's work for a phase comes before the handlers added for it. Phases that fall to the
// default case, such as input, physics and render, consist of their handlers alone.
void Engine::RunPhase(Phase phase) {
    phase_ = phase;
    switch (phase) {
        case Phase::Messages: DeliverMessages(); break;
        case Phase::FirstFrame: RunFirstFrame(); break;
        case Phase::Update: RunUpdate(false); break;
        case Phase::Routines:
            // Operations advance before the routines, so a routine waiting for a load that
            // finishes now can resume in this same phase rather than a frame later.
            AdvanceAsync();
            RunRoutines(false);
            RunInvokes();
            break;
        case Phase::LateUpdate: RunUpdate(true); break;
        case Phase::Gui: RunGui(); break;
        case Phase::Destroy:
            ProcessDestroys();
            ProcessSceneChanges();
            // The second pass takes destroys that hooks requested while scenes were unloaded or
            // instantiated. Compact must come after both passes, because the destroy queue holds
            // raw pointers that are read to see whether they are alive.
            ProcessDestroys();
            Compact();
            break;
        case Phase::EndOfFrame: RunRoutines(true); break;
        default: break;
    }
    RunHandlers(phase);
}

// Handlers run by rising order, and equal orders run in the order they were added: upper_bound
// puts a new 5 behind the 5s in 0, 5, 5, 9. A handler added to the phase whose handlers are
// running is parked and first runs the next time that phase comes round.
Engine::HandlerId Engine::AddPhaseHandler(Phase phase, std::string name, std::function<void()> handler, int order) {
    auto& list = handlers_[static_cast<int>(phase)];
    HandlerId id = nextHandlerId_++;
    Handler h{id, order, std::move(name), std::move(handler)};
    if (runningHandlersOf_ == static_cast<int>(phase)) {
        // The list is being walked; it must not grow under the running handler.
        addedHandlers_.emplace_back(phase, std::move(h));
        return id;
    }
    auto pos = std::upper_bound(list.begin(), list.end(), order, [](int o, const Handler& x) { return o < x.order; });
    list.insert(pos, std::move(h));
    return id;
}

// Emptying the function is the removal mark, and RunHandlers erases marked entries after a walk
// that met one. Parked handlers are searched too, so one can be removed before it has ever run. An
// unknown id changes nothing.
void Engine::RemovePhaseHandler(HandlerId id) {
    for (auto& list : handlers_) {
        for (auto& h : list)
            if (h.id == id) h.fn = nullptr;  // removed lazily; the list may be mid-iteration
    }
    for (auto& [phase, h] : addedHandlers_)
        if (h.id == id) h.fn = nullptr;
}

// Runs the handlers by index and then tidies up: first removed entries go, then parked ones are
// merged in by order. An exception is reported with the handler's name and the next handler still
// runs.
void Engine::RunHandlers(Phase phase) {
    auto& list = handlers_[static_cast<int>(phase)];
    bool sawRemoved = false;
    runningHandlersOf_ = static_cast<int>(phase);
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].fn) {
            sawRemoved = true;
            continue;
        }
        try {
            list[i].fn();
        } catch (const std::exception& e) {
            ErrorChannel::Report(Str("exception in ", PhaseName(phase), " handler \"", list[i].name, "\": ", e.what()));
        } catch (...) {
            ErrorChannel::Report(Str("unknown exception in ", PhaseName(phase), " handler \"", list[i].name, "\""));
        }
    }
    // Must be reset before the parked handlers are merged, and so that later AddPhaseHandler calls
    // insert directly again.
    runningHandlersOf_ = -1;
    if (sawRemoved) list.erase(std::remove_if(list.begin(), list.end(), [](const Handler& h) { return !h.fn; }), list.end());
    if (!addedHandlers_.empty()) {
        // The parked entries may belong to different phases, which is why each carries its own and
        // is sorted into that phase's list.
        auto added = std::move(addedHandlers_);
        addedHandlers_.clear();
        for (auto& [p, h] : added) {
            if (!h.fn) continue;
            auto& target = handlers_[static_cast<int>(p)];
            auto pos = std::upper_bound(target.begin(), target.end(), h.order,
                                        [](int o, const Handler& x) { return o < x.order; });
            target.insert(pos, std::move(h));
        }
    }
}

// Copes with a null component or one without an object by writing "?". Building the text can
// itself throw, and as the function is noexcept that would end the program, so such an exception
// is swallowed and the report is lost.
void Engine::ReportFault(const Component* where, std::string_view what, const char* message) noexcept {
    try {
        std::string who = where ? where->TypeName() : std::string("?");
        std::string obj = where && where->gameObject() ? where->gameObject()->name() : std::string("?");
        ErrorChannel::Report(Str("exception in ", who, ".", what, " on \"", obj, "\": ", message));
    } catch (...) {
    }
}

// ---------------------------------------------------------------- focus, quit, messages

void Engine::DeliverFocus(bool hasFocus) {
    // Stored before the hooks run, so a hook that asks the engine gets the new state. The walk is
    // by index because a hook may attach behaviours, and those at the end are then reached too.
    hasFocus_ = hasFocus;
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->Alive() && b->isActiveAndEnabled()) Guard(b, "OnFocus", [&] { b->OnFocus(hasFocus); });
    }
}

// Asks active, enabled behaviours alone. It destroys nothing; OnDisable and OnDestroy come later,
// when the objects themselves go.
void Engine::DeliverQuit() {
    for (size_t i = 0; i < behaviours_.size(); ++i) {
        Behaviour* b = behaviours_[i];
        if (b && b->Alive() && b->isActiveAndEnabled()) Guard(b, "OnQuit", [&] { b->OnQuit(); });
    }
}

// Queues a call by object and method name. Both names are looked up in DeliverMessages, so the
// target need not exist yet, and a wrong name shows up as a report there rather than here.
void Engine::SendMessage(std::string objectName, std::string method, Value arg) {
    std::lock_guard<std::mutex> lock(postMutex_);
    messages_.push_back({std::move(objectName), std::move(method), std::move(arg)});
}

void Engine::Post(std::function<void()> callback) {
    std::lock_guard<std::mutex> lock(postMutex_);
    posted_.push_back(std::move(callback));
}

// Takes the queued work in one swap and runs it with the mutex released, so a receiver can call
// SendMessage or Post without deadlock; what it adds waits for the next frame. Named messages go
// first and posted callbacks after them, whatever order they were queued in.
void Engine::DeliverMessages() {
    {
        std::lock_guard<std::mutex> lock(postMutex_);
        if (messages_.empty() && posted_.empty()) return;
        messageBatch_.swap(messages_);
        postedBatch_.swap(posted_);
    }
    for (auto& m : messageBatch_) {
        // Looked up for each message in turn, so an earlier message in the batch may create,
        // activate or rename the target of a later one.
        GameObject* go = FindActiveByName(m.objectName);
        if (!go) {
            ErrorChannel::Report(Str("message \"", m.method, "\" for \"", m.objectName, "\": no such active object"));
            continue;
        }
        bool delivered = false;
        std::vector<Behaviour*> receivers;
        go->GetComponents(receivers);
        // More than one behaviour on the object may have the method, and each of them gets the
        // call. The report below is made when none of them has it.
        for (Behaviour* b : receivers) {
            const ComponentTypeInfo* info = TypeRegistry::Of(*b);
            const auto* fn = info ? info->FindMethod(m.method) : nullptr;
            if (!fn) continue;
            delivered = true;
            Guard(b, m.method, [&] { (*fn)(*b, m.arg); });
        }
        if (!delivered)
            ErrorChannel::Report(Str("message \"", m.method, "\" for \"", m.objectName, "\" has no receiver"));
    }
    messageBatch_.clear();
    for (auto& cb : postedBatch_) {
        try {
            if (cb) cb();
        } catch (const std::exception& e) {
            ErrorChannel::Report(Str("exception in a posted callback: ", e.what()));
        } catch (...) {
            ErrorChannel::Report("unknown exception in a posted callback");
        }
    }
    postedBatch_.clear();
}

// ---------------------------------------------------------------- hooks

void Engine::RunFirstFrame() {
    if (pendingStart_.empty()) return;
    startBatch_.swap(pendingStart_);
    for (Behaviour* b : startBatch_) {
        if (!b->Alive() || b->started_) continue;
        if (!b->isActiveAndEnabled()) {
            b->startQueued_ = false;  // queued again when it is next enabled
            continue;
        }
        // Set before the hook, so that disabling and enabling the behaviour inside OnStart does
        // not queue it a second time.
        b->started_ = true;
        b->startQueued_ = false;
        Guard(b, "OnStart", [&] { b->OnStart(); });
    }
    startBatch_.clear();
}

namespace {
// Drops the behaviours whose default hook was reached, keeping the others' order.
template <typename Flag>
void DropUnused(std::vector<Behaviour*>& list, Flag unused) {
    list.erase(std::remove_if(list.begin(), list.end(), unused), list.end());
}
}  // namespace

// Calls OnUpdate or OnLateUpdate on started, enabled behaviours of active objects. The size is
// taken once, so behaviours attached during the walk wait for a later frame. Destroyed ones are
// still in the list until Compact and are skipped by the Alive test.
void Engine::RunUpdate(bool late) {
    std::vector<Behaviour*>& list = late ? lateUpdaters_ : updaters_;
    const size_t n = list.size();
    bool dropped = false;
    for (size_t i = 0; i < n; ++i) {
        Behaviour* b = list[i];
        if (!b || !b->started_ || !b->enabled_ || !b->Alive()) continue;
        const GameObject* go = b->gameObject_;
        if (!go->activeInHierarchy_) continue;
        if (late) {
            Guard(b, "OnLateUpdate", [b] { b->OnLateUpdate(); });
            dropped = dropped || b->noLateUpdate_;
        } else {
            Guard(b, "OnUpdate", [b] { b->OnUpdate(); });
            dropped = dropped || b->noUpdate_;
        }
    }
    // Removal waits until the walk is over, since erasing inside it would shift the entries behind
    // and skip some. A behaviour dropped here leaves just this one list and keeps its other hooks.
    if (!dropped) return;
    if (late)
        DropUnused(list, [](const Behaviour* b) { return b->noLateUpdate_; });
    else
        DropUnused(list, [](const Behaviour* b) { return b->noUpdate_; });
}

void Engine::RunGui() {
    // Two events per frame: layout, then repaint; each reaches every GUI hook.
    bool dropped = false;
    // The outer loop is over the event, so every GUI user sees Layout before the first of them
    // sees Repaint. The size is read again for Repaint, which lets a started behaviour added
    // during Layout in.
    for (GuiEventType type : {GuiEventType::Layout, GuiEventType::Repaint}) {
        GuiEvent event{type};
        const size_t n = guiUsers_.size();
        for (size_t i = 0; i < n; ++i) {
            Behaviour* b = guiUsers_[i];
            if (!b || !b->started_ || !b->enabled_ || !b->Alive() || !b->gameObject_->activeInHierarchy_) continue;
            Guard(b, "OnGui", [b, &event] { b->OnGui(event); });
            dropped = dropped || b->noGui_;
        }
    }
    if (dropped) DropUnused(guiUsers_, [](const Behaviour* b) { return b->noGui_; });
}

// Runs OnCreate once in a behaviour's life. The flag is set before the hook, so a hook that
// toggles its own object or enabled state does not enter it again. The same flag later decides
// whether OnDestroy is owed.
void Engine::CallCreate(Behaviour& b) {
    if (b.created_) return;
    b.created_ = true;
    Guard(&b, "OnCreate", [&] { b.OnCreate(); });
}

// enableDelivered_ pairs the hooks: OnEnable is not repeated until an OnDisable has been
// delivered. It is set first, so a behaviour that disables itself inside OnEnable gets its
// OnDisable. One that has not started is queued for OnStart once, with startQueued_ barring
// duplicates.
void Engine::CallEnable(Behaviour& b) {
    if (b.enableDelivered_ || !b.Alive()) return;
    b.enableDelivered_ = true;
    Guard(&b, "OnEnable", [&] { b.OnEnable(); });
    if (!b.started_ && !b.startQueued_ && b.Alive()) {
        b.startQueued_ = true;
        pendingStart_.push_back(&b);
    }
}

// Does nothing unless OnEnable was delivered, so a behaviour that was never active gets no
// OnDisable, and overlapping causes such as disabling and then destroying it give one call.
void Engine::CallDisable(Behaviour& b) {
    if (!b.enableDelivered_) return;
    b.enableDelivered_ = false;
    Guard(&b, "OnDisable", [&] { b.OnDisable(); });
}

// ---------------------------------------------------------------- objects

GameObject* Engine::NewObject(std::string name, std::unique_ptr<Transform> transform, Transform* parent) {
    Scene* scene = parent ? parent->gameObject()->scene() : activeScene_;
    if (!scene) {
        // No scene loaded yet (tools, tests): make an untitled one.
        scene = CreateScene("Untitled");
    }
    auto go = std::unique_ptr<GameObject>(new GameObject(std::move(name), std::move(transform)));
    GameObject* raw = go.get();
    raw->scene_ = scene;
    raw->creationSerial_ = nextSerial_++;
    raw->engine_ = this;
    objects_.push_back(std::move(go));
    if (parent) {
        raw->transform_->parent_ = parent;
        parent->children_.push_back(raw->transform_);
        raw->activeInHierarchy_ = parent->gameObject()->activeInHierarchy_;
        // Passing the mark down keeps the hooks of a tree under construction quiet at every level
        // until ResumeHooks is called on its root.
        if (parent->gameObject()->buildingSuspended_) raw->buildingSuspended_ = true;
    }
    return raw;
}

// Enters a new behaviour in every hook list; RunUpdate and RunGui later drop it from those it has
// no use for. Components that are not behaviours need none of this. On a suspended or inactive
// object the hooks are left to ResumeHooks or Activate.
void Engine::OnAttached(Component& component) {
    auto* b = dynamic_cast<Behaviour*>(&component);
    if (!b) return;
    b->serial_ = nextSerial_++;
    behaviours_.push_back(b);
    updaters_.push_back(b);
    lateUpdaters_.push_back(b);
    guiUsers_.push_back(b);
    GameObject* go = component.gameObject();
    if (go->buildingSuspended_ || !go->activeInHierarchy_) return;
    CallCreate(*b);
    // Tested again because OnCreate may have disabled or destroyed the behaviour, or switched its
    // object off.
    if (b->enabled_ && b->Alive() && go->activeInHierarchy_) CallEnable(*b);
}

// Marks this one object. Objects created below it afterwards inherit the mark in NewObject;
// children it already has are not touched.
void Engine::SuspendHooks(GameObject& go) { go.buildingSuspended_ = true; }

void Engine::ResumeHooks(GameObject& root) {
    // Clear the flag on the whole tree first, then run hooks in tree order.
    ScratchList<GameObject*>::Lease tree(objectLists_);
    {
        ScratchList<Transform*>::Lease stack(transformLists_);
        stack->push_back(root.transform());
        while (!stack->empty()) {
            Transform* t = stack->back();
            stack->pop_back();
            tree->push_back(t->gameObject());
            t->gameObject()->buildingSuspended_ = false;
            // Children are pushed in reverse so that the first one is popped first, which gives
            // parents before children and siblings in order. For A with children B and C, and D
            // under B, the result is A, B, D, C.
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack->push_back(*it);
        }
    }
    // By index: the hooks may lease lists of their own.
    for (size_t i = 0; i < tree->size(); ++i) {
        GameObject* go = (*tree)[i];
        // An earlier hook in the tree may have destroyed or deactivated this object, so its state
        // is read now and not when the list was made.
        if (!go->Alive() || !go->activeInHierarchy_) continue;
        ScratchList<Behaviour*>::Lease list(behaviourLists_);
        go->GetComponents(*list);
        for (Behaviour* b : *list) {
            if (!b->Alive()) continue;
            CallCreate(*b);
            if (b->enabled_ && b->Alive() && go->activeInHierarchy_) CallEnable(*b);
        }
    }
}

// Called when an object has become active in the hierarchy. Create comes before enable for each
// behaviour; a disabled behaviour is still created, but gets OnEnable when it is enabled later.
void Engine::Activate(GameObject& go) {
    ScratchList<Behaviour*>::Lease list(behaviourLists_);
    go.GetComponents(*list);
    for (Behaviour* b : *list) {
        // A hook may switch the object off again, and the remaining behaviours must not be enabled
        // on an inactive object.
        if (!go.activeInHierarchy_ || !b->Alive()) break;
        CallCreate(*b);
        if (b->enabled_) CallEnable(*b);
    }
}

// Switching an object off ends its routines for good; switching it on again does not bring them
// back. Invocations are kept and still run, since RunInvokes does not look at the active state.
// Disabling a single behaviour does not stop its routines.
void Engine::Deactivate(GameObject& go) {
    ScratchList<Behaviour*>::Lease list(behaviourLists_);
    go.GetComponents(*list);
    for (Behaviour* b : *list) {
        CallDisable(*b);
        StopAllRoutines(*b);
    }
}

// Changes the object's own switch. Whether hooks run depends on the whole chain: under an inactive
// parent the value is stored, the effective state stays false, and nothing is called until the
// parent comes on.
void Engine::SetObjectActive(GameObject& go, bool active) {
    if (go.activeSelf_ == active) return;
    go.activeSelf_ = active;
    Transform* parent = go.transform_->parent();
    go.RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy_ : true);
}

void GameObject::RefreshActiveInHierarchy(bool parentActive) {
    bool now = activeSelf_ && parentActive;
    // With no change here, the children's states still fit as well, so the descent can stop.
    if (now == activeInHierarchy_) {
        return;
    }
    activeInHierarchy_ = now;
    Engine& engine = Engine::Current();
    // While building is suspended the flags are kept right but hooks are withheld; ResumeHooks
    // makes up for them from the final state.
    if (!buildingSuspended_) {
        if (now)
            engine.Activate(*this);
        else
            engine.Deactivate(*this);
    }
    // Children follow. By index: hooks may reparent, and a copy would allocate on every spawn.
    const auto& kids = transform_->children();
    for (size_t i = 0; i < kids.size(); ++i) {
        GameObject* child = kids[i]->gameObject();
        // Passes on the member and not the local value, because a hook may have flipped this
        // object in the meantime. The nested call has then already updated the children, and this
        // loop must not undo it.
        if (child->Alive()) child->RefreshActiveInHierarchy(activeInHierarchy_);
    }
}

// On an inactive or suspended object this just stores the value, which Activate or ResumeHooks
// reads later. CallCreate is a no-op if the behaviour was created already.
void Engine::SetBehaviourEnabled(Behaviour& b, bool enabled) {
    if (b.enabled_ == enabled) return;
    b.enabled_ = enabled;
    GameObject* go = b.gameObject();
    if (!go || go->buildingSuspended_ || !go->activeInHierarchy_) return;
    if (enabled) {
        CallCreate(b);
        CallEnable(b);
    } else {
        CallDisable(b);
    }
}

// Asks for a destroy at the next Destroy phase. A positive delay is measured in game time, so it
// stretches with timeScale and stands still at 0. The destroyRequested_ flag keeps an object from
// being queued twice; a delayed request does not set it until it falls due.
void Engine::RequestDestroy(Object* object, float delay) {
    if (!object || !object->Alive()) return;
    if (delay > 0.0f) {
        timedDestroys_.push_back({object, object->InstanceId(), time_ + delay});
        return;
    }
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        if (go->destroyRequested_) return;
        go->destroyRequested_ = true;
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            ErrorChannel::Report("a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        if (c->destroyRequested_) return;
        c->destroyRequested_ = true;
    }
    destroyQueue_.push_back(object);
}

// Runs the destroy hooks within this call and marks the object dead, but its memory stays until
// Compact. Null and dead objects are ignored.
void Engine::DestroyNow(Object* object) {
    if (!object || !object->Alive()) return;
    if (auto* go = dynamic_cast<GameObject*>(object)) {
        DestroyObjectTree(*go);
    } else if (auto* c = dynamic_cast<Component*>(object)) {
        if (dynamic_cast<Transform*>(c)) {
            ErrorChannel::Report("a transform cannot be destroyed on its own; destroy its object");
            return;
        }
        DestroyComponent(*c);
    }
}

void Engine::DestroyComponent(Component& c) {
    if (!c.Alive()) return;
    if (auto* b = dynamic_cast<Behaviour*>(&c)) {
        CallDisable(*b);
        // OnDestroy is owed only after OnCreate, so a component removed from an object that was
        // never active goes without a hook. The routines and invocations are ended after the hook,
        // which also catches those it starts itself.
        if (b->created_) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
        StopAllRoutines(*b);
        CancelInvokes(*b, {});
    }
    c.MarkDestroyed();
    GameObject* go = c.gameObject();
    auto& list = go->components_;
    for (auto it = list.begin(); it != list.end(); ++it) {
        if (it->get() == &c) {
            graveyard_.push_back(std::move(*it));  // freed at the end of the destroy phase
            list.erase(it);
            break;
        }
    }
    // The hook lists still hold a raw pointer to the component; this makes Compact remove it from
    // them before the graveyard is emptied.
    needsCompaction_ = true;
}

// Takes down an object with everything below it in separate passes: OnDisable over the whole tree,
// then OnDestroy over the whole tree, then the dead marks. During OnDestroy the objects of the
// tree are thus not yet marked dead, so hooks can still reach one another.
void Engine::DestroyObjectTree(GameObject& root) {
    if (!root.Alive()) return;
    ScratchList<GameObject*>::Lease treeLease(objectLists_);
    std::vector<GameObject*>& tree = *treeLease;
    {
        ScratchList<Transform*>::Lease stack(transformLists_);
        stack->push_back(root.transform());
        while (!stack->empty()) {
            Transform* t = stack->back();
            stack->pop_back();
            if (!t->gameObject()->Alive()) continue;
            tree.push_back(t->gameObject());
            for (auto it = t->children().rbegin(); it != t->children().rend(); ++it) stack->push_back(*it);
        }
    }
    // Mark first so that hooks see the tree as going.
    for (GameObject* go : tree) go->destroyRequested_ = true;
    ScratchList<Behaviour*>::Lease list(behaviourLists_);
    for (GameObject* go : tree) {
        list->clear();
        go->GetComponentsUnchecked(*list);
        for (Behaviour* b : *list) CallDisable(*b);
    }
    for (GameObject* go : tree) {
        list->clear();
        go->GetComponentsUnchecked(*list);
        for (Behaviour* b : *list) {
            if (b->created_ && b->Alive()) Guard(b, "OnDestroy", [b] { b->OnDestroy(); });
            StopAllRoutines(*b);
            CancelInvokes(*b, {});
        }
    }
    // Only the root is detached, since its parent may live on; the links inside the tree go
    // together with it.
    root.transform()->DetachFromParent();
    for (GameObject* go : tree) {
        for (auto& c : go->components_) c->MarkDestroyed();
        go->MarkDestroyed();
    }
    needsCompaction_ = true;
}

// Moves due timed destroys into the queue, then empties the queue. The two parts share a pass, so
// an object that falls due now is gone before this returns.
void Engine::ProcessDestroys() {
    if (!timedDestroys_.empty()) {
        for (size_t i = 0; i < timedDestroys_.size();) {
            TimedDestroy& d = timedDestroys_[i];
            // A slot reused by another object must not be destroyed in its place.
            if (detail::SlotObject(static_cast<uint32_t>(d.instanceId), static_cast<uint32_t>(d.instanceId >> 32)) != d.object) {
                timedDestroys_.erase(timedDestroys_.begin() + i);
                continue;
            }
            if (time_ >= d.due) {
                // Copied out first, because the erase on the next line invalidates the reference
                // d.
                Object* o = d.object;
                timedDestroys_.erase(timedDestroys_.begin() + i);
                RequestDestroy(o, 0.0f);
                continue;
            }
            ++i;
        }
    }
    // Destroy hooks may request more destroys; take them in the same pass.
    for (size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i];
        if (o && o->Alive()) DestroyNow(o);
    }
    destroyQueue_.clear();
}

// Frees what was destroyed, and must not run while one of these lists is being walked. Raw
// pointers are first taken out of the hook lists and the start queue, then dead components and
// objects are collected, and freeing comes last. The other way round, the Alive tests here would
// read freed memory.
void Engine::Compact() {
    if (!needsCompaction_) {
        // Cheap path for frames in which nothing was destroyed.
        graveyard_.clear();
        return;
    }
    needsCompaction_ = false;
    for (std::vector<Behaviour*>* list : {&behaviours_, &updaters_, &lateUpdaters_, &guiUsers_})
        DropUnused(*list, [](const Behaviour* b) { return !b || !b->Alive(); });
    pendingStart_.erase(std::remove_if(pendingStart_.begin(), pendingStart_.end(), [](Behaviour* b) { return !b->Alive(); }),
                        pendingStart_.end());
    // Objects keep their destroyed components until here.
    for (auto& go : objects_) {
        if (!go->Alive()) continue;
        auto& list = go->components_;
        for (auto& c : list)
            if (!c->Alive()) graveyard_.push_back(std::move(c));
        list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
    }
    // Freed after the components that point at them; the list keeps its room for the next time.
    std::vector<std::unique_ptr<GameObject>> dead = std::move(deadObjects_);
    dead.clear();
    for (auto& go : objects_)
        if (!go->Alive()) {
            // Has to happen while the object still exists, as its tag is needed to find the list
            // that points at it.
            Unindex(*go);
            dead.push_back(std::move(go));
        }
    objects_.erase(std::remove(objects_.begin(), objects_.end(), nullptr), objects_.end());
    graveyard_.clear();
    dead.clear();
    deadObjects_ = std::move(dead);
}

void Engine::MoveToScene(GameObject& go, Scene* scene) {
    go.scene_ = scene;
    for (Transform* child : go.transform()->children()) MoveToScene(*child->gameObject(), scene);
}

// Works on the whole tree: given a child, it moves the root and everything below it, because an
// object and its parent must share a scene. UnloadSceneNow picks objects by scene, so these are
// then passed over.
void Engine::MarkPersistent(GameObject& go) {
    Transform* root = go.transform()->root();
    MoveToScene(*root->gameObject(), persistentScene_);
}

// objects_ keeps creation order, so of several objects with the same name the one created first
// wins. This is a scan of the whole list.
GameObject* Engine::FindActiveByName(std::string_view name) const {
    for (const auto& go : objects_)
        if (Usable(go.get(), false) && go->name_ == name) return go.get();
    return nullptr;
}

// Returns a copy, so the caller may destroy or retag the objects while going through it. Tagged
// objects come from the index, untagged ones from a scan, both in creation order.
std::vector<GameObject*> Engine::FindByTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    if (tag != kUntagged) {
        if (const std::vector<GameObject*>* list = Tagged(tag))
            for (GameObject* go : *list)
                if (Usable(go, false)) out.push_back(go);
        return out;
    }
    for (const auto& go : objects_)
        if (Usable(go.get(), false) && go->tag_ == tag) out.push_back(go.get());
    return out;
}

const std::vector<GameObject*>* Engine::Tagged(std::string_view tag) const {
    for (const auto& [name, list] : tagIndex_)
        if (name == tag) return &list;
    return nullptr;
}

// To be called after tag_ has changed, with the former tag passed in: the object leaves the old
// list and enters the new one, which is created on first use.
void Engine::Retag(GameObject& go, std::string_view oldTag) {
    if (oldTag != kUntagged)
        for (auto& [name, list] : tagIndex_)
            if (name == oldTag) {
                list.erase(std::remove(list.begin(), list.end(), &go), list.end());
                break;
            }
    if (go.tag_ == kUntagged) return;
    auto* list = const_cast<std::vector<GameObject*>*>(Tagged(go.tag_));
    if (!list) list = &tagIndex_.emplace_back(go.tag_, std::vector<GameObject*>{}).second;
    // Creation order, as a scan of every object would give.
    auto at = std::upper_bound(list->begin(), list->end(), go.creationSerial_,
                               [](uint64_t serial, const GameObject* o) { return serial < o->creationSerial_; });
    list->insert(at, &go);
}

void Engine::Unindex(GameObject& go) {
    if (go.tag_ == kUntagged) return;
    for (auto& [name, list] : tagIndex_)
        if (name == go.tag_) {
            list.erase(std::remove(list.begin(), list.end(), &go), list.end());
            return;
        }
}

// Destroyed objects stay in the list until Compact and are not counted.
size_t Engine::objectCount() const {
    size_t n = 0;
    for (const auto& go : objects_)
        if (go->Alive()) ++n;
    return n;
}

// Counts the living roots of the same scene that were created earlier: 0 for the first. A
// transform that has a parent gives -1.
int Engine::RootSiblingIndex(const Transform& t) const {
    int index = 0;
    const Scene* scene = t.gameObject()->scene();
    for (const auto& go : objects_) {
        if (!go->Alive() || go->scene_ != scene || go->transform_->parent()) continue;
        if (go->transform_ == &t) return index;
        ++index;
    }
    return -1;
}

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> out;
    Engine& e = Engine::Current();
    for (GameObject* go : e.FindObjectsOfTypeRoots(this)) out.push_back(go);
    return out;
}

// Leaves out roots whose destroy has been requested but not carried out, which RootSiblingIndex
// still counts.
std::vector<GameObject*> Engine::FindObjectsOfTypeRoots(const Scene* scene) const {
    std::vector<GameObject*> out;
    for (const auto& go : objects_)
        if (go->Alive() && !go->destroyRequested_ && go->scene_ == scene && !go->transform_->parent()) out.push_back(go.get());
    return out;
}

// ---------------------------------------------------------------- routines

RoutineHandle Engine::StartRoutine(Behaviour& owner, Routine routine, std::string name) {
    if (!routine.Valid()) return {};
    if (!owner.Alive() || !owner.gameObject() || !owner.gameObject()->activeInHierarchy_) {
        ErrorChannel::Report(Str("routine could not start: \"", owner.gameObject() ? owner.gameObject()->name() : "?",
                                 "\" is inactive"));
        return {};
    }
    std::unique_ptr<RoutineEntry> entry;
    if (!spareRoutines_.empty()) {
        entry = std::move(spareRoutines_.back());
        spareRoutines_.pop_back();
    } else {
        entry = std::make_unique<RoutineEntry>();
    }
    // A reused entry gets a fresh id, so a handle kept from its former run does not match the new
    // one.
    entry->id = nextRoutineId_++;
    entry->owner = &owner;
    entry->ownerRef = &owner;
    entry->name = std::move(name);
    entry->handle = routine.Release();
    // The reference is to the entry on the heap and not to the slot, so it holds even if the
    // routine starts others and routines_ reallocates.
    RoutineEntry& e = *entry;
    routines_.push_back(std::move(entry));
    uint64_t id = e.id;
    Resume(e);  // runs synchronously up to its first wait
    return RoutineHandle(id);
}

// Runs a routine to its next wait. The running flag keeps RunRoutines from resuming or freeing a
// frame that is still executing, which is why a routine may stop itself: it is marked, goes on to
// its next wait, and is freed later.
void Engine::Resume(RoutineEntry& e) {
    if (e.stopped || !e.handle || e.handle.done()) return;
    e.running = true;
    e.handle.resume();
    e.running = false;
    auto& promise = e.handle.promise();
    // The coroutine stored its exception in the promise; rethrowing it here is the way to read its
    // message. A routine that failed is ended, and the owner may be null by now, which ReportFault
    // accepts.
    if (promise.error) {
        try {
            std::rethrow_exception(promise.error);
        } catch (const std::exception& ex) {
            ReportFault(e.ownerRef.Get(), "routine", ex.what());
        } catch (...) {
            ReportFault(e.ownerRef.Get(), "routine", "unknown exception");
        }
        promise.error = nullptr;
        e.stopped = true;
    }
    if (e.handle.done()) e.stopped = true;
    if (e.stopped) routinesDirty_ = true;
}

// Tells whether a wait is over. End-of-frame waits are served in their own pass alone and may be
// met in the frame they began; the rest need a later frame. A wait for 3 frames begun in frame 10
// is due in frame 13, as 12 - 10 is still below 3.
bool Engine::Due(const RoutineEntry& e, bool endOfFrame) const {
    const WaitState& w = e.handle.promise().wait;
    if (endOfFrame) return w.kind == WaitKind::EndOfFrame && w.frame <= frameCount_;
    if (w.kind == WaitKind::EndOfFrame) return false;
    if (w.frame >= frameCount_) return false;  // every wait spans a frame boundary
    switch (w.kind) {
        case WaitKind::None:
        case WaitKind::NextFrame: return true;
        case WaitKind::Frames: return frameCount_ - w.frame >= w.count;
        case WaitKind::GameSeconds: return time_ >= w.due;
        case WaitKind::RealSeconds: return realtimeSinceStartup() >= w.due;
        case WaitKind::Until: return w.predicate(w.predicateContext);
        case WaitKind::While: return !w.predicate(w.predicateContext);
        case WaitKind::Operation: return !w.operation || w.operation->isDone();
        // A routine that was stopped or already removed counts as not running, so the one waiting
        // for it goes on instead of hanging.
        case WaitKind::Routine: return !RoutineRunning(w.routineId);
        default: return false;
    }
}

// Called twice a frame, in the Routines phase and at the end of the frame. The count is fixed
// beforehand: routines started during the pass have already run to their first wait. Entries are
// not erased until the loop is over, so the indices hold.
void Engine::RunRoutines(bool endOfFrame) {
    const size_t n = routines_.size();
    for (size_t i = 0; i < n; ++i) {
        RoutineEntry& e = *routines_[i];
        if (e.stopped || e.running) continue;
        Behaviour* owner = e.ownerRef.Get();
        // Catches a routine whose owner was destroyed or switched off since its last resume; it
        // must not run code that expects a live owner.
        if (!owner || !owner->gameObject()->activeInHierarchy_) {
            e.stopped = true;
            routinesDirty_ = true;
            continue;
        }
        bool due = false;
        try {
            due = Due(e, endOfFrame);
        } catch (const std::exception& ex) {
            ReportFault(owner, "routine wait condition", ex.what());
            // A condition that throws would do so again each frame, so the routine is ended after
            // one report.
            e.stopped = true;
            routinesDirty_ = true;
            continue;
        }
        if (due) Resume(e);
    }
    if (routinesDirty_) {
        routinesDirty_ = false;
        for (auto& r : routines_) {
            if (r->stopped && !r->running) {
                if (r->handle) r->handle.destroy();
                // Cleared for reuse: nothing of this run may reach the next.
                *r = RoutineEntry{};
                spareRoutines_.push_back(std::move(r));
            }
        }
        routines_.erase(std::remove(routines_.begin(), routines_.end(), nullptr), routines_.end());
    }
}

// Marks the entry and leaves the freeing to RunRoutines, because the call may come from inside
// that very routine. The coroutine's locals therefore live on until the next sweep.
void Engine::StopRoutine(uint64_t id) {
    for (auto& r : routines_)
        if (r->id == id && !r->stopped) {
            r->stopped = true;
            routinesDirty_ = true;
        }
}

// Stops the owner's routines with this name, of which there may be several. Routines started
// without a name do not match, even for an empty name.
void Engine::StopRoutines(const Behaviour& owner, std::string_view name) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->stopped && !r->name.empty() && r->name == name) {
            r->stopped = true;
            routinesDirty_ = true;
        }
}

void Engine::StopAllRoutines(const Behaviour& owner) {
    for (auto& r : routines_)
        if (r->owner == &owner && !r->stopped) {
            r->stopped = true;
            routinesDirty_ = true;
        }
}

// An id that is not found was swept already and reads as finished.
bool Engine::RoutineRunning(uint64_t id) const {
    for (const auto& r : routines_)
        if (r->id == id) return !r->stopped;
    return false;
}

size_t Engine::routineCount() const {
    size_t n = 0;
    for (const auto& r : routines_)
        if (!r->stopped) ++n;
    return n;
}

// ---------------------------------------------------------------- invocations

void Engine::AddInvoke(Behaviour& owner, std::string method, float delay, float rate) {
    const ComponentTypeInfo* info = TypeRegistry::Of(owner);
    if (!info || !info->FindMethod(method)) {
        ErrorChannel::Report(Str("invoke: ", owner.TypeName(), " has no method \"", method, "\""));
        return;
    }
    InvokeEntry e;
    e.owner = &owner;
    e.ownerRaw = &owner;
    e.method = std::move(method);
    e.due = time_ + (delay > 0 ? delay : 0);
    e.rate = rate;
    // RunInvokes asks for a later frame than this one, so even a delay of 0 does not run in the
    // frame it was asked for.
    e.frame = frameCount_;
    invokes_.push_back(std::move(e));
}

// An empty method name cancels all of the owner's invocations. Entries are marked and not erased,
// since the call may come from a method that RunInvokes is running.
void Engine::CancelInvokes(const Behaviour& owner, std::string_view method) {
    for (auto& e : invokes_)
        if (e.ownerRaw == &owner && (method.empty() || e.method == method)) e.cancelled = true;
}

bool Engine::HasInvoke(const Behaviour& owner, std::string_view method) const {
    for (const auto& e : invokes_)
        if (!e.cancelled && e.ownerRaw == &owner && (method.empty() || e.method == method)) return true;
    return false;
}

// Runs due invocations, each at most once a frame. Entries are reached by index throughout,
// because a called method may add more and move the list; those added lie beyond n and wait.
void Engine::RunInvokes() {
    if (invokes_.empty()) return;
    const size_t n = invokes_.size();
    bool anyDone = false;
    for (size_t i = 0; i < n; ++i) {
        if (invokes_[i].cancelled) {
            anyDone = true;
            continue;
        }
        if (invokes_[i].frame >= frameCount_ || time_ < invokes_[i].due) continue;
        Behaviour* b = invokes_[i].owner.Get();
        if (!b) {
            invokes_[i].cancelled = true;
            anyDone = true;
            continue;
        }
        if (invokes_[i].rate > 0) {
            // Counted from the due time and not from now, so late frames cause no drift. With due
            // 1.0, rate 0.5 and time 1.7, the call runs and due becomes 1.5; the next frame runs
            // it again and sets 2.0.
            invokes_[i].due += invokes_[i].rate;
        } else {
            // Marked done before the call, so HasInvoke no longer reports a single invocation from
            // within its own method, and the method may schedule itself anew.
            invokes_[i].cancelled = true;
            anyDone = true;
        }
        std::string method = invokes_[i].method;  // the list may grow during the call
        const ComponentTypeInfo* info = TypeRegistry::Of(*b);
        if (const auto* fn = info ? info->FindMethod(method) : nullptr)
            Guard(b, method, [&] { (*fn)(*b, Value{}); });
    }
    if (anyDone)
        invokes_.erase(std::remove_if(invokes_.begin(), invokes_.end(), [](const InvokeEntry& e) { return e.cancelled; }),
                       invokes_.end());
}

// ---------------------------------------------------------------- scenes

Scene* Engine::CreateScene(std::string name, int buildIndex) {
    scenes_.push_back(std::make_unique<Scene>(buildIndex, std::move(name)));
    Scene* s = scenes_.back().get();
    if (!activeScene_) activeScene_ = s;
    return s;
}

std::vector<Scene*> Engine::loadedScenes() const {
    std::vector<Scene*> out;
    for (const auto& s : scenes_)
        if (s.get() != persistentScene_ && s->loaded_) out.push_back(s.get());
    return out;
}

// Destroys the scene's objects, hooks included. The Scene itself stays in scenes_ with loaded_
// off, so pointers to it remain valid, and the objects' memory goes at the next Compact. If it was
// active, the earliest scene still loaded takes over, or none.
void Engine::UnloadSceneNow(Scene* scene) {
    for (size_t i = 0; i < objects_.size(); ++i) {
        GameObject* go = objects_[i].get();
        if (go && go->Alive() && go->scene_ == scene && !go->transform()->parent()) DestroyObjectTree(*go);
    }
    scene->loaded_ = false;
    if (activeScene_ == scene) {
        activeScene_ = nullptr;
        for (auto& s : scenes_)
            if (s.get() != persistentScene_ && s->loaded_) {
                activeScene_ = s.get();
                break;
            }
    }
}

bool Engine::ActivateSceneNow(int buildIndex, bool single) {
    std::string error;
    // Loaded before anything is unloaded, so a file that fails to load leaves the current scene as
    // it was.
    std::shared_ptr<const SceneFile> file = SceneFile::Load(buildIndex, error);
    if (!file) {
        ErrorChannel::Report(error);
        return false;
    }
    if (single) {
        for (auto& s : scenes_)
            if (s.get() != persistentScene_ && s->loaded_) UnloadSceneNow(s.get());
    }
    Scene* scene = CreateScene(file->name, buildIndex);
    // Set before Instantiate, because objects made without a parent go to the active scene.
    activeScene_ = scene;
    file->Instantiate(*scene);
    return true;
}

// Replaces the loaded scenes with this one. Inside a frame, outside the Destroy phase, the index
// is just noted: true then means accepted, the swap follows in that frame's Destroy phase, and a
// second request before then replaces the first.
bool Engine::LoadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount_) {
        ErrorChannel::Report(Str("scene ", buildIndex, " is not in the build (0 to ", sceneCount_ - 1, ")"));
        return false;
    }
    if (inFrame_ && phase_ != Phase::Destroy) {
        pendingSyncLoad_ = buildIndex;
        return true;
    }
    return ActivateSceneNow(buildIndex, true);
}

// The file is read here, so a bad one gives null at once. What is spread over frames is the wait
// before activation: sceneLoadFrames_ steps, and then until the operation allows activation.
std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= sceneCount_) {
        ErrorChannel::Report(Str("scene ", buildIndex, " is not in the build (0 to ", sceneCount_ - 1, ")"));
        return nullptr;
    }
    std::string error;
    auto file = SceneFile::Load(buildIndex, error);
    if (!file) {
        ErrorChannel::Report(error);
        return nullptr;
    }
    auto load = std::make_unique<SceneLoad>();
    load->buildIndex = buildIndex;
    load->op = std::make_shared<SceneOperation>();
    load->file = std::move(file);
    load->framesLeft = sceneLoadFrames_;
    auto op = load->op;
    sceneLoads_.push_back(std::move(load));
    return op;
}

// Refuses the last loaded scene, so that one remains to hold new objects. With a count of 1, a
// request made before the Routines phase is carried out in the same frame's Destroy phase.
std::shared_ptr<AsyncOperation> Engine::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == persistentScene_) {
        ErrorChannel::Report("unload: the scene is not loaded");
        return nullptr;
    }
    if (loadedScenes().size() <= 1) {
        ErrorChannel::Report(Str("unload of \"", scene->name(), "\" refused: it is the only loaded scene"));
        return nullptr;
    }
    auto load = std::make_unique<SceneLoad>();
    load->unload = true;
    load->target = scene;
    load->op = std::make_shared<SceneOperation>();
    load->framesLeft = 1;
    auto op = load->op;
    sceneLoads_.push_back(std::move(load));
    return op;
}

void Engine::ScheduleOperation(std::shared_ptr<AsyncOperation> op, int frames, std::function<void()> complete) {
    // At least 1, so an operation does not finish before the next AdvanceAsync.
    scheduledOps_.push_back({std::move(op), frames < 1 ? 1 : frames, std::move(complete)});
}

// Steps both kinds of operation. Scheduled ones finish right here; scene loads just count down and
// move their progress, and are carried out in ProcessSceneChanges.
void Engine::AdvanceAsync() {
    if (!scheduledOps_.empty()) {
        // Completions may schedule more; those wait for later frames.
        auto ops = std::move(scheduledOps_);
        scheduledOps_.clear();
        for (auto& s : ops) {
            if (--s.framesLeft > 0) {
                scheduledOps_.push_back(std::move(s));
                continue;
            }
            try {
                if (s.complete) s.complete();
            } catch (const std::exception& e) {
                ErrorChannel::Report(Str("exception completing a load: ", e.what()));
            } catch (...) {
                ErrorChannel::Report("unknown exception completing a load");
            }
            // Reached even if the completion threw, so routines waiting for the operation are not
            // left hanging.
            s.op->Finish();
        }
    }
    for (auto& load : sceneLoads_) {
        auto* op = static_cast<SceneOperation*>(load->op.get());
        if (load->framesLeft > 0) {
            --load->framesLeft;
            // Climbs to 0.9 and stays there until activation sets 1: with 3 load frames it goes
            // 0.3, 0.6, 0.9. A setting of 0 frames does not divide by zero, since framesLeft is
            // then 0 and this branch is skipped.
            if (!load->unload) op->SetProgress(0.9f * float(sceneLoadFrames_ - load->framesLeft) / float(sceneLoadFrames_));
        }
    }
}

// Carries out scene changes at the one point of the frame where no hook list is being walked. A
// synchronous load goes first. Unloads are not held up by a blocked load; loads are.
void Engine::ProcessSceneChanges() {
    if (pendingSyncLoad_ >= 0) {
        int index = pendingSyncLoad_;
        // Cleared before the load, so a value set while it runs is not wiped out afterwards. A
        // negative value means nothing is pending.
        pendingSyncLoad_ = -1;
        ActivateSceneNow(index, true);
    }
    if (sceneLoads_.empty()) return;
    // Activations in request order; a held one holds those behind it.
    std::vector<std::unique_ptr<SceneLoad>> keep;
    bool blocked = false;
    // Moved out because hooks and completion callbacks run inside the loop and may request further
    // loads, which would otherwise change the list being walked.
    auto loads = std::move(sceneLoads_);
    sceneLoads_.clear();
    for (auto& load : loads) {
        auto* op = static_cast<SceneOperation*>(load->op.get());
        if (load->unload) {
            if (load->framesLeft > 0) {
                keep.push_back(std::move(load));
                continue;
            }
            // Tested again because things may have changed since the request: the scene may be
            // gone already, or be the last one now. The operation completes in either case.
            if (load->target->loaded_ && loadedScenes().size() > 1) UnloadSceneNow(load->target);
            op->Complete();
            continue;
        }
        if (blocked || load->framesLeft > 0 || !op->allowSceneActivation()) {
            blocked = true;
            keep.push_back(std::move(load));
            continue;
        }
        for (auto& s : scenes_)
            if (s.get() != persistentScene_ && s->loaded_) UnloadSceneNow(s.get());
        Scene* scene = CreateScene(load->file->name, load->buildIndex);
        activeScene_ = scene;
        load->file->Instantiate(*scene);
        op->Complete();
    }
    for (auto& k : keep) sceneLoads_.push_back(std::move(k));
}

}  // namespace core
