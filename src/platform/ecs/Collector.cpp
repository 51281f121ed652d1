// Collectors: subscriptions on group events and the gathered, retained entities.
#include "platform/ecs/Collector.h"

#include "platform/ecs/Context.h"
#include "platform/ecs/Group.h"

namespace ecs {

// Turns group events into a list of retained entities. Activate subscribes a handler per chosen
// event and keeps the handler ids, the handler retains and lists entities, and clearing releases
// them so that they can be gathered again. Groups and entities are held by raw pointer, so the
// context's life token is asked before subscribing, unsubscribing or releasing.
Collector::Collector(Group& group, GroupEvent event) : Collector({{&group, event}}) {}

Collector::Collector(std::vector<std::pair<Group*, GroupEvent>> triggers) {
    triggers_.reserve(triggers.size());
    for (const auto& [group, event] : triggers) {
        if (&group->GetContext() != &triggers.front().first->GetContext()) {
            Fail(ErrorKind::ForeignEntity, "a collector gathers from the groups of one context only");
        }
        triggers_.push_back(Trigger{group, event});
    }
    // Without triggers the token stays empty and counts as expired, so Activate does nothing and
    // the collector stays inactive.
    if (!triggers_.empty()) contextLife_ = triggers_.front().group->GetContext().LifeToken();
    Activate();
}

Collector::~Collector() {
    Deactivate();
}

void Collector::Activate() {
    if (active_ || contextLife_.expired()) return;
    active_ = true;
    for (Trigger& t : triggers_) {
        auto gather = [this](Group&, Entity* entity, int, IComponent*) { Gather(entity); };
        if (t.event == GroupEvent::Added || t.event == GroupEvent::AddedOrRemoved) {
            t.added = t.group->OnEntityAdded().Subscribe(gather);
        }
        if (t.event == GroupEvent::Removed || t.event == GroupEvent::AddedOrRemoved) {
            t.removed = t.group->OnEntityRemoved().Subscribe(gather);
        }
    }
}

void Collector::Deactivate() {
    if (contextLife_.expired()) {
        active_ = false;
        collected_.clear();  // the entities went with their context
        return;
    }
    if (active_) {
        active_ = false;
        for (Trigger& t : triggers_) {
            // An id of 0 means that this event was not subscribed.
            if (t.added != 0) t.group->OnEntityAdded().Unsubscribe(t.added);
            if (t.removed != 0) t.group->OnEntityRemoved().Unsubscribe(t.removed);
            t.added = t.removed = 0;
        }
    }
    ClearCollectedEntities();
}

void Collector::ClearCollectedEntities() {
    if (contextLife_.expired()) {
        collected_.clear();
        return;
    }
    // This may be the last hold on a destroyed entity, which the context then reuses, so the
    // pointers must not stay listed afterwards.
    for (std::size_t i = 0; i < collected_.size(); ++i) collected_[i]->Release(this);
    collected_.clear();
}

void Collector::Gather(Entity* entity) {
    // Listing only after a successful retain gives each entry a hold for ClearCollectedEntities to
    // release.
    if (entity->TryRetain(this)) collected_.push_back(entity);
}

}  // namespace ecs
