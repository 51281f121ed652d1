// Transform hierarchy and placement arithmetic.
#include "platform/core/Transform.h"

#include <algorithm>
#include <utility>

#include "platform/core/Engine.h"

namespace core {

namespace {
// A zero axis inverts to 0 instead of infinity: (2, 0, 4) gives (0.5, 0, 0.25), so a flattened
// axis cannot spread NaN into placements.
Vector3 SafeInverse(Vector3 s) {
    return {s.x != 0.0f ? 1.0f / s.x : 0.0f, s.y != 0.0f ? 1.0f / s.y : 0.0f, s.z != 0.0f ? 1.0f / s.z : 0.0f};
}
}  // namespace

// The replacement takes over the local placement, parent link and children of the old transform,
// which ends up detached and marked destroyed.
Transform* GameObject::ReplaceTransformWith(std::unique_ptr<Transform> replacement) {
    Transform* old = transform_;
    Transform* t = replacement.get();
    t->gameObject_ = this;
    t->localPosition_ = old->localPosition_;
    t->localRotation_ = old->localRotation_;
    t->localScale_ = old->localScale_;
    t->parent_ = old->parent_;
    // Overwriting the slot in place keeps the sibling order.
    if (t->parent_) std::replace(t->parent_->children_.begin(), t->parent_->children_.end(), old, t);
    t->children_ = std::move(old->children_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    old->children_.clear();
    for (Transform* child : t->children_) child->parent_ = t;
    old->parent_ = nullptr;
    old->MarkDestroyed();
    transform_ = t;
    // The old one is freed at the end of the frame: callers may still hold it now.
    Engine::Current().Bury(std::exchange(components_[0], std::move(replacement)));
    t->Changed();
    return t;
}

namespace {
// Leaked on purpose: transforms destroyed at exit still clear their slot.
std::vector<Transform*>& ChangedList() {
    static auto* list = new std::vector<Transform*>();
    return *list;
}
// Change count at the latest take, shared by all takers.
uint64_t lastTaken = 0;
}  // namespace

Transform::~Transform() {
    // The slot is nulled, not erased, because other listed transforms hold indices into the same
    // list.
    if (changedSlot_ >= 0) ChangedList()[changedSlot_] = nullptr;
}

void Transform::ListChanged() {
    std::vector<Transform*>& list = ChangedList();
    changedSlot_ = static_cast<int>(list.size());
    list.push_back(this);
}

// Resetting each slot to -1 lets the next change list that transform again. With takes at counts
// 10 and 14 the second returns 10; a taker that remembers another number missed a take in between.
uint64_t Transform::TakeChanged(std::vector<Transform*>& out) {
    out.clear();
    for (Transform* t : ChangedList()) {
        if (!t) continue;
        t->changedSlot_ = -1;
        out.push_back(t);
    }
    ChangedList().clear();
    return std::exchange(lastTaken, changeCount_);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_) t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how SetParent also refuses to parent one to
// itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[index];
}

int Transform::GetSiblingIndex() const {
    if (!parent_) return Engine::Current().RootSiblingIndex(*this);
    auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
    return static_cast<int>(it - parent_->children_.begin());
}

void Transform::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& list = parent_->children_;
    auto it = std::find(list.begin(), list.end(), this);
    list.erase(it);
    // Clamped after the removal, so the index is the final position. Moving A in [A, B, C] to 3
    // clamps to 2 and gives [B, C, A]; SetAsLastSibling relies on this.
    index = std::clamp(index, 0, static_cast<int>(list.size()));
    list.insert(list.begin() + index, this);
}

void Transform::SetAsLastSibling() {
    if (parent_) SetSiblingIndex(parent_->childCount());
}

// The local placement stays as it is, so the world placement shifts unless the caller restores it.
void Transform::DetachFromParent() {
    if (!parent_) return;
    auto& list = parent_->children_;
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    parent_ = nullptr;
    Changed();
}

void Transform::SetParent(Transform* parent, bool keepWorld) {
    if (parent == parent_) return;
    if (parent && parent->IsChildOf(this)) return;  // would make a cycle
    // World values are computed through the parent chain, so they must be read before the old
    // parent is dropped.
    Vector3 worldPos = position();
    Quaternion worldRot = rotation();
    Vector3 worldScale = lossyScale();
    DetachFromParent();
    parent_ = parent;
    Changed();
    if (parent) parent->children_.push_back(this);
    if (keepWorld) {
        SetPosition(worldPos);
        SetRotation(worldRot);
        // World scale 2 under a parent of scale 4 becomes local 0.5; a zero parent axis gives
        // local 0.
        Vector3 ps = parent ? parent->lossyScale() : Vector3::One();
        localScale_ = Vector3::Scale(worldScale, SafeInverse(ps));
    }
    GameObject* go = gameObject();
    if (go) {
        if (parent && parent->gameObject()->scene() != go->scene()) Engine::Current().MoveToScene(*go, parent->gameObject()->scene());
        // Without a parent, nothing above can make the object inactive, hence true.
        go->RefreshActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
    }
}

// Each segment descends one level into the first live child of that name, without backtracking: if
// two children are named "a" and only the second has "b", "a/b" gives null.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view segment = path.substr(0, slash);
        Transform* next = nullptr;
        for (Transform* child : current->children_) {
            if (child->gameObject()->name() == segment && !child->gameObject()->DestroyRequested()) {
                next = child;
                break;
            }
        }
        if (!next) return nullptr;
        current = next;
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    // An empty path never leaves this transform and yields null.
    return current == this ? nullptr : const_cast<Transform*>(current);
}

// A child's whole subtree is searched before its next sibling, so a deep match can win over a
// shallower one later in the list.
Transform* Transform::FindDeep(std::string_view name) const {
    for (Transform* child : children_) {
        if (child->gameObject()->name() == name && !child->gameObject()->DestroyRequested()) return child;
        if (Transform* found = child->FindDeep(name)) return found;
    }
    return nullptr;
}

// Scale, then rotation, then offset, repeated up to the root. With offset 1, scale 2 and no
// rotation, x = 3 becomes 7.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local) + localPosition_;
    return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes TransformPoint in reverse, outermost parent first: (7 - 1) * 0.5 = 3. An axis scaled to
// zero comes back as 0.
Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    Vector3 v = parent_ ? parent_->InverseTransformPoint(world) : world;
    return Vector3::Scale(SafeInverse(localScale_), Quaternion::Inverse(localRotation_) * (v - localPosition_));
}

// Like TransformPoint but without the offsets, so it suits differences between points.
Vector3 Transform::TransformVector(Vector3 local) const {
    Vector3 v = localRotation_ * Vector3::Scale(localScale_, local);
    return parent_ ? parent_->TransformVector(v) : v;
}

Vector3 Transform::position() const { return parent_ ? parent_->TransformPoint(localPosition_) : localPosition_; }

void Transform::SetPosition(Vector3 world) {
    localPosition_ = parent_ ? parent_->InverseTransformPoint(world) : world;
    Changed();
}

Quaternion Transform::rotation() const { return parent_ ? parent_->rotation() * localRotation_ : localRotation_; }

void Transform::SetRotation(Quaternion world) {
    Quaternion q = world.Normalized();
    // Removes the parent's rotation from the left, since rotation() multiplies it there;
    // normalizing limits rounding drift.
    localRotation_ = parent_ ? (Quaternion::Inverse(parent_->rotation()) * q).Normalized() : q;
    Changed();
}

// Multiplies axis by axis and ignores rotations, so it is only approximate under rotated, unevenly
// scaled parents.
Vector3 Transform::lossyScale() const {
    return parent_ ? Vector3::Scale(parent_->lossyScale(), localScale_) : localScale_;
}

void Transform::LookAt(Vector3 worldTarget, Vector3 worldUp) {
    Vector3 dir = worldTarget - position();
    // Closer than about 1e-6 units there is no usable direction, so the rotation stays.
    if (dir.SqrMagnitude() < 1e-12f) return;
    SetRotation(Quaternion::LookRotation(dir, worldUp));
}

void Transform::Rotate(Vector3 eulerDeg, Space relativeTo) {
    Quaternion q = Quaternion::Euler(eulerDeg);
    // Multiplying on the right turns about the object's own axes, on the left about the world
    // axes.
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

void Transform::Rotate(Vector3 axis, float angleDeg, Space relativeTo) {
    Quaternion q = Quaternion::AngleAxis(angleDeg, axis);
    if (relativeTo == Space::Self)
        SetLocalRotation(localRotation_ * q);
    else
        SetRotation(q * rotation());
}

// For Self, the delta is rotated but not scaled, so its length stays in world units.
void Transform::Translate(Vector3 delta, Space relativeTo) {
    if (relativeTo == Space::Self)
        SetPosition(position() + TransformDirection(delta));
    else
        SetPosition(position() + delta);
}

}  // namespace core
