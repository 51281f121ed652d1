/*
 * Collects the type registrations of the battle's behaviours, HUD, views and idle TD mode behind a
 * single call, so start-up code need not know the separate classes. Most classes bring their own
 * registration function, which is called here; a few small ones are registered directly with a
 * name. The call has to come before templates or scenes that refer to these names are loaded.
 * Repeated calls do nothing, so more than one start-up path may make it.
 */
#include "game/battle/systems/BattleSystemTypes.h"

#include "game/battle/hud/BackConfirmPanel.h"
#include "game/battle/hud/BattleFPXCtrl.h"
#include "game/battle/hud/FPXCtrl.h"
#include "game/battle/hud/FireButtonCtrl.h"
#include "game/battle/hud/AchievementGameCtrl.h"
#include "game/battle/hud/BattlePositionItemUICtrl.h"
#include "game/battle/hud/BattleUICtrl.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameOverChartCtrl.h"
#include "game/battle/hud/GameOverTip.h"
#include "game/battle/hud/GameOverToggleItemCtrl.h"
#include "game/battle/hud/BagCountUICtrl.h"
#include "game/battle/hud/CritText.h"
#include "game/battle/hud/ExpUICtrl.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/JoystickCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/hud/FreeUpPanel.h"
#include "game/battle/hud/GameOverPanelCtrl.h"
#include "game/battle/hud/GameOverUICtrl.h"
#include "game/battle/hud/PlayerDiedUICtrl.h"
#include "game/battle/hud/PropBtnCtrl.h"
#include "game/battle/hud/SkillButtonCtrl.h"
#include "game/battle/hud/PropUICtrl.h"
#include "game/battle/hud/SkillTip.h"
#include "game/battle/hud/SkillToggleItem.h"
#include "game/battle/hud/TankUICtrl.h"
#include "game/battle/hud/TimmingCtrl.h"
#include "game/battle/hud/UpSkillCtrl.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/battle/views/BattleAirDropPropCtrl.h"
#include "game/battle/views/BattleMonoCtrl.h"
#include "game/battle/views/CFXAuto.h"
#include "game/battle/views/CFXListCtrl.h"
#include "game/battle/views/CameraCtrl.h"
#include "game/battle/views/CameraMove.h"
#include "game/battle/views/GrassCtrl.h"
#include "game/battle/views/HealthCtrl.h"
#include "game/battle/views/LockUICtrl.h"
#include "game/battle/views/MagnetCtrl.h"
#include "game/battle/views/ManualLockCtrl.h"
#include "game/battle/views/MineCtrl.h"
#include "game/battle/views/PropBaseCtrl.h"
#include "game/battle/views/PropModleBaseCtrl.h"
#include "game/battle/views/RotateGame.h"
#include "game/battle/views/SafeZoneRenderer.h"
#include "game/battle/views/SetParticalPos.h"
#include "game/battle/views/ShellCtrl.h"
#include "game/battle/views/ShellExplosionCtrl.h"
#include "game/battle/views/SpikeWeedTimeCtrl.h"
#include "game/battle/views/SpikeweedCtrl.h"
#include "game/battle/views/StabEffect.h"
#include "game/battle/views/TankCharacterCtrl.h"
#include "game/battle/views/TankCtrl.h"
#include "game/battle/views/TankInitCtrl.h"
#include "game/battle/views/TankNameCtrl.h"
#include "game/battle/views/UpdateParticalPosition.h"
#include "game/battle/views/hv_HUDText.h"
#include "game/modes/idletd/IdleTDCtrl.h"
#include "game/modes/idletd/CoinCtrl.h"
#include "game/modes/idletd/DropItemPanel.h"
#include "game/modes/idletd/JumpPanel.h"
#include "game/modes/idletd/LevelPanel.h"
#include "game/modes/idletd/OfflineSceneMono.h"
#include "game/modes/idletd/SkillPanel.h"
#include "game/modes/idletd/TankBaseCtrl.h"
#include "game/modes/idletd/TankPiece.h"
#include "game/modes/idletd/TankPiecePanel.h"
#include "game/modes/idletd/GuildingPanel.h"
#include "game/modes/idletd/ZombieCtrl.h"
#include "platform/core/TypeRegistry.h"

void RegisterBattleSystemTypes() {
    // The flag is raised before the first registration, so a call that came back in from one of
    // them would return at once instead of starting the list again. It lasts for the whole process
    // and nothing here lowers it: the registrations are made once, not once per match or scene. It
    // is a plain bool without a lock, so the first call belongs on one thread.
    static bool done = false;
    if (done) return;
    done = true;
    // The string is the name the registry receives, and it is separate from the C++ class name.
    // Renaming the class does not change it; changing the string breaks any data that still uses
    // the old name. No field is bound in this call.
    core::RegisterType<TestCtrl>("TestCtrl");
    RegisterGameCtrlType();
    RegisterTankInitCtrlType();
    RegisterIdleTDCtrlType();
    RegisterTankCharacterCtrlType();
    RegisterTankCtrlType();
    RegisterTimmingTypes();
    RegisterGrassCtrlType();
    RegisterSpikeweedCtrlType();
    RegisterSpikeWeedTimeCtrlType();
    RegisterGameCanvasGroupCtrlType();
    RegisterFireButtonCtrlType();
    RegisterJoystickCtrlType();
    RegisterGameOverUIControllerType();
    RegisterFreeUpPanelType();
    RegisterPlayerDiedUICtrlType();
    RegisterGameOverPanelCtrlType();
    RegisterGameOverUICtrlType();
    RegisterSkillTipType();
    core::RegisterType<CFXListCtrl>("CFXListCtrl");
    core::RegisterType<CFXAuto>("CFXAuto");
    core::RegisterType<UpdateParticalPosition>("UpdateParticalPosition");
    // Besides the name, this binds one field: the string is its registered name and the member
    // pointer says where the value lives. The pointer ties the line to a member called speed that
    // is accessible from here, so renaming or hiding that member stops the build, while the
    // registered name stays as written.
    core::RegisterType<RotateGame>("RotateGame").Field("speed", &RotateGame::speed);
    core::RegisterType<SetParticalPos>("SetParticalPos");
    RegisterStabEffectType();
    RegisterShellCtrlType();
    RegisterShellExplosionCtrlType();
    RegisterMagnetCtrlType();
    RegisterPropBaseCtrlType();
    RegisterPropModleBaseCtrlType();
    RegisterMineCtrlType();
    RegisterPropUICtrlType();
    RegisterChartCtrlType();
    RegisterAchievementGameCtrlType();
    RegisterBattleUICtrlType();
    RegisterBattlePositionItemUICtrlType();
    RegisterPropBtnCtrlType();
    RegisterSkillButtonCtrlType();
    RegisterHudTextTypes();
    RegisterLockUICtrlType();
    RegisterManualLockCtrlType();
    RegisterBattleMonoCtrlType();
    RegisterSafeZoneRendererType();
    RegisterBattleAirDropPropCtrlType();
    RegisterHealthCtrlType();
    RegisterTankNameCtrlType();
    RegisterTankUICtrlType();
    RegisterExpUICtrlType();
    RegisterBagCountUICtrlType();
    RegisterCritTextType();
    RegisterUpSkillCtrlType();
    RegisterSkillToggleItemType();
    RegisterBackConfirmPanelType();
    RegisterBattleFPXCtrlType();
    RegisterFPXCtrlType();
    RegisterGameOverChartCtrlType();
    RegisterGameOverToggleItemCtrlType();
    RegisterGameOverTipType();
    RegisterCameraCtrlType();
    RegisterCameraMoveType();
    // From here to the end the calls belong to the idle TD mode, whose main controller is
    // registered near the top. They run whatever mode is played, as the function does not look at
    // the game mode. A new behaviour needs its include above and its own call in this body.
    RegisterZombieCtrlType();
    RegisterTankBaseCtrlType();
    RegisterCoinCtrlType();
    RegisterDropItemPanelTypes();
    RegisterTankPieceType();
    RegisterTankPiecePanelTypes();
    RegisterGuildingPanelType();
    RegisterLevelPanelType();
    RegisterSkillPanelType();
    RegisterJumpPanelType();
    RegisterOfflineSceneTypes();
}
