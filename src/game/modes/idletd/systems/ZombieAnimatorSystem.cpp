// The zombie's animation controller follows its animation state.
#include "game/modes/idletd/systems/ZombieAnimatorSystem.h"

#include "game/modes/idletd/systems/ZombieMoveSystem.h"
#include "platform/core/Animator.h"
#include "platform/core/Random.h"

// Turns a change of ZombieAnimState into animator booleans: one for the state and one for a
// randomly drawn variant. The same pass has effects on the game: Attack chooses the target by
// ZombieState and lane, and Dead sets NoHealth, which closes the filters here and in
// ZombieHealthSystem. These effects happen even for a zombie without an animator.
ZombieAnimatorSystem::ZombieAnimatorSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::CanMove(),
                                                          GameMatcher::ZombieAnimState()})),
      towers_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece()}))),
      bases_(contexts.game().GetGroup(GameMatcher::TankBase())) {}

bool ZombieAnimatorSystem::Filter(GameEntity* entity) {
    // Once Dead has set NoHealth, later state changes are turned away, so a dead zombie cannot be
    // animated back to life.
    return entity->isCanMove() && !(entity->hasNoHealth() && entity->noHealth().noHealth);
}

void ZombieAnimatorSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* zombie : entities) {
        const ZombieAnimState a = zombie->zombieAnimState().animState;
        // Without a ZombieState neither attack branch below applies, so no target is set.
        const ZombieState s = zombie->hasZombieState() ? zombie->zombieState().zombieState : ZombieState::None;
        core::Animator* animator = zombie->hasAnimator() ? zombie->animator().animator.Get() : nullptr;
        if (animator != nullptr) {
            // All four are written each time, which clears the previous state; for None all four
            // end up false.
            animator->SetBool("idle", a == ZombieAnimState::Idle);
            animator->SetBool("run", a == ZombieAnimState::Run);
            animator->SetBool("attack", a == ZombieAnimState::Attack);
            animator->SetBool("dead", a == ZombieAnimState::Dead);
        }
        // 0 means no variant: Dead and None leave num1, num2 and num3 all false.
        int v = 0;
        switch (a) {
            case ZombieAnimState::Idle:
                v = core::CosmeticRandom().Range(1, 4);
                break;
            case ZombieAnimState::Run:
                v = core::CosmeticRandom().Range(1, 3);
                break;
            case ZombieAnimState::Attack: {
                v = core::CosmeticRandom().Range(1, 3);
                const int lane = zombie->hasChannelId() ? zombie->channelId().channelId : 0;
                if (s == ZombieState::AttackTank) {
                    // The lane may have no living tower left; then AttackTarget and Attacking stay
                    // as they were.
                    if (GameEntity* tower = ZombieMoveSystem::LivingTower(towers_, lane)) {
                        // The target is set before Attacking, so a zombie newly marked as
                        // attacking already has its target.
                        zombie->ReplaceAttackTarget(tower);
                        zombie->ReplaceAttacking(true);
                    }
                } else if (s == ZombieState::AttackBase) {
                    auto bases = bases_.GetEntities<GameEntity>();
                    if (!bases.empty()) {
                        zombie->ReplaceAttackTarget(bases[0]);
                        zombie->ReplaceAttacking(true);
                    }
                }
                break;
            }
            case ZombieAnimState::Dead:
                // ZombieHealthSystem sets Dead and filters on NoHealth, so this is what keeps a
                // later health change from counting the same death twice.
                zombie->ReplaceNoHealth(true);
                break;
            case ZombieAnimState::None:
                break;
        }
        if (animator != nullptr) {
            // At most one of the three is true: a variant of 2 sets num2 and clears the other two.
            animator->SetBool("num1", v == 1);
            animator->SetBool("num2", v == 2);
            animator->SetBool("num3", v == 3);
        }
    }
}
