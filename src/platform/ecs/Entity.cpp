// Entities: component changes, their notification and owner reference counting.
#include "platform/ecs/Entity.h"

#include <algorithm>
#include <functional>

#include "platform/core/Log.h"
#include "platform/ecs/Context.h"

namespace ecs {

// Attaches, removes and replaces an entity's components and counts its owners. Component pointers
// live in the context's columns, one per index and addressed by the entity's slot, while present_
// lists the held indices; Attach and Detach change both before anyone is notified. The groups hear
// of a change first through the context, then the entity's own handlers, and only then does an old
// component return to its pool. Owners are kept by address, and the last one to leave a disabled
// entity hands it back to the context.
Entity::~Entity() = default;

// Called once per object, not per life: slot and pointers stay valid when the entity is reused,
// and Reactivate sets what differs.
void Entity::Setup(Context* context, int slot, int total, std::unique_ptr<ComponentPool>* pools,
                   detail::ComponentColumn* columns) {
    context_ = context;
    slot_ = slot;
    total_ = total;
    pools_ = pools;
    columns_ = columns;
}

void Entity::Store(int index, IComponent* component) {
    detail::ComponentColumn& column = columns_[index];
    const auto slot = static_cast<std::size_t>(slot_);
    // Columns grow only when a component is stored: slot 5 in a column of 2 entries makes it 6
    // long, with null in the gap.
    if (slot >= column.size()) column.resize(slot + 1, nullptr);
    column[slot] = component;
}

void Entity::Reactivate(int creationIndex) {
    creationIndex_ = creationIndex;
    enabled_ = true;
    // Reused entities keep these; room once for every kind and a few owners means a life of
    // adding components and being gathered never grows them.
    if (present_.capacity() < static_cast<std::size_t>(total_)) present_.reserve(static_cast<std::size_t>(total_));
    if (owners_.capacity() < 8) owners_.reserve(8);
}

std::string Entity::ComponentName(int index) const {
    return context_->ComponentName(index);
}

void Entity::FailIndex(int index, IComponent* handedIn, const char* action) const {
    // The component handed in goes back to its pool before the error is raised, as the entity will
    // not take it over. Null and shared instances pass through unchanged.
    ComponentPool::GiveBack(handedIn);
    Fail(ErrorKind::BadComponentIndex, core::Str(context_->Name(), ": cannot ", action, " component index ", index,
                                                 " on ", ToString(), ": the context has ", total_, " kinds"));
}

void Entity::FailDestroyed(int index, IComponent* handedIn, const char* action) const {
    ComponentPool::GiveBack(handedIn);
    Fail(ErrorKind::EntityDestroyed, core::Str(context_->Name(), ": cannot ", action, " component ",
                                               ComponentName(index), " on ", ToString(), ": the entity is destroyed"));
}

void Entity::FailAbsent(int index) const {
    Fail(ErrorKind::ComponentAbsent,
         core::Str(context_ ? context_->Name() : std::string("?"), ": cannot get component ", ComponentName(index),
                   " of ", ToString(), ": it is not there"));
}

void Entity::AddComponent(int index, IComponent* component) {
    CheckEnabled(index, component, "add");
    CheckIndex(index, component, "add");
    IComponent* present = At(index);
    if (present != nullptr) {
        // If the object handed in is the one already attached, it is still in use; giving it back
        // would let the pool hand it out a second time.
        if (component != present) ComponentPool::GiveBack(component);
        Fail(ErrorKind::ComponentPresent, core::Str(context_->Name(), ": cannot add component ", ComponentName(index),
                                                    " to ", ToString(), ": it is already there"));
    }
    if (component == nullptr) {
        Fail(ErrorKind::NullComponent,
             core::Str(context_->Name(), ": cannot add a null component ", ComponentName(index), " to ", ToString()));
    }
    Attach(index, component);
}

void Entity::Attach(int index, IComponent* component) {
    Store(index, component);
    // present_ is kept in descending order, hence the greater comparison: adding 5 to 7, 3 gives
    // 7, 5, 3.
    present_.insert(std::lower_bound(present_.begin(), present_.end(), index, std::greater<>()), index);
    context_->ComponentAddedOrRemoved(this, index, component);
    if (events_) events_->added.Raise(this, index, component);
}

void Entity::RemoveComponent(int index) {
    CheckEnabled(index, nullptr, "remove");
    CheckIndex(index, nullptr, "remove");
    IComponent* previous = At(index);
    if (previous == nullptr) {
        Fail(ErrorKind::ComponentAbsent, core::Str(context_->Name(), ": cannot remove component ", ComponentName(index),
                                                   " from ", ToString(), ": it is not there"));
    }
    Detach(index, previous);
}

void Entity::Detach(int index, IComponent* previous) {
    // Needs no size check, because a held component means that Store has already stretched the
    // column to this slot.
    columns_[index][static_cast<std::size_t>(slot_)] = nullptr;
    // The index must be in the list, since the search result is erased without a comparison. Both
    // callers pass only components they have found attached.
    present_.erase(std::lower_bound(present_.begin(), present_.end(), index, std::greater<>()));
    context_->ComponentAddedOrRemoved(this, index, previous);
    if (events_) events_->removed.Raise(this, index, previous);
    // Only now: every handler of the removal has seen the old component.
    ComponentPool::GiveBack(previous);
}

// Covers three cases: with nothing attached a component is added, with null the present one is
// removed, and otherwise the two are swapped. Null on an absent component does nothing.
void Entity::ReplaceComponent(int index, IComponent* component) {
    CheckEnabled(index, component, "replace");
    CheckIndex(index, component, "replace");
    IComponent* previous = At(index);
    if (previous == nullptr) {
        if (component != nullptr) Attach(index, component);
        return;
    }
    if (component == nullptr) {
        Detach(index, previous);
        return;
    }
    // Only the pointer changes; present_ stays as it is because the index is still held.
    columns_[index][static_cast<std::size_t>(slot_)] = component;
    context_->ComponentReplaced(this, index, previous, component);
    if (events_) events_->replaced.Raise(this, index, previous, component);
    // Handing in the attached object again still notifies everyone, which serves to announce
    // changed fields, but it must not go to the pool while attached.
    if (previous != component) ComponentPool::GiveBack(previous);
}

void Entity::SetFlag(int index, IComponent* sharedInstance, bool value) {
    CheckEnabled(index, nullptr, "set");
    // Setting a flag to the value it already has raises no events.
    if (HasComponent(index) == value) return;
    if (value) {
        AddComponent(index, sharedInstance);
    } else {
        RemoveComponent(index);
    }
}

// An empty list gives true here and false in HasAnyComponent.
bool Entity::HasComponents(std::span<const int> indices) const {
    for (int index : indices) {
        if (!HasComponent(index)) return false;
    }
    return true;
}

bool Entity::HasAnyComponent(std::span<const int> indices) const {
    for (int index : indices) {
        if (HasComponent(index)) return true;
    }
    return false;
}

std::vector<int> Entity::GetComponentIndices() const {
    // Read backwards to give the indices in ascending order.
    return std::vector<int>(present_.rbegin(), present_.rend());
}

IComponent* Entity::CreateComponent(int index) {
    IComponent* made = PoolFor(index).Take();
    // Null means that the pool has no free object and no registered class to make one from. The
    // component made is not attached yet; that takes AddComponent or ReplaceComponent.
    if (made == nullptr) {
        Fail(ErrorKind::NoComponentType,
             core::Str(context_->Name(), ": no component class is registered for ", ComponentName(index)));
    }
    return made;
}

void Entity::Destroy() {
    if (context_ == nullptr) {
        Fail(ErrorKind::EntityDestroyed, "cannot destroy an entity that belongs to no context");
    }
    context_->DestroyEntity(this);
}

void Entity::RemoveAllComponentsOnDestroy() {
    // Ascending: the lowest index is the last held. A destroyed entity gains nothing meanwhile.
    while (!present_.empty()) {
        const int index = present_.back();
        // Detach is called directly because the entity is already disabled and RemoveComponent
        // refuses that. Taking the lowest index also means erasing at the end of present_.
        Detach(index, At(index));
    }
}

// An owner can hold an entity only once, so a single Release always ends its hold.
void Entity::Retain(const void* owner) {
    if (IsRetainedBy(owner)) {
        Fail(ErrorKind::AlreadyRetained,
             core::Str(context_->Name(), ": ", ToString(), " is already retained by this owner"));
    }
    owners_.push_back(owner);
}

void Entity::Release(const void* owner) {
    auto it = std::find(owners_.begin(), owners_.end(), owner);
    if (it == owners_.end()) {
        Fail(ErrorKind::NotRetained,
             core::Str(context_->Name(), ": ", ToString(), " cannot be released by an owner that does not retain it"));
    }
    owners_.erase(it);
    // An enabled entity is not recycled even without owners. A destroyed one held by a collector
    // passes this point twice: the context's release leaves one owner, and the collector's release
    // hands it back.
    if (owners_.empty() && !enabled_) context_->EntityReleased(this);
}

Entity::OwnEvents& Entity::Events() {
    // Made on first use, so an entity nobody subscribed to keeps a null pointer and the raises
    // above are skipped.
    if (!events_) events_ = std::make_unique<OwnEvents>();
    return *events_;
}

// Lists components in ascending order: creation index 12 holding 0 and 2 under default names gives
// Entity_12(Index 0, Index 2).
std::string Entity::ToString() const {
    std::string out = "Entity_" + std::to_string(creationIndex_) + "(";
    bool first = true;
    for (auto it = present_.rbegin(); it != present_.rend(); ++it) {
        const int i = *it;
        if (!first) out += ", ";
        first = false;
        out += ComponentName(i);
    }
    return out + ")";
}

}  // namespace ecs
