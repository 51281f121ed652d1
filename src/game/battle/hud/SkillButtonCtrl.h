// The active-skill button of the arena modes: its icon, cooldown fill, and press and release
// reaching the player's tank as its SkillPutDown, by a pointer on the button or by the J key.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "game/frame/UIBase.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/input/Input.h"
#include "platform/ui/Event.h"

namespace ui {
class CanvasGroup;
class EventTrigger;
class Image;
class RectTransform;
class Text;
}  // namespace ui

// One icon per active skill, set in the scene.
struct SkillImageClass {
    SkillTypeEnum skillType = SkillTypeEnum::none;
    std::string img;  ///< sprite path
};

template <>
struct core::FieldTraits<SkillImageClass> {
    static bool Parse(const Json& j, SkillImageClass& out, std::string& err);
};

// Keeps the input entity flagged SkillButton as the button's own record: InputCount is the
// button's phase (0 idle, 1 pressed, 2 released, back to 0 0.05 s after a release, when the
// player's SkillPutDown returns to None) and CoolDown mirrors the player's skill input, which the
// fill shows against the skill's configured cooldown. The button shows while the player's tank
// has a skill and hides on a restart.
class SkillButtonCtrl : public UIBase {
public:
    // Presses the button while the key is held, as a pointer on it does.
    static constexpr input::KeyCode kSkillKey = input::KeyCode::J;
    static constexpr float kBackToNone = 0.05f;

    core::Ref<ui::EventTrigger> skillBtn;   ///< the button; its object is shown or hidden as a whole
    core::Ref<ui::Image> SkillImage;        ///< the icon
    core::Ref<ui::Image> CDImage;           ///< the cooldown overlay (filled)
    core::Ref<ui::Image> SkillDescription;  ///< kept invisible
    std::vector<SkillImageClass> SkillSprites;
    float PosX = -397, PosY = 621;  ///< replaced on the first frame by the layout values

    ecs::EntityHandle<InputEntity> SkillButtonEntity;
    ecs::Group* gameEntity = nullptr;  ///< Tank + SkillType + SkillPutDown

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void OnButtonDown();
    void OnButtonUp();
    void updateSkill(GameEntity* tank);
    void updateCount(InputEntity* button);
    void updateCD(InputEntity* button);
    // Mirrors a skill input's cooldown onto the record when it is the player's.
    void mirrorCD(InputEntity* skillInput);
    void GameOver(GameOverOperationType type);
    void Show();
    void Hide();

    [[nodiscard]] bool shown() const { return shown_; }

    // The fill of `tick` ticks left of a cooldown of `cd` whole seconds: empty when the cell is
    // missing, unreadable or not above 0.
    [[nodiscard]] static float Fill(int tick, const std::string* cd);
    // The cooldown cell of the player's row for `skill` at the input's level; null without one.
    [[nodiscard]] static const std::string* CdCell(SkillTypeEnum skill, int level);

private:
    GameEntity* MyTank() const;
    InputEntity* MySkillInput(SkillTypeEnum skill) const;
    void Layout();
    core::Routine BackToNone();

    ecs::GroupListeners gameListeners_;
    ecs::GroupListeners inputListeners_;
    ecs::Group* skillInputs_[4] = {};  ///< xuliFire, SpeedUp, Shield, Charge
    core::Ref<ui::CanvasGroup> descriptionGroup_;
    ui::ListenerId downListener_ = 0;
    ui::ListenerId upListener_ = 0;
    core::RoutineHandle backToNone_;
    bool listening_ = false;
    bool shown_ = false;
    bool keyPressed_ = false;  ///< the J key pressed the button and owes its release
};

void RegisterSkillButtonCtrlType();
