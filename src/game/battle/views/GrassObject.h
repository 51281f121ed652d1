// GrassObject: the registry of the bush ids handed to grass patches (40 to 999).
#pragma once

#include <map>
#include <optional>

#include "game/frame/Singleton.h"
#include "platform/core/Object.h"

namespace core {
class GameObject;
}

class GrassObject : public Singleton<GrassObject> {
    friend class Singleton<GrassObject>;

public:
    static constexpr int kMinID = 40;
    static constexpr int kMaxID = 999;
    static constexpr int kIdCount = kMaxID - kMinID + 1;

    // A free patch id, drawn uniformly among the free ones from the simulation stream, and
    // reserved; nothing when all 960 are taken (the caller then makes no patch). At most two draws.
    [[nodiscard]] std::optional<int> getGrassID();
    // Frees an id; an id it does not hold is ignored.
    void removeGrassID(int id);

    [[nodiscard]] bool IsReserved(int id) const { return grassIdDic.contains(id); }
    [[nodiscard]] int ReservedCount() const { return static_cast<int>(grassIdDic.size()); }
    // Forgets every id: the scene that held their patches is gone.
    void Clear() { grassIdDic.clear(); }

    std::map<int, int> grassIdDic;  ///< reserved id -> id

private:
    GrassObject() = default;
    // The patches of a match die with their scene without a cleanup, so the registry forgets
    // their ids when that scene goes (a restart in the same scene keeps them).
    void WatchScene();
    core::Ref<core::GameObject> watch_;
};
