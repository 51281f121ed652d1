// Collectors: subscriptions on group events and the gathered, retained entities.
#include "platform/ecs/Collector.h"

#include "platform/ecs/Group.h"

namespace ecs {

Collector::Collector(Group& group, GroupEvent event) : Collector({{&group, event}}) {}

Collector::Collector(std::vector<std::pair<Group*, GroupEvent>> triggers) {
    triggers_.reserve(triggers.size());
    for (const auto& [group, event] : triggers) triggers_.push_back(Trigger{group, event});
    Activate();
}

Collector::~Collector() {
    Deactivate();
}

void Collector::Activate() {
    if (active_) return;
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
    if (active_) {
        active_ = false;
        for (Trigger& t : triggers_) {
            if (t.added != 0) t.group->OnEntityAdded().Unsubscribe(t.added);
            if (t.removed != 0) t.group->OnEntityRemoved().Unsubscribe(t.removed);
            t.added = t.removed = 0;
        }
    }
    ClearCollectedEntities();
}

void Collector::ClearCollectedEntities() {
    for (std::size_t i = 0; i < collected_.size(); ++i) collected_[i]->Release(this);
    collected_.clear();
}

void Collector::Gather(Entity* entity) {
    if (entity->TryRetain(this)) collected_.push_back(entity);
}

}  // namespace ecs
