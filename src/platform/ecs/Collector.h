// Collectors: gather each entity once, in first-gathered order, when groups raise chosen events.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/Event.h"

namespace ecs {

class Group;

enum class GroupEvent { Added, Removed, AddedOrRemoved };

// A collector retains what it gathers until cleared. It gathers from its construction on, for as
// long as it is active, whoever runs or does not run the systems. All its groups belong to one
// context; should that context go first, the collector lets go without touching it.
class Collector {
public:
    Collector(Group& group, GroupEvent event);
    explicit Collector(std::vector<std::pair<Group*, GroupEvent>> triggers);
    Collector(const Collector&) = delete;
    Collector& operator=(const Collector&) = delete;
    ~Collector();

    void Activate();
    // Stops gathering and clears.
    void Deactivate();
    [[nodiscard]] bool IsActive() const { return active_; }

    // Releases every gathered entity.
    void ClearCollectedEntities();
    [[nodiscard]] int Count() const { return static_cast<int>(collected_.size()); }
    [[nodiscard]] const std::vector<Entity*>& CollectedEntities() const { return collected_; }

private:
    struct Trigger {
        Group* group;
        GroupEvent event;
        HandlerId added = 0;
        HandlerId removed = 0;
    };

    void Gather(Entity* entity);

    std::vector<Trigger> triggers_;
    std::vector<Entity*> collected_;
    std::weak_ptr<const char> contextLife_;
    bool active_ = false;
};

}  // namespace ecs
