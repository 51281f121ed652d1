// The arena's match set-up: starts the runner, requests the map and the camera, spawns the
// player's tank and then the computer tanks, and composes every tank entity.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"

class Contexts;
class GameEntity;
struct AIConfigure;
struct AIInitConfigure;
struct LockCDConfigure;
struct NameConfigure;
struct ReLoadConfigure;

class TankInitCtrl : public core::Behaviour {
public:
    static constexpr int kSlots = 35;  ///< computer-tank slots "AI_1" .. "AI_35"

    // Computer tanks of a match in the current mode at the player's level: the sum of
    // the slot counts AI_1..AI_35 of the AI row that the mode's AI-initialisation row
    // names. -1, with an error line, when either row is missing or a count is not a
    // whole number of at least 0: callers must not start a match on it.
    [[nodiscard]] static int GetTankNum();

    // The player's spawn points per map layout 1 to 4. Layout 1 lists (-38, 0, 36) twice.
    static const std::array<std::vector<core::Vector3>, 4> kTankScenesPos;
    // Row `row` of the spawn table of `layout`; (0, 0, 20) for a layout outside 1 to 4.
    [[nodiscard]] static core::Vector3 PlayerSpawnPoint(int layout, int row);
    // A computer tank's skin id for its asset: "tank1".."tank9" give the type's hundreds
    // followed by `variant` (1 to 7), "tank7" always "7001", anything else the empty text.
    [[nodiscard]] static std::string ComputerSkinID(const std::string& asset, int variant);

    // Scene values.
    std::vector<std::string> initGames;  ///< templates made, in order, when the set-up is created
    int num = 1;                         ///< key of the lock and reload rows of every tank here
    int gameModle = 0;                   ///< the scene's GlobalPersistanceData::GameMode

    int index = 1;               ///< running number of computer tanks set up; never reset here
    float battleValue = 380.0f;  ///< side of the wilderness brawl's square spawn area
    int aiCount = 0;             ///< computer tanks of the match, summed at each spawning run
    const LockCDConfigure* lockCDconfig = nullptr;
    const ReLoadConfigure* bagCountCD = nullptr;
    const AIConfigure* aiConfig = nullptr;
    const NameConfigure* nameComfig = nullptr;  ///< the name drawn for the latest computer tank
    Contexts* Ctx = nullptr;
    // The match's AI-initialisation row; a dead computer tank set up again reads it.
    static inline const AIInitConfigure* aIInitConfigure = nullptr;

    void OnCreate() override;
    void OnStart() override;  ///< the scene's frame 0
    void OnDestroy() override;

    void Config();
    void init();
    core::Routine waitInitAi();
    core::Routine InitAi();
    void rebuildTank(bool istrue);
    void GuidanceTank(GuidanceState state);
    void setEntityComponent(GameEntity* entity, int id, const std::string& tankName, float x, float y, float z,
                            bool isAI, const std::string& aiLevel);

    // The slot counts of the match, parsed once by Config; nothing for a slot whose cell is no
    // count (reported once; that slot spawns no tank).
    [[nodiscard]] const std::array<std::optional<int>, kSlots>& slotCounts() const { return slotCounts_; }
    [[nodiscard]] bool countsReadable() const { return countsReadable_; }

private:
    void ParseSlotCounts();
    void SpawnComputerTank(int slot, int i);
    std::array<std::optional<int>, kSlots> slotCounts_{};
    bool countsReadable_ = false;
};

void RegisterTankInitCtrlType();
