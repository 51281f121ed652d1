// Place 26: PropInputSystem, when map pick-ups and prop models are placed, and the timed
// battlefield's clock.
#pragma once

#include <array>
#include <optional>

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/ecs/Systems.h"

// One pacer per pick-up kind in the input context (PutDownOn, CoolDown, InputCount; the map kinds
// also InputEnterNewMap). Every replace of PutDownOn with true makes the kind's entity system place
// one pick-up. The map kinds get an opening batch on each new map and refills after it; the five
// prop models of the timed battlefield refill only, and rest while noMove is set, as the clock does.
class PropInputSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    // In the order the pacers are made and stepped.
    enum class Kind { Blood, Exp, MExp, Magnet, HealthModle, GrassModle, MineModle, BramblesModle, MoreAttackModle };
    static constexpr int kKinds = 9;
    static constexpr int kMapKinds = 4;  ///< Blood to Magnet; the rest are prop models

    // A kind's pacing row: batch sizes and seconds between batches.
    struct Pacing {
        int bornCount = 0;      ///< opening batch (map kinds)
        float refreshTime = 0;  ///< seconds from the end of a batch to the next
        int refreshCount = 0;   ///< size of each later batch
    };

    explicit PropInputSystem(Contexts& contexts);
    ~PropInputSystem() override;
    PropInputSystem(const PropInputSystem&) = delete;
    PropInputSystem& operator=(const PropInputSystem&) = delete;

    // Every match start: the four map pacers (and the five model pacers in the timed battlefield)
    // at rest, and the clock.
    void Initialize() override;
    void Execute() override;

    // Rebuild of the tanks after a restart: true makes a fresh clock; the pacers go on.
    void resetProp(bool istrue);
    // The tutorial: CreatDestination asks for its one experience pick-up and shows the marker,
    // OnEatEXP takes the marker away.
    void PropGuidance(GuidanceState state);
    // The timed battlefield's clock entity, full: AdMgr::PorpTimeConfig seconds in passes.
    void initprop();

    // The kind's row for the current map or the saved model level; nothing when it is missing.
    [[nodiscard]] static std::optional<Pacing> PacingOf(Kind kind);
    // The kind's pacer, or null when this match has none.
    [[nodiscard]] InputEntity* Pacer(Kind kind) const;
    // Seconds between batches as passes, truncated; at least one pass, so a row faster than the
    // list still refills every other pass instead of never.
    [[nodiscard]] static int RefreshPasses(float refreshTime);

    core::Ref<core::GameObject> guidanceArrow;  ///< the tutorial marker, while it shows

private:
    void FirstEnterMapBuildProp(InputEntity* pacer, int count);
    void reSetPropCoolDown(Kind kind);
    void updatePropCoolDown(InputEntity* pacer);
    void ClockStep(GameEntity* clock);
    void EndTimedMatch();
    [[nodiscard]] std::optional<Pacing> RowFor(Kind kind);  ///< reports a missing row once a match

    InputContext& input_;
    GameContext& game_;
    ecs::Group* propCtrls_ = nullptr;  ///< PropCtrl
    ecs::Group* tanks_ = nullptr;      ///< Tank
    std::array<bool, kKinds> reported_{};
};
