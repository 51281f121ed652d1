// The tank view's effects and buffs: invincibility tint and effect, the shield and its hit
// pulse, the skill button's short Up, the charge effects and their sound pitch, the trail,
// the attack aura, the prop buffs and the level-up refill.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/TankViewFixture.h"
#include "game/data/MyInfoData.h"
#include "game/frame/ParticalManger.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"
#include "platform/render/Drawable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Vector3;

// Runs each effect of the tank view through real entity changes: a test composes tanks, MakeViews
// builds their views, and later Add, Replace and Remove calls raise the events the views listen
// to. Most checks read the view right after such a call, since the handlers run inside it.
// Frames(n) is needed only for what fades or times out, at 30 frames a second, so 6 s is 180
// frames. The pools belong to the fixture because spawned effects are judged by whether pool "p"
// still counts them as out.
class TankEffectsTest : public battle_test::TankViewTest {
protected:
    // The base fixture is constructed first, so its engine already exists when it is dereferenced
    // here. As a member of the derived class, the pool manager is also destroyed before the base's
    // members.
    TankEffectsTest() : pools(*engine) {}

    // The range and a zero invincibility time are on the entity before MakeViews runs, so a test
    // can replace either later. The tank is not flagged invincible yet.
    GameEntity* MakeTank(int id) {
        GameEntity* tank = Compose(id, "tank3", "3001");
        tank->AddShootRange(14.0f);
        tank->AddInvincibleTime(0.0f);
        return tank;
    }
    // Makes the tank invincible for `ticks` passes, as the countdown's first replace does.
    static void MakeInvincible(GameEntity* tank, float ticks) {
        // The flag must come first. Views subscribe to the invincibility time and not to the flag,
        // so a flag set after the replace would go unnoticed until the next one.
        tank->isInvincible(true);
        tank->ReplaceInvincibleTime(ticks);
    }
    // An active object out of the pool whose name starts with `name`, or null.
    static core::GameObject* Spawned(const std::string& name) {
        // The search goes over drawables, so an object is found only if it carries one. An effect
        // that went back to its pool is inactive and is passed over.
        for (render::Drawable* d : render::Drawable::All()) {
            core::GameObject* go = d->gameObject();
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test: whatever follows the asset's name in a copy's name does not
            // matter.
            if (go->activeInHierarchy() && go->name().rfind(name, 0) == 0) return go;
        }
        return nullptr;
    }
    // The alpha stands for the whole tint: 0.6 while invincible and 0 when it is over.
    static float Tint(const TankCtrl& view) { return view.tankR->properties.GetColor("_InvincibleColor").a; }

    pool::PoolManager pools;
};

TEST_F(TankEffectsTest, InvincibilityTintsFromItsStartToItsEndAndItsEffectLastsAsLongAsItShould) {
    struct Case {
        int id;
        float ticks;
        int framesShown;  ///< the effect is still out after this many frames
        int framesGone;   ///< and back in the pool after this many
    };
    // The player's effect lasts 6 s whatever the time; another tank's what it had left.
    const Case cases[] = {{MyInfoData::ID, 60, 170, 190}, {300, 60, 50, 70}, {301, 150, 140, 160}};
    // The two frame counts bracket each expected end. The player's 6 s are 180 frames, between 170
    // and 190; 60 ticks end at frame 60, between 50 and 70; 150 ticks end between 140 and 160.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        GameEntity* tank = MakeTank(c.id);
        MakeViews();
        TankCtrl* view = View(tank);
        MakeInvincible(tank, c.ticks);
        // No frame has run yet, so the tint has to be set inside the replace itself.
        EXPECT_FLOAT_EQ(Tint(*view), 0.6f);
        EXPECT_NE(view->tankR->EffectiveColor(), core::Color::White()) << "the hull is drawn tinted";
        EXPECT_FLOAT_EQ(view->paodanFireR->properties.GetColor("_InvincibleColor").a, 0.6f);
        core::GameObject* effect = ParticalManger::Instance().GetPartical(tank);
        ASSERT_NE(effect, nullptr);
        EXPECT_TRUE(view->isCreat);
        tank->ReplaceInvincibleTime(c.ticks - 1);  // the countdown goes on: no second effect
        EXPECT_EQ(ParticalManger::Instance().GetPartical(tank), effect);
        Frames(c.framesShown);
        EXPECT_TRUE(pools.Get("p").IsSpawned(effect));
        // Frames add up, so only the difference is run: for the player 190 - 170 = 20 more.
        Frames(c.framesGone - c.framesShown);
        EXPECT_FALSE(pools.Get("p").IsSpawned(effect));
        EXPECT_FALSE(view->isCreat);
        // The tank has stayed invincible up to here, so the effect above ended by its own timer.
        // The tint goes only now, again with the flag changed before the replace that reports it.
        tank->isInvincible(false);
        tank->ReplaceInvincibleTime(0);
        EXPECT_FLOAT_EQ(Tint(*view), 0.0f);
        EXPECT_EQ(view->tankR->EffectiveColor(), core::Color::White());
    }
}

TEST_F(TankEffectsTest, ThePlayersSpawnRingShowsTheShootingRangeForTenSeconds) {
    GameEntity* tank = MakeTank(MyInfoData::ID);
    MakeViews();
    TankCtrl* view = View(tank);
    MakeInvincible(tank, 60);
    EXPECT_TRUE(view->rangeImage->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(view->rangeImage->transform()->localScale().x, 14.0f);
    EXPECT_FLOAT_EQ(view->rangeCanvasGroup->GetAlpha(), 1.0f);
    // 295 frames are about 9.8 s, just short of the ten. The 60 after them reach about 11.8 s,
    // which leaves time for a fade before the object is switched off.
    Frames(295);
    EXPECT_TRUE(view->rangeImage->gameObject()->activeInHierarchy());
    Frames(60);
    EXPECT_FALSE(view->rangeImage->gameObject()->activeSelf());
    EXPECT_FALSE(view->startRangeImg);
}

TEST_F(TankEffectsTest, TheShieldShowsWhileItsSkillIsUpAndGlowsOnAHit) {
    GameEntity* tank = MakeTank(300);
    // The second tank shows that a view reacts to its own entity alone, although both entities are
    // in the same group.
    GameEntity* other = MakeTank(301);
    MakeViews();
    TankCtrl* view = View(tank);
    core::GameObject* bubble = view->shieldR->gameObject();
    other->AddDamDown(0.5f);
    EXPECT_FALSE(bubble->activeSelf()) << "another tank's shield";
    tank->AddDamDown(0.5f);
    EXPECT_TRUE(bubble->activeSelf());
    tank->ReplaceDamDown(0.4f);
    EXPECT_TRUE(bubble->activeSelf()) << "a replace hides and shows it again";
    tank->ReplaceCurrentHealth(80.0f);
    // A health change under a raised shield starts the pulse at 0.4, and the material gets the
    // same number in that call. Forty frames, about 1.3 s, are enough for both to run down to 0.
    EXPECT_FLOAT_EQ(view->shieldMatValue, 0.4f);
    EXPECT_FLOAT_EQ(view->shieldR->properties.GetFloat("_Intensity"), 0.4f);
    Frames(40);
    EXPECT_FLOAT_EQ(view->shieldMatValue, 0.0f);
    EXPECT_FLOAT_EQ(view->shieldR->properties.GetFloat("_Intensity"), 0.0f);
    tank->RemoveDamDown();
    EXPECT_FALSE(bubble->activeSelf());
    EXPECT_TRUE(View(other)->shieldR->gameObject()->activeSelf());
}

TEST_F(TankEffectsTest, AReleasedSkillButtonReadsUpForATenthOfASecond) {
    for (int id : {MyInfoData::ID, 300}) {
        SCOPED_TRACE(id);
        GameEntity* tank = MakeTank(id);
        // The button state exists before the view does, so each press below is a replace of a
        // component already there.
        tank->AddSkillPutDown(SkillPutDownType::None);
        MakeViews();
        tank->ReplaceSkillPutDown(SkillPutDownType::Down);
        // Six frames are 0.2 s, twice as long as Up may last, so a reset that also caught Down
        // would show here.
        Frames(6);
        EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::Down) << "a held button stays";
        tank->ReplaceSkillPutDown(SkillPutDownType::Up);
        // Two frames are 0.07 s, inside the tenth of a second; the three after them make 0.17 s,
        // past it.
        Frames(2);
        EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::Up);
        Frames(3);
        EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::None);
    }
}

TEST_F(TankEffectsTest, ChargeEffectsFollowTheButtonAndTheCooldown) {
    GameEntity* tank = MakeTank(300);
    tank->AddSkillType(SkillTypeEnum::xuliFire);
    tank->AddSkillPutDown(SkillPutDownType::None);
    MakeViews();
    TankCtrl* view = View(tank);
    // The cooldown lives on an input entity, tied to the tank by the input id 300 and told apart
    // from other skills by its flag.
    InputEntity* charge = input().CreateEntity();
    charge->isInputSkill(true);
    charge->isInputxuliFire(true);
    charge->AddInputID(300);
    charge->AddCoolDown(30);
    charge->AddLevel(1);
    tank->ReplaceSkillPutDown(SkillPutDownType::Down);
    EXPECT_FALSE(view->xuliEffect->activeSelf()) << "still cooling down";
    charge->ReplaceCoolDown(0);
    // Down is replaced by Down on purpose: the view looks at the cooldown when the button
    // component is replaced, and a replace raises its event even with an equal value.
    tank->ReplaceSkillPutDown(SkillPutDownType::Down);
    EXPECT_TRUE(view->xuliEffect->activeSelf());
    tank->ReplaceSkillPutDown(SkillPutDownType::Up);
    EXPECT_FALSE(view->xuliEffect->activeSelf());

    // The dash shows on release and goes with its effect.
    InputEntity* dash = input().CreateEntity();
    dash->isInputSkill(true);
    dash->isInputChargeSkill(true);
    dash->AddInputID(300);
    dash->AddCoolDown(0);
    // The same tank changes its skill, which turns the button's meaning round: the charged shot
    // shows its effect on Down and hides it on Up, while the dash shows on Up.
    tank->ReplaceSkillType(SkillTypeEnum::Charge);
    tank->ReplaceSkillPutDown(SkillPutDownType::Up);
    EXPECT_TRUE(view->chargingEffect->activeSelf());
    tank->isChargeEffect(true);
    // Only the flag's removal is checked: it has to be set first so that there is something to
    // remove.
    tank->isChargeEffect(false);
    EXPECT_FALSE(view->chargingEffect->activeSelf());
}

TEST_F(TankEffectsTest, TheChargedShotSoundPitchIsTheInverseOfItsTime) {
    struct Case {
        float seconds;
        float pitch;
    };
    // For positive times the pitch is 1 / seconds, so 2 s give 0.5 and half a second gives 2. Zero
    // and negative times have no usable inverse and give the normal pitch of 1.
    const Case cases[] = {{2, 0.5f}, {0.5f, 2}, {1, 1}, {0, 1}, {-1, 1}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(TankCtrl::ChargePitch(c.seconds), c.pitch) << c.seconds;
}

TEST_F(TankEffectsTest, TheTrailIsArmedByExtraSpeedAndShowsWhileMoving) {
    GameEntity* tank = MakeTank(300);
    tank->AddMoveSpeed(6.0f);
    tank->AddExtraSpeed(0.0f, 6.0f, 0.0f);
    tank->AddCurrentSpeed(0.0f);
    MakeViews();
    TankCtrl* view = View(tank);
    tank->ReplaceCurrentSpeed(6.0f);
    EXPECT_FALSE(view->moveEffect->activeSelf()) << "not armed";
    EXPECT_TRUE(view->moveSourceStop);
    // The extra speed has to be in place before the move speed is replaced, because the view
    // listens to the move speed and not to the extra speed.
    tank->ReplaceExtraSpeed(1.0f, 6.0f, 0.0f);
    tank->ReplaceMoveSpeed(7.0f);
    EXPECT_TRUE(view->hasMoveEffect);
    tank->ReplaceCurrentSpeed(7.0f);
    EXPECT_TRUE(view->moveEffect->activeSelf());
    tank->ReplaceCurrentSpeed(0.0f);
    EXPECT_FALSE(view->moveEffect->activeSelf());
    // This flag is true with the tank at rest, as moveSourceStop was true above while it moved, so
    // neither may be read as "the sound is on now".
    EXPECT_TRUE(view->moveSourcePlay);
    tank->ReplaceExtraSpeed(0.0f, 6.0f, 0.0f);
    tank->ReplaceMoveSpeed(6.0f);
    tank->ReplaceCurrentSpeed(6.0f);
    EXPECT_TRUE(view->moveEffect->activeSelf()) << "armed for good";
    // The current speed is still 6 here, so it is the health change and not a stop that ends the
    // sound.
    tank->ReplaceCurrentHealth(0.0f);
    EXPECT_TRUE(view->moveSourcePlay) << "a death stops the sound";
}

TEST_F(TankEffectsTest, TheAttackAuraShowsAboveTheStartingAttack) {
    GameEntity* tank = MakeTank(300);
    tank->AddAttack(20.0f);  // the starting row's attack
    MakeViews();
    TankCtrl* view = View(tank);
    struct Step {
        float attack;
        bool shown;
    };
    // The comparison is strict and made against the first value: 20 shows nothing, 21 does. Going
    // from 25 to 30 keeps the aura, and falling back to 20 or below takes it away.
    const Step steps[] = {{20, false}, {25, true}, {30, true}, {20, false}, {19, false}, {21, true}};
    for (const Step& s : steps) {
        tank->ReplaceAttack(s.attack);
        EXPECT_EQ(view->AttactEffect->activeSelf(), s.shown) << s.attack;
        EXPECT_EQ(view->hasAttactEffect, s.shown) << s.attack;
    }
    // The last step left the aura on at attack 21, so this hide has something to switch off.
    tank->ReplaceRender(false);
    EXPECT_FALSE(view->AttactEffect->activeSelf()) << "hidden in a bush";
}

TEST_F(TankEffectsTest, PropBuffsAreMadeOnceAndFollowTheirSkills) {
    GameEntity* tank = MakeTank(300);
    MakeViews();
    TankCtrl* view = View(tank);
    tank->AddBramblesPropSkill(false, 0.0f, 0.0f, 0.0f);
    EXPECT_EQ(view->bramblesBuff.Get(), nullptr) << "off: nothing made";
    tank->ReplaceBramblesPropSkill(true, 90.0f, 0.0f, 0.0f);
    // The pointer is kept to prove later that switching the skill off and on, or removing it,
    // reuses this object instead of making another.
    core::GameObject* brambles = view->bramblesBuff.Get();
    ASSERT_NE(brambles, nullptr);
    EXPECT_EQ(brambles->transform()->parent(), view->transform());
    EXPECT_TRUE(brambles->activeSelf());
    tank->ReplaceBramblesPropSkill(false, 0.0f, 0.0f, 0.0f);
    EXPECT_FALSE(brambles->activeSelf());
    tank->ReplaceBramblesPropSkill(true, 90.0f, 0.0f, 0.0f);
    EXPECT_EQ(view->bramblesBuff.Get(), brambles);
    EXPECT_TRUE(brambles->activeSelf());
    tank->RemoveBramblesPropSkill();
    EXPECT_FALSE(brambles->activeSelf());

    tank->AddMoreAttackPropSkill(true, 90.0f, 0.5f);
    core::GameObject* rapid = view->MoreAttackBuff.Get();
    ASSERT_NE(rapid, nullptr);
    // Unlike the brambles, which hang from the view itself, this buff is a child of the shell
    // transform and sits 0.15 behind its origin.
    EXPECT_EQ(rapid->transform()->parent(), view->ShellTransform.Get());
    EXPECT_EQ(rapid->transform()->localPosition(), Vector3(0, 0, -0.15f));
    tank->RemoveMoreAttackPropSkill();
    EXPECT_FALSE(rapid->activeSelf());
    // The message after the check is evaluated only when it fails, so front() is never called on
    // an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TankEffectsTest, TheLevelUpRefillClearsItsFlagAndPlaysOnThePlayersTank) {
    GameEntity* player = MakeTank(MyInfoData::ID);
    GameEntity* other = MakeTank(300);
    player->AddCurrentHealthToFull(false);
    other->AddCurrentHealthToFull(false);
    MakeViews();
    // The other tank goes first: once the player's burst is out, a search by name could no longer
    // show that this tank spawned none.
    other->ReplaceCurrentHealthToFull(true);
    EXPECT_FALSE(other->currentHealthToFull().value);
    EXPECT_EQ(Spawned("P_Full_blood_upgrade"), nullptr);
    player->ReplaceCurrentHealthToFull(true);
    // The handler puts the flag back inside the replace that raised it, so the next level-up can
    // raise it again.
    EXPECT_FALSE(player->currentHealthToFull().value);
    core::GameObject* burst = Spawned("P_Full_blood_upgrade");
    ASSERT_NE(burst, nullptr);
    Frames(35);
    EXPECT_FALSE(pools.Get("p").IsSpawned(burst));
}

}  // namespace
