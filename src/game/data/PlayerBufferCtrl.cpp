// Buffer cards per reward kind and multiplier.
#include "game/data/PlayerBufferCtrl.h"

#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"

void PlayerBufferCtrl::Init() {
    // A damaged value reads as nothing (and is reported); the kind stays empty.
    coinBuffer.SetValue(profile::LoadOr<std::map<int, int>>(savekeys::kCoinBuffer, {}));
    expBuffer.SetValue(profile::LoadOr<std::map<int, int>>(savekeys::kExpBuffer, {}));
    gemBuffer.SetValue(profile::LoadOr<std::map<int, int>>(savekeys::kGemBufferKey, {}));
}

void PlayerBufferCtrl::AddCoinBufffer(int times, int count) {
    Add(BufferType::coin, times, count);
}

void PlayerBufferCtrl::AddExpBuffer(int times, int count) {
    Add(BufferType::exp, times, count);
}

void PlayerBufferCtrl::AddGemBufffer(int times, int count) {
    Add(BufferType::gem, times, count);
}

void PlayerBufferCtrl::Add(BufferType kind, int times, int count) {
    // Nothing is clamped: a use count of 3 with count -1 becomes 2, and an entry that reaches 0
    // stays in the map.
    Of(kind).Mutable()[times] += count;  // a missing entry starts at the count
    // Raised after the change, so a handler that calls Uses sees the new count.
    GameEvent::eventUpdateBuffer.Raise(kind);
}

void PlayerBufferCtrl::Save() const {
    save::SaveFile& file = profile::Values();
    // Lives until the function returns, so its scope spans all three saves.
    save::Database::Batch together(file.Db());
    file.Save(savekeys::kCoinBuffer, coinBuffer.Value());
    file.Save(savekeys::kExpBuffer, expBuffer.Value());
    file.Save(savekeys::kGemBufferKey, gemBuffer.Value());
}

int PlayerBufferCtrl::SpendBuffer(BufferType kind) {
    // Five-times uses go first: with one of them and two doubles left, successive calls return 5,
    // 2, 2, then 1.
    for (int times : {fivetimes, doubleTimes}) {
        if (Uses(kind, times) > 0) {
            Add(kind, times, -1);
            return times;
        }
    }
    return 1;
}

int PlayerBufferCtrl::Uses(BufferType kind, int times) const {
    // Looks up with find because operator[] would insert an entry and cannot be used on a const
    // map.
    const std::map<int, int>& uses = Of(kind).Value();
    auto found = uses.find(times);
    return found == uses.end() ? 0 : found->second;
}

rx::ReactiveProperty<std::map<int, int>>& PlayerBufferCtrl::Of(BufferType kind) {
    switch (kind) {
        case BufferType::exp:
            return expBuffer;
        case BufferType::gem:
            return gemBuffer;
        // Leaves the switch for the shared return below, which also catches a value outside the
        // enumerators.
        case BufferType::coin:
            break;
    }
    return coinBuffer;
}

const rx::ReactiveProperty<std::map<int, int>>& PlayerBufferCtrl::Of(BufferType kind) const {
    // The cast selects the non-const overload; without it this function would call itself
    // endlessly. That overload only picks a member and changes nothing.
    return const_cast<PlayerBufferCtrl*>(this)->Of(kind);
}
