// The level-up chooser: one offer of upgrade cards per level of the player's tank, in order, the
// pick turned into an upgrade request; the number keys 1 to 4 pick a card as a tap does.
#pragma once

#include <array>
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
#include "platform/tween/Tween.h"

namespace ui {
class LayoutGroup;
class Toggle;
}  // namespace ui

// Per upgrade name, set in the scene: its card picture and its content ID.
struct UpSkillImageClass {
    std::string skillName;
    std::string upSkillImage;  ///< sprite path
    std::string id;
};

template <>
struct core::FieldTraits<UpSkillImageClass> {
    static bool Parse(const Json& j, UpSkillImageClass& out, std::string& err);
};

enum class PhoneType { ipad = 0, iphone = 1, iphoneX = 2, android = 3, none = 4 };

// Every level the player's tank reaches earns one pick. The chooser of a level shows the offer
// drawn for it and waits for a tap; 1.2 s after the pick the chooser of the next level waiting
// opens, until the chosen level catches up with the tank's. A level of 1 (a new or rebuilt tank)
// starts the chain again. A name that is no upgrade loses only its card; a level left with no
// card is reported and skipped, and the chain goes on. In the first-match tutorial the chooser
// opens only on the tutorial's experience step.
class UpSkillCtrl : public UIBase {
public:
    static constexpr std::array<input::KeyCode, 4> kPickKeys = {input::KeyCode::Alpha1, input::KeyCode::Alpha2,
                                                                input::KeyCode::Alpha3, input::KeyCode::Alpha4};
    static constexpr float kSlide = 0.2f;  ///< a card's slide (time - 0.05)

    core::Ref<core::GameObject> toggleGroup;  ///< the cards' container; active only while shown
    std::vector<core::Ref<ui::Toggle>> toggles;
    std::vector<UpSkillImageClass> upSkillImage;
    core::Ref<ui::LayoutGroup> layoutGroup;
    PhoneType phoneType = PhoneType::iphoneX;
    int myLevel = 0;
    int currentSkillLevel = 0;
    std::vector<std::string> skillList;
    float time = 0.25f;
    float moveX = 260;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void UpLevel(GameEntity* entity);
    void UpSkillLevelView(int level);
    void celectSkillEvent(const std::string& skill, int level);
    void GuidanceSkill(GuidanceState state);
    void Show();
    void Hide();
    [[nodiscard]] const UpSkillImageClass* getUpSkillSprite(const std::string& skillName) const;

    // Taps card `index` of the chooser on screen; false when there is no such card to tap.
    bool Pick(std::size_t index);
    // The level whose cards are on screen; 0 when none is.
    [[nodiscard]] int shownLevel() const { return shownLevel_; }
    // Levels reached and not chosen yet, the one on screen included.
    [[nodiscard]] int waiting() const { return std::max(0, myLevel - currentSkillLevel); }
    [[nodiscard]] bool tablet() const { return phoneType == PhoneType::ipad; }

private:
    void StopSlides();
    core::Routine FollowUp();
    void SlideIn();
    void SlideOut();

    ecs::GroupListeners listeners_;
    std::vector<tween::Tween> tweens_;  ///< the running card slides
    tween::Tween switchOff_;            ///< the container off after a slide-out
    core::RoutineHandle followUp_;
    int shownLevel_ = 0;
    bool active_ = false;  ///< this instance serves the device
    bool listening_ = false;
};

void RegisterUpSkillCtrlType();
