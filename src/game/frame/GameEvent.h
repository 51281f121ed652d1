// The static event buses screens, controllers, managers and systems talk through,
// and the enumerations their payloads carry.
#pragma once

#include <functional>
#include <string>

#include "game/frame/GameEventBus.h"
#include "platform/core/Math.h"

class GameEntity;
namespace core {
class GameObject;
}

enum class GameOverOperationType {
    none = 0,
    restart = 1,
    revive = 2,
    gotoMainUI = 3,
    gotoOffline = 4,
    restartIdleTD = 5
};

enum class GuidanceState {
    Start = 0,
    CreatDestination = 1,
    StartMove = 2,
    OnEatEXP = 3,
    OnUpSkill = 4,
    OnKillAi = 5,
    OnGuidFinish = 6,
};

enum class TimingState { Start = 0, End = 1 };

enum class ItemState { Get = 0, unGet = 1, unArrived = 2 };

enum class BufferType { coin = 0, exp = 1, gem = 2 };

enum class TankUpgradeState { UpgradeSuccess = 0, Upgrading = 1 };

// The main bus: no instances, one event object per kind of happening. Fields are
// constant-initialised, so every one exists before the first raise and keeps its
// listeners for the whole run. Declared in the game's field order.
class GameEvent {
public:
    GameEvent() = delete;

    // Match flow.
    class EventGameOver : public GameEventBus<GameOverOperationType> {};
    class EventGameOverUIState : public GameEventBus<bool> {};  ///< shared by two fields
    class EventGameOverChart : public GameEventBus<bool> {};
    class EventGameHealthUI : public GameEventBus<bool> {};
    class EventGameRebuildTank : public GameEventBus<bool> {};
    class EventGameGuidance : public GameEventBus<GuidanceState> {};
    class EventTimming : public GameEventBus<TimingState> {};
    class EventUpSkillShow : public GameEventBus<bool> {};

    static inline constinit EventGameOver evtGameOver{};
    static inline constinit EventGameOverUIState evtShowGameOverUIState{};
    static inline constinit EventGameOverUIState evtNoHealth{};  ///< never raised
    static inline constinit EventGameOverChart evtGameOverChart{};
    static inline constinit EventGameHealthUI evtGameHealthUI{};
    static inline constinit EventGameRebuildTank evtGameRebuildTank{};
    static inline constinit EventGameGuidance evtGameGuidance{};
    static inline constinit EventTimming eventTimming{};
    static inline constinit EventUpSkillShow evtUpSkillShow{};

    // Progression and menus.
    class EventUpgrade : public GameEventBus<int> {};                                ///< new player level
    class EventUpdateLevelRewardItemState : public GameEventBus<int, ItemState> {};  ///< level, state
    class EventUpdateBuffer : public GameEventBus<BufferType> {};
    class EventNoadOnPlaying : public GameEventBus<std::function<void()>> {};
    class EventTankUpgrade : public GameEventBus<int, TankUpgradeState> {};  ///< tank type, state
    class TaskUpdateEvent : public GameEventBus<int, int> {};                ///< task id, reached stage 1 to 3
    class OnTaskUnGetEvent : public GameEventBus<> {};
    class OnServerFinishEvent : public GameEventBus<> {};

    static inline constinit EventUpgrade eventUpgrade{};
    static inline constinit EventUpdateLevelRewardItemState eventUpdateLevelRewardItemState{};
    static inline constinit EventUpdateBuffer eventUpdateBuffer{};
    static inline constinit EventNoadOnPlaying eventNoadOnPlaying{};  ///< never used
    static inline constinit EventTankUpgrade eventTankUpgradeSuccess{};
    static inline constinit TaskUpdateEvent taskUpdateEvent{};
    static inline constinit OnTaskUnGetEvent onTaskUnGetEvent{};
    static inline constinit OnServerFinishEvent onServerFinishEvt{};

    // Tower defence.
    class OnDragOnSpawnBox : public GameEventBus<int, core::GameObject*> {};         ///< tank id, spawn box
    class OnCreatePiece : public GameEventBus<int, int> {};                          ///< tank id, box index
    class OnDragTankPiece : public GameEventBus<GameEntity*, core::GameObject*> {};  ///< piece, target box
    class OnCreatePieceSuccess : public GameEventBus<int> {};                        ///< tank id
    class OnDropItem : public GameEventBus<int> {};
    class OnLevelChange : public GameEventBus<int, int> {};  ///< level, wave
    class ToNextLevelOrWave : public GameEventBus<> {};
    class OnRecallTankPiece : public GameEventBus<int> {};  ///< tank id
    class OnLevelSuccess : public GameEventBus<bool> {};
    class UpdateHpPos : public GameEventBus<bool> {};                                  ///< main camera active
    class ShowIdleTDGuilding1 : public GameEventBus<core::Vector3, core::Vector3> {};  ///< start, end
    class ShowIdleTDGuilding2 : public GameEventBus<> {};
    class ShowIdleTDGuilding3 : public GameEventBus<core::Vector3> {};
    class OnGuildingComplete : public GameEventBus<> {};
    class ShowBackConfirmPanel : public GameEventBus<> {};
    class ShowTankPieceLight : public GameEventBus<> {};
    class HideTankPieceLight : public GameEventBus<> {};
    class DoFlyCoin : public GameEventBus<> {};
    class OnFlyCoinArrive : public GameEventBus<int> {};  ///< coins

    static inline constinit OnDragOnSpawnBox onDragOnSpawnBox{};
    static inline constinit OnCreatePiece onCreatePiece{};
    static inline constinit OnDragTankPiece onDragTankPiece{};
    static inline constinit OnCreatePieceSuccess onCreatePieceSuccess{};
    static inline constinit OnDropItem onDropItem{};  ///< never raised
    static inline constinit OnLevelChange onLevelChange{};
    static inline constinit ToNextLevelOrWave toNextLevelOrWave{};
    static inline constinit OnRecallTankPiece onRecallTankPiece{};
    static inline constinit OnLevelSuccess onLevelSuccess{};
    static inline constinit UpdateHpPos updateHpPos{};  ///< raised only by a developer test script
    static inline constinit ShowIdleTDGuilding1 showIdleTDGuilding1{};
    static inline constinit ShowIdleTDGuilding2 showIdleTDGuilding2{};
    static inline constinit ShowIdleTDGuilding3 showIdleTDGuilding3{};
    static inline constinit OnGuildingComplete onGuildingComplete{};
    static inline constinit ShowBackConfirmPanel showBackConfirmPanel{};
    static inline constinit ShowTankPieceLight showTankPieceLight{};
    static inline constinit HideTankPieceLight hideTankPieceLight{};
    static inline constinit DoFlyCoin doFlyCoin{};
    static inline constinit OnFlyCoinArrive onFlyCoinArrive{};

    // Tips and tower cards.
    class ShowTip : public GameEventBus<const std::string&, const std::string&> {};  ///< text id, text argument
    class ShowBuyTankPiecePanel : public GameEventBus<int> {};                       ///< tank id
    class OnTryPlayTank : public GameEventBus<int> {};
    class OnTryPlayOver : public GameEventBus<int> {};
    class OnBuyTankPiece : public GameEventBus<int> {};
    class ShowJumpPanel : public GameEventBus<const std::string&, const std::string&> {};  ///< text id, text argument

    static inline constinit ShowTip showTip{};
    static inline constinit ShowBuyTankPiecePanel showBuyTankPiecePanel{};
    static inline constinit OnTryPlayTank onTryPlayTank{};
    static inline constinit OnTryPlayOver onTryPlayOver{};
    static inline constinit OnBuyTankPiece onBuyTankPiece{};
    static inline constinit ShowJumpPanel showJumpPanel{};
};

// The bus of the in-match skill-upgrade chooser.
class TankUIEvent {
public:
    TankUIEvent() = delete;

    class EventCelectSkill : public GameEventBus<const std::string&, int> {};  ///< skill name, level
    class EventSetToggleInteractable : public GameEventBus<bool> {};

    static inline constinit EventCelectSkill evtCelectSkill{};
    static inline constinit EventSetToggleInteractable evtSetToggleInteractable{};
};

// The loading screen's start signal: false holds the match systems, true runs them.
class StartGameEvent : public GameEventBus<bool> {};
