// Effect requests of a frame: the merge by distance and weight, then one spawn per survivor.
#include "game/battle/views/CFXListCtrl.h"

#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

CFXListCtrl::CFXListCtrl() {
    slots_.resize(kReserved);
    cfxList.reserve(kReserved);
}

// A copy starts with an empty queue of its own.
CFXListCtrl::CFXListCtrl(const CFXListCtrl& other) : core::Behaviour(other) {
    slots_.resize(kReserved);
    cfxList.reserve(kReserved);
}

// The newest collector takes the requests: a scene load may make the next one before the
// old one is gone.
void CFXListCtrl::OnCreate() {
    instance = this;
}

void CFXListCtrl::OnDestroy() {
    if (instance == this) instance.Reset();
}

void CFXListCtrl::addCFX(const CFXObject& dic) {
    if (used_ == slots_.size()) slots_.emplace_back();  // a busier frame than ever: grow once
    slots_[used_] = dic;                                // reuses the slot's text buffer
    cfxList.push_back(used_);
    ++used_;
}

void CFXListCtrl::OnLateUpdate() {
    Flush();
}

void CFXListCtrl::calculateWeightAndMove(size_t i, size_t j) {
    const CFXObject& a = slots_[cfxList[i]];
    const CFXObject& b = slots_[cfxList[j]];
    if (core::Vector3::Distance(a.position, b.position) >= kMergeDistance) return;
    cfxList.erase(cfxList.begin() + static_cast<std::ptrdiff_t>(a.weight < b.weight ? i : j));
}

void CFXListCtrl::calculateInPoint() {
    // The count is read again after every step; after a removal the scan goes on with the
    // next j, so an entry that slid into the freed place is not compared with entry i.
    for (size_t i = 0; i + 1 < cfxList.size(); ++i)
        for (size_t j = i + 1; j < cfxList.size(); ++j) calculateWeightAndMove(i, j);
}

void CFXListCtrl::Flush() {
    if (cfxList.empty()) return;
    calculateInPoint();
    if (pool::PoolManager::HasCurrent()) {
        pool::Pool& pool = pool::Pools("p");
        // By index over the entries of this flush: a spawn hook may queue more, which are
        // dropped with this frame's list.
        for (size_t k = 0, n = cfxList.size(); k < n; ++k) {
            const CFXObject& request = slots_[cfxList[k]];
            if (!request.VFXGO) continue;
            std::shared_ptr<const core::TemplateAsset> go = request.VFXGO;
            core::Transform* effect = pool.Spawn(go, request.position, core::Quaternion::Identity());
            // The pool ties this timer to this spawn: a copy returned early and handed out
            // again is not pulled back by it.
            if (effect) pool.Despawn(effect, kDespawnSeconds);
        }
    } else {
        core::ErrorChannel::Report("CFXListCtrl: no object pool is running; the frame's effects are dropped");
    }
    cfxList.clear();
    used_ = 0;
}
