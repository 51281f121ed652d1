// The level-up chooser's pick: offers per new level, number keys and the upgrade request.
#include "game/battle/hud/UpSkillCtrl.h"

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/data/MyInfoData.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

void UpSkillCtrl::OnStart() {
    TankUIEvent::evtCelectSkill.AddListener(this, &UpSkillCtrl::celectSkillEvent);
    listening_ = true;
    GameContext& game = Contexts::sharedInstance().game();
    ecs::Group& tanks = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Level()}));
    listeners_.Listen(game, tanks, ecs::GroupListeners::On::Updated, [this](ecs::Entity* e) {
        const auto* tank = static_cast<GameEntity*>(e);
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID && tank->hasLevel()) OnLevel(tank->level().Level);
    });
}

void UpSkillCtrl::OnDestroy() {
    if (listening_) TankUIEvent::evtCelectSkill.RemoveListener(this, &UpSkillCtrl::celectSkillEvent);
    listening_ = false;
    listeners_.Clear();
}

void UpSkillCtrl::OnUpdate() {
    if (offers_.empty() || JoystickInputSystem::noMove) return;
    if (const GameOverUIController* screen = GameOverUIController::instance.Get(); screen && screen->inGameOver) return;
    for (std::size_t i = 0; i < kPickKeys.size(); ++i)
        if (input::Input::GetKeyDown(kPickKeys[i])) {
            Pick(i);
            return;
        }
}

void UpSkillCtrl::OnLevel(int level) {
    if (level < highest_) {
        // A rebuilt tank: the match's levels start again.
        offers_.clear();
        highest_ = level;
        return;
    }
    if (highest_ == 0) highest_ = 1;  // a tank starts at level 1 with nothing to pick
    for (int l = highest_ + 1; l <= level; ++l) {
        Offer offer{l, MyInfoData::getRandomSkill(l)};
        if (offer.skills.empty()) {
            core::ErrorChannel::Report(core::Str("UpSkillCtrl: no upgrade offered for level ", l));
            continue;
        }
        offers_.push_back(std::move(offer));
    }
    highest_ = std::max(highest_, level);
}

bool UpSkillCtrl::Pick(std::size_t index) {
    if (offers_.empty() || index >= offers_.front().skills.size()) return false;
    const Offer offer = std::move(offers_.front());
    offers_.pop_front();
    TankUIEvent::evtCelectSkill.Raise(offer.skills[index], offer.level);
    return true;
}

void UpSkillCtrl::celectSkillEvent(const std::string& skill, int level) {
    const std::optional<SkillType> kind = SkillTypeFromName(skill);
    if (!kind) {
        core::ErrorChannel::Report(core::Str("UpSkillCtrl: \"", skill, "\" is no upgrade"));
        return;
    }
    InputEntity* request = Contexts::sharedInstance().input().CreateEntity();
    request->isUpSkill(true);
    request->AddSkill(level, MyInfoData::ID, *kind);
}

void RegisterUpSkillCtrlType() {
    core::RegisterType<UpSkillCtrl, core::Behaviour>("UpSkillCtrl");
}
