// BattleUICtrl: the wilderness brawl's panel: survivors, the zone clock and warning, kill
// messages, the minimap, and the end of the match when the player is the last tank alive.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace ui
class BattlePositionItemUICtrl;

// Present in every arena scene, seen only in the wilderness brawl; its handlers run everywhere.
class BattleUICtrl : public core::Behaviour {
public:
    static constexpr float kMapSize = 565.6f;  ///< world units the arena spans in x and in z
    static constexpr float kMiniMap = 350;     ///< the minimap's drawn size
    static constexpr float kHiddenX = -560;    ///< banners' local x when slid out
    static constexpr int kNameCharacters = 3;  ///< longer names are cut to this many and "..."

    // The panel of the loaded scene; empty once it is gone.
    static inline core::Ref<BattleUICtrl> instance;

    // Set in the template.
    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::RectTransform> timeTrans;             ///< the zone-warning banner
    core::Ref<ui::RectTransform> killmsgTrans;          ///< the kill-message banner
    core::Ref<ui::RectTransform> rightBgPositionTrans;  ///< the minimap's background; its size is the map's
    core::Ref<core::GameObject> rightMineTrans;         ///< parent of the dots
    core::Ref<ui::Text> timeMsgT, timeT, killMsgT;
    float leftMoveTime = 2;  ///< seconds a banner takes to slide
    float leftStayTime = 3;  ///< seconds a kill message stays
    std::string mineGo;      ///< template of the player's dot
    std::string otherGo;     ///< template of another tank's dot (nothing makes one)
    core::Ref<ui::RectTransform> safeAreaTrans, nextSafeAreaTrans;
    core::Ref<ui::Text> remainderName, remainderContent;

    std::map<int, core::Ref<BattlePositionItemUICtrl>> tankPositonDic;  ///< dots made, by tank ID
    int remainder = 0;                                                  ///< survivors counted as tanks arrive
    bool rightToLeft = false;                                           ///< the warning banner may slide out
    int Minute = 0, Second = 0;
    int _minute = -1, _second = -1;  ///< last shown; -1 before the first
    std::string min, sec;
    std::string killName, dieName, killString;
    int index = 0;

    // Hides both safe circles; the zone ground view calls it when the zone starts again.
    void Reset();
    // A restart (false) takes the dots away and counts the survivors again; true does nothing.
    void resetProp(bool rebuilt);

    void BattleTimeUpdate(GameEntity* zone);
    void battleHoldOnTimeUpdate(GameEntity* zone);
    void battleSafeAreaUpdate(GameEntity* zone);
    void addtanks(GameEntity* tank);
    void tankDie(GameEntity* tank);
    // The player's survivor rank: 1 exactly when the player's tank is the only one alive.
    int getMyIndex();

    // A name as the kill message shows it: cut to three characters and "..." when longer.
    [[nodiscard]] static std::string ShortName(const std::string& name);
    // "<dead> <text 115> <killer>", names shortened and read literally.
    [[nodiscard]] static std::string KillMessage(const std::string& dead, const std::string& killer);
    // The same two into kept strings: `out` is overwritten, the short name is appended.
    static void WriteKillMessage(std::string& out, std::string_view dead, std::string_view killer);
    static void AppendShortName(std::string& out, std::string_view name);

    void OnCreate() override;
    void OnDestroy() override;

private:
    void SlideKillMessage();
    core::Routine WaitToHideWarning();
    core::Routine HideKillMessageLater();

    static inline std::string scratch_;  ///< a short name on its way into the kill message
    void ShowSurvivors(int count);

    ecs::Group* playerGroup = nullptr;  ///< Tank + ID + NoHealth
    ecs::GroupListeners listeners_;
    ecs::HandlerId areaListener_ = 0;
    ecs::Group* battleCtrlGroup = nullptr;  ///< Battle + BattleValue
    std::weak_ptr<const char> contextLife_;
    bool listening_ = false;
    core::RoutineHandle warningWait_{}, killWait_{};
};

void RegisterBattleUICtrlType();
