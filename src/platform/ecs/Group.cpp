// Groups: membership bookkeeping, snapshots and the order of change events.
#include "platform/ecs/Group.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/ecs/Context.h"

namespace ecs {
namespace detail {

// Keeps a group's members in insertion order and tells subscribers about replaced components. A
// table indexed by entity slot gives each member's place in the item list, so both must change
// together; it at least doubles when a slot lies past its end, with -1 for absent. Membership
// changes mark the snapshot dirty, and the list is copied only when next asked for.
void OrderedEntitySet::Grow(std::size_t slot) {
    position_.resize(std::max(slot + 1, position_.size() * 2), -1);
}

void OrderedEntitySet::Compact() {
    std::size_t to = 0;
    for (std::size_t i = head_; i < items_.size(); ++i) {
        // Packing in place is safe since to never passes i: null, A, null, B with head_ 1 becomes
        // A, B at positions 0 and 1.
        Entity* e = items_[i];
        if (e == nullptr) continue;
        position_[static_cast<std::size_t>(e->Slot())] = static_cast<int32_t>(to);
        items_[to++] = e;
    }
    items_.resize(to);
    head_ = 0;
}

void OrderedEntitySet::CopyTo(std::vector<Entity*>& out) const {
    out.clear();
    out.reserve(static_cast<std::size_t>(count_));
    for (std::size_t i = head_; i < items_.size(); ++i) {
        if (items_[i] != nullptr) out.push_back(items_[i]);
    }
}

}  // namespace detail

Group::Group(Context& context, Matcher matcher) : context_(&context), matcher_(std::move(matcher)) {
    if (matcher_.ComponentNames() == nullptr) matcher_.WithComponentNames(&context.Info().componentNames);
}

void Group::HandleSilently(Entity* entity) {
    if (matcher_.Matches(*entity)) {
        // A repeated insert returns false and keeps the current snapshot valid.
        if (members_.Insert(entity)) snapshotDirty_ = true;
    } else if (members_.Erase(entity)) {
        snapshotDirty_ = true;
    }
}

void Group::Update(Entity* entity, int index, IComponent* previous, IComponent* replacement) {
    if (!members_.Contains(entity)) return;
    // The entity stays in members_ throughout, so a replacement neither moves it in the order nor
    // dirties the snapshot.
    removed_.Raise(*this, entity, index, previous);
    added_.Raise(*this, entity, index, replacement);
    updated_.Raise(*this, entity, index, previous, replacement);
}

Entity* Group::SingleEntity() const {
    const int count = members_.Count();
    if (count == 0) return nullptr;
    if (count > 1) {
        Fail(ErrorKind::SingleEntity, core::Str(context_->Name(), ": ", ToString(), " has ", count,
                                                " entities where a single one was expected"));
    }
    return members_.First();
}

std::shared_ptr<const std::vector<Entity*>> Group::Refresh() {
    // A Snapshot still held makes the use count 2, so a changed group fills a new vector and the
    // holder keeps iterating the old one.
    if (snapshotDirty_ || !snapshot_) {
        // Refill in place only when no earlier snapshot is still held by someone.
        if (!snapshot_ || snapshot_.use_count() > 1) snapshot_ = std::make_shared<std::vector<Entity*>>();
        members_.CopyTo(*snapshot_);
        snapshotDirty_ = false;
    }
    return snapshot_;
}

}  // namespace ecs
