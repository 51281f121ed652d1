// Contexts: entity life cycle, group cache and the routing of component changes to groups.
#include "platform/ecs/Context.h"

#include "platform/core/Log.h"

namespace ecs {

// Runs the life of entities and tells groups about component changes. An entity is created or
// taken from the reusable list, held by the context while alive, and on destruction stripped of
// its components and released; it becomes reusable once its last owner lets go. Entities call back
// into the context when a component is added, removed or replaced, and the change is routed to the
// groups whose matcher uses that index. Handlers run in the middle of these steps and may change
// entities or groups themselves, so loops work on copies or on counts taken beforehand.
Context::Context(int totalComponents, int startCreationIndex, ContextInfo info, EntityFactory factory)
    : info_(std::move(info)),
      total_(totalComponents),
      nextCreationIndex_(startCreationIndex),
      factory_(std::move(factory)) {
    if (totalComponents < 0) {
        Fail(ErrorKind::ComponentCountMismatch,
             core::Str(info_.name, ": a context cannot have ", totalComponents, " component kinds"));
    }
    // Filled in before the count check, so a description without names fits any total: 3 kinds
    // become Index 0, Index 1 and Index 2.
    if (info_.componentNames.empty()) {
        for (int i = 0; i < total_; ++i) info_.componentNames.push_back("Index " + std::to_string(i));
    }
    if (static_cast<int>(info_.componentNames.size()) != total_) {
        Fail(ErrorKind::ComponentCountMismatch,
             core::Str(info_.name, ": the context is made with ", total_, " component kinds but its description names ",
                       info_.componentNames.size()));
    }
    if (!info_.componentTypes.empty() && static_cast<int>(info_.componentTypes.size()) != total_) {
        Fail(ErrorKind::ComponentCountMismatch,
             core::Str(info_.name, ": the context is made with ", total_,
                       " component kinds but its description has classes for ", info_.componentTypes.size()));
    }
    if (!factory_) factory_ = [] { return std::make_unique<Entity>(); };
    pools_.reserve(static_cast<std::size_t>(total_));
    for (int i = 0; i < total_; ++i) {
        pools_.push_back(info_.componentTypes.empty()
                             ? std::make_unique<ComponentPool>()
                             : std::make_unique<ComponentPool>(info_.componentTypes[static_cast<std::size_t>(i)]));
    }
    groupsForIndex_.resize(static_cast<std::size_t>(total_));
    // Entities keep raw pointers into pools_ and columns_ from Setup on, so neither outer vector
    // may change size after this constructor.
    columns_.resize(static_cast<std::size_t>(total_));
}

// Members go in reverse order of declaration, so life_ goes first and its token has expired before
// the groups and entities are freed.
Context::~Context() = default;

// An index out of range gives a text such as #7 instead of an error, so messages about a bad index
// can still be put together.
std::string Context::ComponentName(int index) const {
    if (index >= 0 && index < total_) return info_.componentNames[static_cast<std::size_t>(index)];
    return "#" + std::to_string(index);
}

Entity* Context::CreateEntity() {
    Entity* entity;
    if (!reusable_.empty()) {
        entity = reusable_.back();
        reusable_.pop_back();
    } else {
        std::unique_ptr<Entity> made = factory_();
        // The slot is the entity's position in all_, so it is read before the push below. It stays
        // the same through every reuse.
        made->Setup(this, static_cast<int>(all_.size()), total_, pools_.data(), columns_.data());
        entity = made.get();
        all_.push_back(std::move(made));
    }
    entity->Reactivate(nextCreationIndex_++);
    // The context's own hold, given up as the last step of DestroyEntity.
    entity->Retain(this);
    entities_.Insert(entity);
    snapshotDirty_ = true;
    // Raised once the entity is enabled, retained and listed, so a handler can already use it, or
    // even destroy it.
    entityCreated_.Raise(*this, entity);
    return entity;
}

void Context::DestroyEntity(Entity* entity) {
    if (entity == nullptr || &entity->GetContext() != this) {
        Fail(ErrorKind::ForeignEntity, core::Str(info_.name, ": cannot destroy an entity of another context"));
    }
    if (!entity->IsEnabled() || !entities_.Contains(entity)) {
        Fail(ErrorKind::EntityDestroyed,
             core::Str(info_.name, ": cannot destroy ", entity->ToString(), ": it is already destroyed"));
    }
    // Taken off the live list before any handler runs, so a handler that destroys the same entity
    // again gets the error above instead of a second teardown. The components are still attached
    // during the next event.
    entities_.Erase(entity);
    snapshotDirty_ = true;
    entityWillBeDestroyed_.Raise(*this, entity);
    entity->enabled_ = false;
    entity->RemoveAllComponentsOnDestroy();
    // The entity's own handlers have heard the removals by now. They are dropped here so that the
    // next life of this object does not inherit them.
    if (entity->events_) {
        entity->events_->added.Clear();
        entity->events_->removed.Clear();
        entity->events_->replaced.Clear();
    }
    entityDestroyed_.Raise(*this, entity);
    // A count above 1 means someone besides the context holds the entity: with one collector it is
    // 2, so the entity waits in retained_. With a count of 1, the release below makes it reusable
    // at once.
    if (entity->RetainCount() > 1) retained_.Insert(entity);
    entity->Release(this);
}

// Reached from Entity::Release when a disabled entity loses its last owner. An entity held by the
// context alone was not put in retained_, so the erase may find nothing.
void Context::EntityReleased(Entity* entity) {
    retained_.Erase(entity);
    reusable_.push_back(entity);
}

void Context::DestroyAllEntities() {
    entities_.CopyTo(destroyScratch_);
    // Indices rather than iterators: a removal handler may destroy or create entities.
    std::vector<std::pair<Entity*, int>> victims;
    victims.reserve(destroyScratch_.size());
    for (Entity* e : destroyScratch_) victims.emplace_back(e, e->CreationIndex());
    for (const auto& [entity, creationIndex] : victims) {
        // The creation index tells a reused object from the one listed: if a handler destroyed
        // entity 5 and its object came back as 9, the numbers differ and the new entity is left
        // alone.
        if (entity->IsEnabled() && entity->CreationIndex() == creationIndex) DestroyEntity(entity);
    }
    if (retained_.Count() > 0) {
        Fail(ErrorKind::StillRetained,
             core::Str(info_.name, ": all entities were destroyed but ", retained_.Count(),
                       " are still retained (a collector or system holds them); they are reused once released"));
    }
}

void Context::Reset() {
    DestroyAllEntities();
}

std::shared_ptr<const std::vector<Entity*>> Context::RefreshEntities() {
    if (snapshotDirty_ || !snapshot_) {
        // A snapshot still held by a caller is left untouched and a new vector is made; when only
        // the context holds it, its storage is filled again.
        if (!snapshot_ || snapshot_.use_count() > 1) snapshot_ = std::make_shared<std::vector<Entity*>>();
        entities_.CopyTo(*snapshot_);
        snapshotDirty_ = false;
    }
    return snapshot_;
}

// Groups are cached by matcher content, so the checks run only for a matcher not seen before, and
// equal matchers share one group.
Group& Context::GetGroup(const Matcher& matcher) {
    auto found = groupsByMatcher_.find(matcher);
    if (found != groupsByMatcher_.end()) return *found->second;
    if (matcher.Indices().empty()) {
        Fail(ErrorKind::BadMatcher, core::Str(info_.name, ": a group needs a matcher with at least one index"));
    }
    for (int index : matcher.Indices()) {
        if (index < 0 || index >= total_) {
            Fail(ErrorKind::BadComponentIndex, core::Str(info_.name, ": matcher ", matcher.ToString(), " uses index ",
                                                         index, " outside the ", total_, " kinds"));
        }
    }
    auto group = std::make_unique<Group>(*this, matcher);
    Group* g = group.get();
    entities_.CopyTo(destroyScratch_);
    // The group takes in the live entities before it is registered for its indices, and the
    // creation event comes last, so its handlers find a filled and cached group.
    for (Entity* e : destroyScratch_) g->HandleSilently(e);
    groups_.push_back(std::move(group));
    groupsByMatcher_.emplace(matcher, g);
    for (int index : matcher.Indices()) groupsForIndex_[static_cast<std::size_t>(index)].push_back(g);
    groupCreated_.Raise(*this, *g);
    return *g;
}

std::unique_ptr<Collector> Context::CreateCollector(const Matcher& matcher, GroupEvent event) {
    return std::make_unique<Collector>(GetGroup(matcher), event);
}

Entity* Context::GetUniqueEntity(const Matcher& flagMatcher) {
    return GetGroup(flagMatcher).GetSingleEntity();
}

// Setting the state that already holds does nothing, so true twice still leaves one carrier.
// Setting false destroys the whole carrier, along with any other components on it.
void Context::SetUniqueFlag(const Matcher& flagMatcher, int index, IComponent* sharedInstance, bool value) {
    Entity* carrier = GetUniqueEntity(flagMatcher);
    if ((carrier != nullptr) == value) return;
    if (value) {
        CreateEntity()->SetFlag(index, sharedInstance, true);
    } else {
        DestroyEntity(carrier);
    }
}

ComponentPool& Context::GetComponentPool(int index) {
    if (index < 0 || index >= total_) {
        Fail(ErrorKind::BadComponentIndex, core::Str(info_.name, ": no component pool for index ", index));
    }
    return *pools_[static_cast<std::size_t>(index)];
}

void Context::ComponentAddedOrRemoved(Entity* entity, int index, IComponent* component) {
    // Counted once, so groups that handlers append for this index stay out of this notification.
    const std::size_t n = groupsForIndex_[static_cast<std::size_t>(index)].size();
    if (n == 0) return;
    // First settle every group's membership, then raise: a handler sees all groups up to date.
    // Handlers may add groups for this index (appended, not raised now) or nest further changes.
    constexpr std::size_t kLocal = 32;
    Group::Change local[kLocal];
    // Nested calls stack their marks: an outer call with 40 groups uses 0 to 39, an inner one with
    // 35 starts at 40 and shrinks the stack back to 40 when done. Up to 32 groups need only the
    // local array.
    const std::size_t base = changeStack_.size();
    const bool spill = n > kLocal;
    if (spill) changeStack_.resize(base + n);
    std::size_t changed = 0;
    {
        Group* const* groups = groupsForIndex_[static_cast<std::size_t>(index)].data();
        for (std::size_t i = 0; i < n; ++i) {
            const Group::Change change = groups[i]->Handle(entity);
            if (spill) {
                changeStack_[base + i] = static_cast<uint8_t>(change);
            } else {
                local[i] = change;
            }
            if (change != Group::Change::None) ++changed;
        }
    }
    if (changed > 0) {
        for (std::size_t i = 0; i < n; ++i) {
            // Read by position each time, because a nested call may grow changeStack_ and move its
            // storage.
            const auto change = spill ? static_cast<Group::Change>(changeStack_[base + i]) : local[i];
            if (change != Group::Change::None) {
                // The list is looked up anew for each group, since a handler that creates a group
                // can move the storage behind the pointer used above.
                groupsForIndex_[static_cast<std::size_t>(index)][i]->RaiseChange(change, entity, index, component);
            }
        }
    }
    if (spill) changeStack_.resize(base);
}

// A replacement leaves the set of held indices unchanged, so no membership has to be settled first
// and the groups are updated in one pass.
void Context::ComponentReplaced(Entity* entity, int index, IComponent* previous, IComponent* replacement) {
    const std::size_t n = groupsForIndex_[static_cast<std::size_t>(index)].size();
    for (std::size_t i = 0; i < n; ++i) {
        groupsForIndex_[static_cast<std::size_t>(index)][i]->Update(entity, index, previous, replacement);
    }
}

}  // namespace ecs
