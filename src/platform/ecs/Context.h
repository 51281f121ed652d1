// Contexts: make, reuse and destroy entities, own the component pools, cache groups per matcher.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/ecs/Collector.h"
#include "platform/ecs/Component.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Event.h"
#include "platform/ecs/Group.h"
#include "platform/ecs/Matcher.h"

namespace ecs {

// What a context is: its name and, per component index, the name and the class.
struct ContextInfo {
    std::string name;
    std::vector<std::string> componentNames;
    std::vector<ComponentType> componentTypes;  ///< may be empty: pools then make the asked type
};

class Context {
public:
    using EntityFactory = std::function<std::unique_ptr<Entity>()>;
    using EntityEvent = Event<Context&, Entity*>;
    using GroupCreatedEvent = Event<Context&, Group&>;

    // A component count that disagrees with the description is an error.
    Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory = nullptr);
    Context(const Context&) = delete;
    Context& operator=(const Context&) = delete;
    virtual ~Context();

    [[nodiscard]] const ContextInfo& Info() const { return info_; }
    [[nodiscard]] const std::string& Name() const { return info_.name; }
    [[nodiscard]] int TotalComponents() const { return total_; }
    [[nodiscard]] std::string ComponentName(int index) const;

    // A released entity is reused before a new one is made. Creation indices only grow.
    Entity* CreateEntity();
    template <typename E>
    E* CreateEntityAs() {
        return static_cast<E*>(CreateEntity());
    }
    void DestroyEntity(Entity* entity);
    // Destroys every entity in creation order; then an error if any destroyed entity is still
    // retained (a collector holding it). The context, its groups and pools stay usable.
    void DestroyAllEntities();
    // Destroys all entities. The creation index keeps counting, so no handle taken before can
    // match an entity made after.
    void Reset();

    [[nodiscard]] bool HasEntity(const Entity* entity) const { return entities_.Contains(entity); }
    [[nodiscard]] int Count() const { return entities_.Count(); }
    template <typename E = Entity>
    [[nodiscard]] Snapshot<E> GetEntities() {
        return Snapshot<E>(RefreshEntities());
    }
    [[nodiscard]] int ReusableEntitiesCount() const { return static_cast<int>(reusable_.size()); }
    [[nodiscard]] int RetainedEntitiesCount() const { return retained_.Count(); }
    [[nodiscard]] int NextCreationIndex() const { return nextCreationIndex_; }

    // One group per matcher content; a new group is filled with the current matches, silently.
    Group& GetGroup(const Matcher& matcher);
    [[nodiscard]] std::unique_ptr<Collector> CreateCollector(const Matcher& matcher,
                                                             GroupEvent event = GroupEvent::Added);

    // Unique flags: the single carrier of the flag (null when none, an error for two or more), and
    // setting the flag on the context (true makes a carrier when none exists, false destroys it).
    Entity* GetUniqueEntity(const Matcher& flagMatcher);
    void SetUniqueFlag(const Matcher& flagMatcher, int index, IComponent* sharedInstance, bool value);

    [[nodiscard]] ComponentPool& GetComponentPool(int index);

    EntityEvent& OnEntityCreated() { return entityCreated_; }
    EntityEvent& OnEntityWillBeDestroyed() { return entityWillBeDestroyed_; }
    EntityEvent& OnEntityDestroyed() { return entityDestroyed_; }
    GroupCreatedEvent& OnGroupCreated() { return groupCreated_; }

    // Expires when the context is destroyed, so collectors outliving it let go quietly.
    [[nodiscard]] std::weak_ptr<const char> LifeToken() const { return life_; }

private:
    friend class Entity;

    void ComponentAddedOrRemoved(Entity* entity, int index, IComponent* component);
    void ComponentReplaced(Entity* entity, int index, IComponent* previous, IComponent* replacement);
    void EntityReleased(Entity* entity);
    std::shared_ptr<const std::vector<Entity*>> RefreshEntities();

    ContextInfo info_;
    int total_;
    int nextCreationIndex_;
    EntityFactory factory_;
    std::vector<std::unique_ptr<ComponentPool>> pools_;
    std::vector<detail::ComponentColumn> columns_;  ///< per index, by entity slot; sized once
    std::vector<std::unique_ptr<Entity>> all_;      ///< every entity ever made, by slot
    detail::OrderedEntitySet entities_;             ///< live entities in creation order
    detail::OrderedEntitySet retained_;             ///< destroyed but still retained
    std::vector<Entity*> reusable_;                 ///< released, reused last-in first-out
    std::shared_ptr<std::vector<Entity*>> snapshot_;
    bool snapshotDirty_ = true;
    std::vector<std::unique_ptr<Group>> groups_;  ///< in creation order
    std::unordered_map<Matcher, Group*, MatcherHash> groupsByMatcher_;
    std::vector<std::vector<Group*>> groupsForIndex_;
    std::vector<uint8_t> changeStack_;  ///< per-group membership changes of nested notifications
    std::vector<Entity*> destroyScratch_;
    EntityEvent entityCreated_;
    EntityEvent entityWillBeDestroyed_;
    EntityEvent entityDestroyed_;
    GroupCreatedEvent groupCreated_;
    std::shared_ptr<const char> life_ = std::make_shared<const char>('c');
};

}  // namespace ecs
