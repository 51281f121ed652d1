// The scene's collector of effect requests: thins out the frame's requests that lie close
// together and spawns the rest from the pool "p" once per frame.
#pragma once

#include <cstddef>
#include <vector>

#include "game/battle/views/CFXObject.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class CFXListCtrl : public core::Behaviour {
public:
    static constexpr float kMergeDistance = 1.0f;   ///< world units; closer requests are merged
    static constexpr float kDespawnSeconds = 3.0f;  ///< life of a spawned effect at most
    static constexpr size_t kReserved = 64;         ///< requests per frame held without allocating

    // The scene's collector; empty while none exists.
    static inline core::Ref<CFXListCtrl> instance;

    CFXListCtrl();
    CFXListCtrl(const CFXListCtrl& other);

    // Queues a copy of the request, so a producer may refill its record for the next entity
    // at once and every request still plays where it was asked for.
    void addCFX(const CFXObject& dic);

    // The requests queued since the last flush, in queue order.
    [[nodiscard]] size_t count() const { return cfxList.size(); }
    [[nodiscard]] const CFXObject& at(size_t i) const { return slots_[cfxList[i]]; }

    // Merges the frame's requests and spawns the survivors; the late hook runs it after the
    // match pass of the frame.
    void Flush();
    // Drops entries of pairs closer than kMergeDistance by weight, scanning pairs in order.
    void calculateInPoint();

    void OnCreate() override;
    void OnDestroy() override;
    void OnLateUpdate() override;

private:
    // When entries i and j lie too close, removes the lower one (on equal weights the later).
    void calculateWeightAndMove(size_t i, size_t j);

    // Copies live in slots that are reused from frame to frame, so refilling one reuses its
    // text buffer; the queue and the merge work on slot numbers.
    std::vector<CFXObject> slots_;
    std::vector<size_t> cfxList;  ///< slot numbers, in queue order
    size_t used_ = 0;             ///< slots filled this frame
};
