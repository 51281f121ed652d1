/*
 * Keeps a set of text views in step with the player's tank. OnCreate listens for updates of
 * entities that carry the needed components; an update leads to UpdateInfo, which drops other
 * tanks, has Lines format the values and writes them to the views. The frame rate takes a separate
 * path, refreshed from OnUpdate. OnDestroy ends the listening, because the callback captures this
 * object.
 */
#include "game/devtools/MyInfoCtrl.h"

#include "game/data/MyInfoData.h"
#include "game/devtools/DevtoolFormat.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

using devtool_format::Number;

void MyInfoCtrl::OnCreate() {
    GameContext& game = Contexts::sharedInstance().game();
    // Lines reads these twelve components without checking for them, so a component newly shown
    // there has to be added here too. ID and shell type are not in the list and are checked where
    // they are read.
    ecs::Group& group = game.GetGroup(GameMatcher::AllOf({
        GameMatcher::Level(),
        GameMatcher::CurrentExp(),
        GameMatcher::Exp(),
        GameMatcher::Health(),
        GameMatcher::CurrentHealth(),
        GameMatcher::MoveSpeed(),
        GameMatcher::CurrentSpeed(),
        GameMatcher::BagCount(),
        GameMatcher::Attack(),
        GameMatcher::ShellSpeed(),
        GameMatcher::AttackRange(),
        GameMatcher::ShootRange(),
    }));
    // Nothing is written when a tank joins the group; the six lines first appear with an update
    // after that.
    listeners_.Listen(game, group, ecs::GroupListeners::On::Updated,
                      [this](ecs::Entity* e) { UpdateInfo(static_cast<GameEntity*>(e)); });
}

void MyInfoCtrl::OnDestroy() {
    listeners_.Clear();
}

std::string MyInfoCtrl::FpsText(float frameTime) {
    // Written as a negated comparison so that NaN is rejected along with 0 and negative times. A
    // frame time of 0.02 reads 50.
    if (!(frameTime > 0)) return {};
    return Number(1.0f / frameTime);
}

void MyInfoCtrl::OnUpdate() {
    // With time stopped the last rate stays up.
    std::string text = FpsText(core::Time::deltaTime());
    if (text.empty()) return;
    if (ui::Text* t = fps.Get()) t->SetText(text);
}

const char* MyInfoCtrl::ShellName(const GameEntity& tank) {
    // A tank without a shell type gets the same text as one whose type is `none`.
    if (!tank.hasShellType()) return "当前没有炮弹类型";
    switch (tank.shellType().shelltype) {
        case ShellTypeEnum::DaoDan:
            return "导弹";
        case ShellTypeEnum::PaoDan:
            return "炮弹";
        case ShellTypeEnum::SanDan:
            return "散弹";
        case ShellTypeEnum::none:
            break;
    }
    return "当前没有炮弹类型";
}

std::array<std::string, 6> MyInfoCtrl::Lines(const GameEntity& tank) {
    return {
        "当前等级：" + Number(tank.level().Level) + "  当前经验: " + Number(tank.currentExp().value) +
            " 下一等级需要多少经验值：" + Number(tank.exp().Exp),
        "最大生命值：" + Number(tank.health().Health) + "  当前生命值： " + Number(tank.currentHealth().currentHealth),
        "最大移动速度: " + Number(tank.moveSpeed().speed) + " 当前速度：" + Number(tank.currentSpeed().currentSpeed),
        std::string("当前炮弹类型：") + ShellName(tank) + " 最大承重：" + Number(tank.bagCount().bagCount),
        " 当前炮弹的伤害值：" + Number(tank.attack().attack) + " 当前炮弹的飞行速度：" +
            Number(tank.shellSpeed().shellSpeed),
        "当前的射程是: " + Number(tank.shootRange().shootRange) + "  当前伤害范围是: " +
            Number(tank.attackRange().attackRange) + " 当前伤害值：" + Number(tank.attack().attack),
    };
}

void MyInfoCtrl::UpdateInfo(GameEntity* entity) {
    // The group holds any tank with the components, computer tanks included; this keeps the
    // player's alone.
    if (!entity || !entity->hasID() || entity->iD().ID != MyInfoData::ID) return;
    const std::array<std::string, 6> lines = Lines(*entity);
    // The order must match Lines: index 4 is the damage and shell speed line, index 5 the range
    // line. A view that is not set is skipped.
    const core::Ref<ui::Text>* views[6] = {&Level_, &health, &speed, &shellType, &Attack, &Range};
    for (int i = 0; i < 6; ++i)
        if (ui::Text* t = views[i]->Get()) t->SetText(lines[i]);
}
