// The arena's pre-warm of the pool "p" and the pool's return to it at a restart.
#include "game/battle/systems/MatchPool.h"

#include <algorithm>
#include <cmath>

#include "game/battle/systems/CreatFireEffectEntitySystem.h"
#include "game/battle/systems/CreatShellExplosionEntitySystem.h"
#include "game/battle/systems/CreateBattleAirDropPropViewSystem.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/PathManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/pool/Pool.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

int Cell(const std::string& cell) {
    return std::max(0, configparse::ParseInt(cell).value_or(0));
}

template <typename Row>
int MapCap(const Row* row) {
    return row ? Cell(row->maxCount) : 0;
}

// Per tank: how many of a view one tank has out at its busiest, as a share. The busiest moment
// of a match is a fight of a handful of tanks, so the shares are well under one for most views.
int PerTank(float share, int tanks) {
    return static_cast<int>(std::ceil(share * static_cast<float>(tanks)));
}

}  // namespace

std::vector<MatchPool::Entry> MatchPool::Plan(int tanks) {
    tanks = std::max(1, tanks);
    const std::string map = configparse::FormatInt(GlobalPersistanceData::currentMapIndex);
    const Mode mode = GlobalPersistanceData::CurrentGameMode;
    const VFXEnum quality = GlobalPersistanceData::Instance().getVFXType();
    std::vector<Entry> plan;
    const auto add = [&plan](std::string path, int copies, bool byPath = false) {
        if (!path.empty() && copies > 0) plan.push_back({std::move(path), copies, byPath});
    };

    // Shells: every tank fires the first kind; the others come with the shell skills.
    add("PaoDanShell", PerTank(1.0f, tanks));
    add("DaoDanShell", PerTank(0.25f, tanks));
    add("SanDanShell", PerTank(0.25f, tanks));

    // Pick-ups lying about: the map's caps, and the orbs of the wrecks on top of them.
    add("Blood", MapCap(MyInfoData::getBloodConfigure(map)));
    add("Exp", MapCap(MyInfoData::getExpConfigure(map)) + PerTank(0.5f, tanks));
    add("MExp", MapCap(MyInfoData::getMExpConfigure(map)) + PerTank(0.5f, tanks));
    add("MaxExp", PerTank(0.25f, tanks));
    add("magnetProp", MapCap(MyInfoData::getMagnetConfigure(map)));
    add(PathManager::magnet, PerTank(0.1f, tanks));

    // The wilderness's crates: each kind can be every crate the cap lets lie about.
    if (mode == Mode::MidLevel) {
        const BattleAirdropConfigure* drops = MyInfoData::getBattleAirdropConfigure("1");
        const int crates = drops ? Cell(drops->maxCount) : 0;
        for (const char* kind : CreateBattleAirDropPropViewSystem::kAssets) add(kind, crates);
    }

    // Effects of shots, hits and deaths, in the quality the settings ask for; the flashes and
    // hits only of what is on screen.
    add(CreatFireEffectEntitySystem::EffectName(quality), PerTank(0.25f, tanks));
    add(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::PaoDan, quality, mode), PerTank(0.25f, tanks));
    add(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::DaoDan, quality, mode), PerTank(0.1f, tanks));
    add(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::SanDan, quality, mode), PerTank(0.1f, tanks));
    add(PathManager::death, PerTank(0.25f, tanks));
    // Of pick-ups eaten and levels gained.
    add(PathManager::eatExp, PerTank(0.25f, tanks));
    add(PathManager::eatBlood, PerTank(0.1f, tanks));
    add(PathManager::upSkill, PerTank(0.1f, tanks));
    // The tank views spawn theirs by path, which the pool loads as a template of its own.
    add(PathManager::invincible, PerTank(0.25f, tanks), true);
    add(PathManager::fullBlood, PerTank(0.1f, tanks), true);
    return plan;
}

std::vector<MatchPool::Kept>& MatchPool::kept() {
    static std::vector<Kept> kept;
    return kept;
}

void MatchPool::Prewarm(int tanks) {
    kept().clear();
    if (!pool::PoolManager::HasCurrent()) return;
    pool::Pool& pool = pool::Pools("p");
    for (const Entry& entry : Plan(tanks)) {
        // The pool keeps copies per template object: the spawner's own load of it.
        std::shared_ptr<const core::TemplateAsset> asset =
            entry.byPath ? pool.Template(entry.path) : core::Resources::Load<core::TemplateAsset>(entry.path);
        if (!asset) {
            core::ErrorChannel::Report(core::Str("MatchPool: no template \"", entry.path, "\" to pre-warm"));
            continue;
        }
        pool.Prewarm(asset, entry.copies);
        kept().push_back({asset, entry.copies});
    }
}

void MatchPool::Restart() {
    if (!pool::PoolManager::HasCurrent()) return;
    pool::Pool& pool = pool::Pools("p");
    pool.DespawnAll();
    const std::vector<Kept>& plan = kept();
    pool.Trim([&plan](const core::TemplateAsset& asset) {
        for (const Kept& k : plan)
            if (k.asset.get() == &asset) return k.copies;
        return 0;
    });
    for (const Kept& k : plan) pool.Prewarm(k.asset, k.copies);
}
