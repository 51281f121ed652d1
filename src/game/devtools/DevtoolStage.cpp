/*
 * Builds tank entities directly in the shared game context, so a harness can run without a match.
 * OnCreate makes the optional player tank, links its view, and then makes the other tanks.
 * OnUpdate moves the player entity and its view together round the stage's position, through
 * `player_` and `angle_`. Hit works on the context by ID, so it can reach entities this stage did
 * not make.
 */
#include "game/devtools/DevtoolStage.h"

#include <cmath>
#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

GameEntity* DevtoolStage::MakeTank(int id, core::Vector3 at) {
    GameEntity* e = Contexts::sharedInstance().game().CreateEntity();
    e->isTank(true);
    // The stats read both: the player's upgrades go to its ID, the factors come from the skin.
    e->AddID(id);
    // The player's ID takes the skin of the currently chosen tank; other IDs take the starting
    // tank's.
    e->AddTankSkinID(std::to_string(id == MyInfoData::ID ? GlobalPersistanceData::MyCurrentTankID.Value()
                                                         : GlobalPersistanceData::kStartTankId));
    e->AddFlag(id == MyInfoData::ID ? "none" : "法国");
    e->AddNoHealth(false);
    e->AddRotation(core::Quaternion::Identity());
    e->AddShellType(ShellTypeEnum::PaoDan);
    // Health and extra speed are not set above, so the reads below depend on this call coming
    // first. Where it leaves one out, the value falls back to 0.
    MyInfoData::addTankEntityBasicData(e, 0);
    e->AddCurrentHealth(e->hasHealth() ? e->health().Health : 0.0f);
    e->AddCurrentExp(0);
    // Base and level speed are added before the factor applies: (4 + 1) * 1.2 gives 6.
    e->AddMoveSpeed(e->hasExtraSpeed()
                        ? (e->extraSpeed().extraSpeed + e->extraSpeed().levelSpeed) * e->extraSpeed().percent
                        : 0.0f);
    e->AddCurrentSpeed(0);
    e->AddPosition(at);
    return e;
}

void DevtoolStage::OnCreate() {
    if (playerTank) {
        GameEntity* e = MakeTank(MyInfoData::ID, transform()->position());
        player_ = e;
        if (tankView) EntityLinkExtension::LinkEntity(tankView, e);
    }
    // IDs follow the list order from 101, so a third entry gets 103.
    for (std::size_t i = 0; i < others.size(); ++i) MakeTank(101 + static_cast<int>(i), others[i]);
}

void DevtoolStage::OnUpdate() {
    GameEntity* e = player_.Get();
    // With no live player entity or a radius of 0 or less, the tank and its view stay where they
    // are.
    if (!e || driveRadius <= 0) return;
    const float dt = core::Time::deltaTime();
    angle_ += driveSpeed * dt;
    const core::Vector3 c = transform()->position();
    const core::Vector3 at{c.x + std::cos(angle_) * driveRadius, c.y, c.z + std::sin(angle_) * driveRadius};
    // Linear speed is angular speed times radius: 0.5 rad/s at radius 6 gives 3. A frame without
    // elapsed time reports 0, as the tank does not move in it.
    e->ReplaceCurrentSpeed(dt > 0 ? driveSpeed * driveRadius : 0.0f);
    e->ReplacePosition(at);
    if (core::GameObject* view = tankView.Get()) {
        view->transform()->SetPosition(at);
        // Facing along the circle: yaw 0 looks along +z.
        view->transform()->SetEulerAngles({0, -angle_ * 180.0f / 3.14159265f, 0});
    }
}

void DevtoolStage::Hit() {
    for (GameEntity* e : Contexts::sharedInstance()
                             .game()
                             .GetGroup(GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::CurrentHealth()}))
                             .GetEntities<GameEntity>()) {
        if (e->iD().ID != hitId) continue;
        const float left = e->currentHealth().currentHealth - hitDamage;
        // Health stops at 0: a hit of 100 on 60 leaves 0, not -40.
        e->ReplaceCurrentHealth(left > 0 ? left : 0.0f);
    }
}
