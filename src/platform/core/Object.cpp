// The handle slot table and the object base.
#include "platform/core/Object.h"

#include <vector>

namespace core {
namespace detail {
namespace {

// Gives each live object a numbered slot and recycles that slot after destruction. Construction
// stores the slot and its generation in the object, and a handle copies both. Destruction empties
// the slot and advances its generation before it can be reused, so the copied pair no longer
// matches.
struct SlotTable {
    std::vector<HandleSlot> slots{HandleSlot{}};  // slot 0 is never handed out
    std::vector<uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

uint32_t AcquireSlot(Object* object) {
    SlotTable& t = Table();
    uint32_t slot;
    if (!t.free.empty()) {
        slot = t.free.back();
        t.free.pop_back();
    } else {
        slot = static_cast<uint32_t>(t.slots.size());
        t.slots.push_back(HandleSlot{});
    }
    t.slots[slot].object = object;
    return slot;
}

void ReleaseSlot(uint32_t slot) {
    SlotTable& t = Table();
    HandleSlot& s = t.slots[slot];
    if (!s.object) return;
    s.object = nullptr;
    ++s.generation;
    if (s.generation == 0) s.generation = 1;  // 0 is the empty handle's generation
    t.free.push_back(slot);
}

Object* SlotObject(uint32_t slot, uint32_t generation) {
    SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const HandleSlot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

uint32_t SlotGeneration(uint32_t slot) {
    SlotTable& t = Table();
    if (slot >= t.slots.size() || !t.slots[slot].object) return 0;
    return t.slots[slot].generation;
}

}  // namespace detail

// Relies on slot_ being declared before generation_: the slot must hold the object before its
// generation is read, or 0 comes back.
Object::Object() : slot_(detail::AcquireSlot(this)), generation_(detail::SlotGeneration(slot_)) {}

Object::Object(CloneTag) : Object() {}

Object::~Object() { MarkDestroyed(); }

// May run ahead of the destructor, which calls it again; the flag stops that second call from
// releasing a slot another object may already occupy.
void Object::MarkDestroyed() {
    if (destroyed_) return;
    destroyed_ = true;
    detail::ReleaseSlot(slot_);
}

}  // namespace core
