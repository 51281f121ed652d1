// Groups: membership bookkeeping, snapshots and the order of change events.
#include "platform/ecs/Group.h"

#include "platform/core/Log.h"
#include "platform/ecs/Context.h"

namespace ecs {
namespace detail {

bool OrderedEntitySet::Insert(Entity* e) {
    const auto slot = static_cast<std::size_t>(e->Slot());
    if (slot >= position_.size()) position_.resize(std::max(slot + 1, position_.size() * 2), -1);
    if (position_[slot] >= 0) return false;
    position_[slot] = static_cast<int32_t>(items_.size());
    items_.push_back(e);
    ++count_;
    return true;
}

bool OrderedEntitySet::Erase(Entity* e) {
    if (!Contains(e)) return false;
    const auto slot = static_cast<std::size_t>(e->Slot());
    items_[static_cast<std::size_t>(position_[slot])] = nullptr;
    position_[slot] = -1;
    --count_;
    while (!items_.empty() && items_.back() == nullptr) items_.pop_back();
    if (items_.size() > 16 && items_.size() > 2 * static_cast<std::size_t>(count_)) Compact();
    return true;
}

void OrderedEntitySet::Compact() {
    std::size_t to = 0;
    for (Entity* e : items_) {
        if (e == nullptr) continue;
        position_[static_cast<std::size_t>(e->Slot())] = static_cast<int32_t>(to);
        items_[to++] = e;
    }
    items_.resize(to);
}

void OrderedEntitySet::CopyTo(std::vector<Entity*>& out) const {
    out.clear();
    out.reserve(static_cast<std::size_t>(count_));
    for (Entity* e : items_) {
        if (e != nullptr) out.push_back(e);
    }
}

Entity* OrderedEntitySet::First() const {
    for (Entity* e : items_) {
        if (e != nullptr) return e;
    }
    return nullptr;
}

}  // namespace detail

Group::Group(Context& context, Matcher matcher) : context_(&context), matcher_(std::move(matcher)) {
    if (matcher_.ComponentNames() == nullptr) matcher_.WithComponentNames(&context.Info().componentNames);
}

void Group::HandleSilently(Entity* entity) {
    if (matcher_.Matches(*entity)) {
        if (members_.Insert(entity)) snapshotDirty_ = true;
    } else if (members_.Erase(entity)) {
        snapshotDirty_ = true;
    }
}

Group::Change Group::Handle(Entity* entity) {
    if (matcher_.Matches(*entity)) {
        if (!members_.Insert(entity)) return Change::None;
        snapshotDirty_ = true;
        return Change::Added;
    }
    if (!members_.Erase(entity)) return Change::None;
    snapshotDirty_ = true;
    return Change::Removed;
}

void Group::RaiseChange(Change change, Entity* entity, int index, IComponent* component) {
    if (change == Change::Added) {
        added_.Raise(*this, entity, index, component);
    } else if (change == Change::Removed) {
        removed_.Raise(*this, entity, index, component);
    }
}

void Group::Update(Entity* entity, int index, IComponent* previous, IComponent* replacement) {
    if (!members_.Contains(entity)) return;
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
    if (snapshotDirty_ || !snapshot_) {
        // Refill in place only when no earlier snapshot is still held by someone.
        if (!snapshot_ || snapshot_.use_count() > 1) snapshot_ = std::make_shared<std::vector<Entity*>>();
        members_.CopyTo(*snapshot_);
        snapshotDirty_ = false;
    }
    return snapshot_;
}

}  // namespace ecs
