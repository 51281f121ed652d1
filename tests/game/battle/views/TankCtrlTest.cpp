// The tank view: the nine shipped templates, the skin and turret tables, visibility while
// dead, the smoothed turn and its snap, the recoil, the health bar and flash, and the
// subscriptions it takes and gives back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/TankViewFixture.h"
#include "game/data/MyInfoData.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Drawable.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::TankViewTest;
using core::Quaternion;
using core::Vector3;

// Component for component: the engine's own comparison forgives a few thousandths of a degree.
bool Exactly(Quaternion a, Quaternion b) {
    // No rounding is forgiven, and q and -q count as different though they are the same rotation.
    // That strictness is what tells a turn that has snapped to its target from one that is merely
    // close.
    return a.x == b.x && a.y == b.y && a.z == b.z && a.w == b.w;
}

bool Shown(const core::Ref<render::Drawable>& model) {
    // Both switches matter because the view uses them for different things: choosing a turret sets
    // its object active, while hiding the tank disables the drawable and leaves the object alone.
    return model.Get() != nullptr && model->gameObject()->activeInHierarchy() && model->enabled();
}

// Which turret model a view shows: "paodan", "daodan", "sandan", "" for none, or "several".
std::string TurretShown(const TankCtrl& view) {
    std::string shown;
    int count = 0;
    // The list holds pointers to the view's own references, so nothing is copied and each model is
    // looked up when it is tested.
    for (auto [name, model] : {std::pair{"paodan", &view.paodanFireR}, std::pair{"daodan", &view.daodanFireR},
                               std::pair{"sandan", &view.sandanFireR}})
        if (Shown(*model)) {
            shown = name;
            ++count;
        }
    // Two turrets at once would otherwise be reported as the last one found and could pass as
    // correct.
    return count > 1 ? "several" : shown;
}

TEST_F(TankViewTest, EveryTankTemplateHasAllItsPartsAndStartsAsDesigned) {
    for (int type = 1; type <= 9; ++type) {
        const std::string asset = core::Str("tank", type);
        // The type number makes both the asset and its first skin, so type 4 is "tank4" with skin
        // "4001", and it gives each tank an id of its own, 101 to 109.
        TankCtrl* view = MakeView(100 + type, asset, core::Str(type, "001"));
        ASSERT_NE(view, nullptr) << asset;
        SCOPED_TRACE(asset);
        for (const core::Ref<render::Drawable>* r :
             {&view->tankR, &view->tankShadowR, &view->paodanFireR, &view->paodanFireShadowR, &view->daodanFireR,
              &view->daodanFireShadowR, &view->sandanFireR, &view->sandanFireShadowR, &view->shieldR})
            EXPECT_NE(r->Get(), nullptr);
        EXPECT_NE(view->ShellTransform.Get(), nullptr);
        EXPECT_NE(view->TankTurret.Get(), nullptr);
        EXPECT_NE(view->paota.Get(), nullptr);
        EXPECT_EQ(view->paota->localPosition(), Vector3::Zero()) << "the recoil returns to the local origin";
        EXPECT_NE(view->slider.Get(), nullptr);
        EXPECT_NE(view->uiCanvasGroup.Get(), nullptr);
        EXPECT_NE(view->Sp.Get(), nullptr);
        EXPECT_NE(view->rangeImage.Get(), nullptr);
        EXPECT_NE(view->rangeCanvasGroup.Get(), nullptr);
        // These are asserted and not merely expected, since the lines below go through most of
        // them.
        for (const core::Ref<core::GameObject>* off : {&view->LockRender, &view->xuliEffect, &view->chargingEffect,
                                                       &view->moveEffect, &view->AttactEffect, &view->BagCountPanel})
            ASSERT_NE(off->Get(), nullptr);
        EXPECT_FALSE(view->LockRender->activeSelf());
        EXPECT_FALSE(view->shieldR->gameObject()->activeSelf());
        EXPECT_FALSE(view->moveEffect->activeSelf());
        // The hierarchy is asked here, so the ring also counts as hidden when a parent of it is
        // switched off.
        EXPECT_FALSE(view->rangeImage->gameObject()->activeInHierarchy());
        EXPECT_FALSE(view->BagCountPanel->activeSelf()) << "a computer tank has no magazine panel";
        EXPECT_EQ(TurretShown(*view), "paodan") << "the cannon until the shell kind first changes";
        for (render::Drawable* turret : {view->paodanFireR.Get(), view->daodanFireR.Get(), view->sandanFireR.Get()}) {
            // The tiling property exists only on sprite renderers, so the cast also proves that
            // the turret is one.
            auto* sprite = dynamic_cast<render::SpriteRenderer*>(turret);
            ASSERT_NE(sprite, nullptr);
            EXPECT_TRUE(sprite->tilingProperty.empty()) << "the skin tile is no sprite tiling for a turret";
        }
        ASSERT_NE(view->characterCtrl.Get(), nullptr);
        EXPECT_EQ(view->gameObject()->layer(), core::Layers::NameToLayer("Tank"));
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TankViewTest, StartUpMakesTheFireInputThePlayersPanelAndAnEmptyPropSlot) {
    GameEntity* player = Compose(MyInfoData::ID, "tank2", "2003");
    GameEntity* other = Compose(300, "tank3", "3001");
    MakeViews();
    EXPECT_TRUE(View(player)->BagCountPanel->activeSelf());
    EXPECT_FALSE(View(other)->BagCountPanel->activeSelf());
    std::vector<int> inputs;
    // The views create these entities themselves when they start, one for each tank. They come
    // with no cooldown and the trigger up, so a tank could fire from the beginning.
    for (InputEntity* e : input().GetGroup(InputMatcher::InputFire()).GetEntities<InputEntity>()) {
        EXPECT_EQ(e->coolDown().tick, 0);
        EXPECT_FALSE(e->putDownOn().isTrue);
        inputs.push_back(e->inputID().id);
    }
    // The ids come back in the order in which the tanks were composed, so this checks the number
    // of inputs as well as their owners.
    EXPECT_EQ(inputs, (std::vector<int>{MyInfoData::ID, 300}));
    ASSERT_TRUE(player->hasHaveWhichPropType());
    EXPECT_EQ(player->haveWhichPropType().propsType, PropsModleType::none);
    EXPECT_TRUE(player->haveWhichPropType().type);
    EXPECT_EQ(player->haveWhichPropType().battlePropType, BattlePropType::none);
}

TEST_F(TankViewTest, SkinsSetTheTileOrTheTypeSevenTextures) {
    struct Case {
        const char* asset;
        const char* skin;
        bool tiled;
        float tile;
        const char* texture;  ///< "" for none
        int hullFrame;
    };
    // The tile is the skin's last digit less one: 1003 gives 2, 9007 gives 6, and both 1000 and
    // 2010 give -1. Type seven takes a texture named after the digit instead, where 7005 has none
    // and sets nothing. An empty skin changes nothing either.
    const Case cases[] = {
        {"tank1", "1003", true, 2, "", 2},          {"tank1", "1000", true, -1, "", 6},
        {"tank2", "2010", true, -1, "", 6},         {"tank9", "9007", true, 6, "", 6},
        {"tank7", "7001", false, 0, "tank_7_1", 0}, {"tank7", "7002", false, 0, "tank_7_2", 0},
        {"tank7", "7005", false, 0, "", 0},         {"tank3", "", false, 0, "", 0},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(core::Str(c.asset, " skin \"", c.skin, "\""));
        TankCtrl* view = MakeView(id++, c.asset, c.skin);
        ASSERT_NE(view, nullptr);
        for (render::Drawable* model :
             {view->tankR.Get(), view->paodanFireR.Get(), view->sandanFireR.Get(), view->daodanFireR.Get()}) {
            // Whether the property is there at all is asked first, so that a tile never set cannot
            // pass for one set to 0.
            EXPECT_EQ(model->properties.Has("_Tile"), c.tiled);
            if (c.tiled) {
                EXPECT_FLOAT_EQ(model->properties.GetFloat("_Tile"), c.tile);
            }
            EXPECT_EQ(model->properties.GetTexture("_Texture"), c.texture);
        }
        auto* hull = dynamic_cast<render::SpriteRenderer*>(view->tankR.Get());
        ASSERT_NE(hull, nullptr);
        // The hull's column follows from the tile: 2 draws column 2, while -1 and 6 both draw
        // column 6.
        EXPECT_EQ(hull->CurrentColumn(), c.hullFrame);
    }
    // Of the cases above, the empty skin is the one that has to be reported; the view is still
    // made and keeps working.
    EXPECT_TRUE(ErrorContains("has no readable skin id \"\"; it keeps its template's look"));
}

TEST_F(TankViewTest, TheTurretFollowsTheShellKindAndTheSkin) {
    struct Case {
        const char* skin;
        ShellTypeEnum shell;
        const char* shown;
    };
    const Case cases[] = {
        {"1003", ShellTypeEnum::SanDan, "sandan"}, {"1003", ShellTypeEnum::DaoDan, "daodan"},
        {"1003", ShellTypeEnum::PaoDan, "paodan"}, {"1003", ShellTypeEnum::none, ""},
        {"4999", ShellTypeEnum::SanDan, "sandan"}, {"4999", ShellTypeEnum::DaoDan, "daodan"},
        {"5000", ShellTypeEnum::SanDan, "paodan"}, {"5000", ShellTypeEnum::DaoDan, "paodan"},
        {"7001", ShellTypeEnum::DaoDan, "paodan"}, {"9004", ShellTypeEnum::PaoDan, "paodan"},
        {"9004", ShellTypeEnum::none, ""},
    };
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(core::Str("skin ", c.skin, " shell ", static_cast<int>(c.shell)));
        // Every case uses the same asset, so it is the skin number alone that selects the rule: up
        // to 4999 the turret follows the shell kind, and from 5000 on the cannon stands in for the
        // other kinds.
        GameEntity* tank = Compose(id++, "tank1", c.skin);
        MakeViews();
        // The shell kind is replaced after the view exists, because a new view shows the cannon
        // until the first change. The kind "none" hides all three, whatever the skin.
        tank->ReplaceShellType(c.shell);
        EXPECT_EQ(TurretShown(*View(tank)), c.shown);
    }
}

TEST_F(TankViewTest, ATurretChosenWhileHiddenStaysHiddenUntilTheTankShows) {
    GameEntity* tank = Compose(100, "tank4", "4002");
    MakeViews();
    TankCtrl* view = View(tank);
    // Hiding comes first, so the newly chosen turret has to take over the hidden state instead of
    // appearing through the bush.
    tank->ReplaceRender(false);
    tank->ReplaceShellType(ShellTypeEnum::DaoDan);
    // The choice is made at once, as the active object shows, but its drawable stays disabled;
    // showing the tank then only needs to enable it.
    EXPECT_TRUE(view->daodanFireR->gameObject()->activeSelf());
    EXPECT_FALSE(view->daodanFireR->enabled());
    tank->ReplaceRender(true);
    EXPECT_EQ(TurretShown(*view), "daodan");
}

TEST_F(TankViewTest, BushVisibilityIsIgnoredWhileDead) {
    GameEntity* tank = Compose(100, "tank5", "5001");
    MakeViews();
    TankCtrl* view = View(tank);
    // While the tank lives, the render value alone decides: the models are disabled and the bar's
    // group turns transparent, and both come back with it.
    tank->ReplaceRender(false);
    EXPECT_FALSE(view->tankR->enabled());
    EXPECT_FLOAT_EQ(view->uiCanvasGroup->alpha, 0.0f);
    tank->ReplaceRender(true);
    EXPECT_TRUE(view->tankR->enabled());

    tank->ReplaceNoHealth(true);
    EXPECT_FALSE(view->tankR->enabled());
    EXPECT_FALSE(view->paodanFireR->enabled());
    tank->ReplaceRender(true);  // leaving a bush while dead
    EXPECT_FALSE(view->tankR->enabled()) << "the death display stands";
    EXPECT_FLOAT_EQ(view->uiCanvasGroup->alpha, 0.0f);
    // Reviving restores the models and the bar by itself, without another change of the render
    // value.
    tank->ReplaceNoHealth(false);
    EXPECT_TRUE(view->tankR->enabled());
    EXPECT_FLOAT_EQ(view->uiCanvasGroup->alpha, 1.0f);
}

TEST_F(TankViewTest, TheBodyIsSwitchedOffWhileDeadOnlyInTheWildernessBrawl) {
    for (auto mode : {GlobalPersistanceData::GameMode::Endless, GlobalPersistanceData::GameMode::MidLevel}) {
        // The mode is set before the tank is composed and before it dies, so it holds whichever of
        // the two the view reads it at.
        GlobalPersistanceData::CurrentGameMode = mode;
        GameEntity* tank = Compose(100 + static_cast<int>(mode), "tank6", "6001");
        MakeViews();
        TankCtrl* view = View(tank);
        tank->ReplaceNoHealth(true);
        // Dying in the one mode disables the character controller; in the other the dead tank
        // keeps its body. Reviving has to leave it enabled in both.
        EXPECT_EQ(view->characterCtrl->enabled(), mode != GlobalPersistanceData::GameMode::MidLevel);
        tank->ReplaceNoHealth(false);
        EXPECT_TRUE(view->characterCtrl->enabled());
    }
}

TEST_F(TankViewTest, PositionIsAtOnceAndTheTurnLandsExactlyBelowATenthOfADegree) {
    GameEntity* tank = Compose(100, "tank8", "8001");
    MakeViews();
    core::Transform* view = View(tank)->transform();
    tank->ReplacePosition({4, 0, -3});
    EXPECT_EQ(view->position(), Vector3(4, 0, -3)) << "no frame needed";

    // The comparison below allows no rounding, so the target is made a unit quaternion before it
    // is handed over.
    const Quaternion target = Quaternion::Euler(0, 90, 0).Normalized();
    tank->ReplaceRotation(target);
    bool landed = false;
    // Sixty frames are two seconds, a limit that keeps the loop finite should the turn never land.
    for (int frame = 0; frame < 60 && !landed; ++frame) {
        Frames(1);
        landed = Exactly(view->rotation(), target);
        if (!landed) {
            // As long as the turn has not landed, at least a tenth of a degree must be left. A
            // smaller gap without an exact match would mean that the snap was missed.
            EXPECT_GE(Quaternion::Angle(view->rotation(), target), 0.1f) << "frame " << frame;
        }
        // The tank keeps moving during the turn: every new position has to be taken at once and
        // must not disturb the rotation still under way.
        tank->ReplacePosition({4, 0, static_cast<float>(frame)});
        EXPECT_EQ(view->position(), Vector3(4, 0, static_cast<float>(frame)));
    }
    EXPECT_TRUE(landed);

    // A turn of 1 degree is still smoothed; a turn of 0.05 degree lands in one frame.
    const Quaternion oneDegree = Quaternion::Euler(0, 91, 0).Normalized();
    tank->ReplaceRotation(oneDegree);
    Frames(1);
    // From 90 to 91 degrees is well above the snapping limit, so after one frame more than half of
    // it must still be left. The 30 frames after it let the turn finish.
    EXPECT_GT(Quaternion::Angle(view->rotation(), oneDegree), 0.5f);
    Frames(30);
    EXPECT_TRUE(Exactly(view->rotation(), oneDegree));
    const Quaternion tiny = Quaternion::Euler(0, 91.05f, 0).Normalized();
    tank->ReplaceRotation(tiny);
    Frames(1);
    EXPECT_TRUE(Exactly(view->rotation(), tiny));
}

TEST_F(TankViewTest, EveryShellOfTheTankRestartsTheRecoil) {
    GameEntity* tank = Compose(100, "tank3", "3001");  // attack speed 1: the kick lasts 0.5 s
    MakeViews();
    core::Transform* barrel = View(tank)->paota.Get();
    auto shell = [&](int owner) {
        GameEntity* s = game().CreateEntity();
        // The flag is set before the owner's id, so the shell enters the group of shells with an
        // id on the next line, when a handler can already read whose it is.
        s->isShell(true);
        s->AddID(owner);
    };
    shell(200);
    EXPECT_EQ(barrel->localPosition(), Vector3::Zero()) << "another tank's shell";
    shell(100);
    // The barrel jumps back by 0.2 inside the event and only then slides forward to its local
    // origin over the following frames.
    EXPECT_FLOAT_EQ(barrel->localPosition().z, -0.2f);
    Frames(9);  // 0.3 s into the kick
    const float partWay = barrel->localPosition().z;
    EXPECT_GT(partWay, -0.2f);
    EXPECT_LT(partWay, 0.0f);
    shell(100);  // the next pellet
    EXPECT_FLOAT_EQ(barrel->localPosition().z, -0.2f);
    Frames(9);  // 0.6 s after the first shell, whose kick alone would be over
    // This shell is now as old as the first one was at the earlier reading, so the barrel must be
    // at the same place. Without a restart it would be back at 0.
    EXPECT_NEAR(barrel->localPosition().z, partWay, 1e-4f) << "the kick started again";
    Frames(9);
    EXPECT_EQ(barrel->localPosition(), Vector3::Zero());
}

TEST_F(TankViewTest, HealthBarFollowsCurrentHealthAndOnlyDropsFlash) {
    GameEntity* tank = Compose(100, "tank1", "1001");
    MakeViews();
    TankCtrl* view = View(tank);
    Frames(1);
    EXPECT_EQ(view->tankR->EffectiveColor(), core::Color::White()) << "an unhurt hull shows no flash";
    // The value is above the bar's full mark of 100, and a rise must not start the flash.
    tank->ReplaceCurrentHealth(150.0f);  // a heal above the bar's full mark
    EXPECT_FLOAT_EQ(view->hurtMatValue, 0.0f);
    tank->ReplaceCurrentHealth(50.0f);
    // The bar and the start of the flash are set within the replace: 50 of 100 give 0.5, and the
    // flash begins at its full 1.
    EXPECT_FLOAT_EQ(view->slider->value(), 0.5f);
    EXPECT_FLOAT_EQ(view->hurtMatValue, 1.0f);
    Frames(1);
    const core::Color flash = view->tankR->properties.GetColor("_HitColor");
    // The material takes its colour channels from hitColor and its alpha from the fading value.
    // After one frame that is already below 1, but still above one half.
    EXPECT_EQ(flash.r, view->hitColor.r);
    EXPECT_GT(flash.a, 0.5f);
    EXPECT_LT(flash.a, 1.0f);
    // The turret gets the very same colour as the hull, so the two flash together.
    EXPECT_EQ(view->paodanFireR->properties.GetColor("_HitColor"), flash);
    EXPECT_LT(view->tankR->EffectiveColor().g, 0.5f) << "the hull is drawn reddened";
    // With the frame before, just over a second has passed and the flash is gone, which must also
    // give the hull its plain colour back.
    Frames(30);
    EXPECT_FLOAT_EQ(view->hurtMatValue, 0.0f);
    EXPECT_FLOAT_EQ(view->tankR->properties.GetColor("_HitColor").a, 0.0f);
    EXPECT_EQ(view->tankR->EffectiveColor(), core::Color::White());
}

TEST_F(TankViewTest, ShadowTechniqueFollowsTheSettings) {
    GlobalPersistanceData& settings = GlobalPersistanceData::Instance();
    struct Case {
        TankMeshShadowEnum mesh;
        VFXEnum vfx;
        bool projector;
        int step;
    };
    // High mesh shadows use the shadow models and no projector, so the step of -1 only means that
    // it is not compared. Otherwise the projector is on, with step 3, 2 or 1 for high, medium or
    // low effects. Low and none are treated alike.
    const Case cases[] = {{TankMeshShadowEnum::high, VFXEnum::high, false, -1},
                          {TankMeshShadowEnum::low, VFXEnum::high, true, 3},
                          {TankMeshShadowEnum::low, VFXEnum::medium, true, 2},
                          {TankMeshShadowEnum::none, VFXEnum::low, true, 1}};
    int id = 100;
    for (const Case& c : cases) {
        // The settings have to be in place before the view is made, because nothing after that
        // prompts it to look at them again in this test.
        settings.TankMeshShow.SetValue(c.mesh);
        settings.VFXType.SetValue(c.vfx);
        TankCtrl* view = MakeView(id++, "tank2", "2001");
        EXPECT_EQ(view->Sp->enabled(), c.projector);
        if (c.step >= 0) {
            EXPECT_EQ(view->Sp->resolutionStep, c.step);
        }
        // The two techniques exclude each other: the shadow models are active exactly when the
        // projector is off, or a tank would cast two shadows.
        EXPECT_EQ(view->tankShadowR->gameObject()->activeSelf(), !c.projector);
        EXPECT_EQ(view->paodanFireShadowR->gameObject()->activeSelf(), !c.projector);
    }
    // With mesh shadows, hiding in a bush leaves the projector off.
    settings.TankMeshShow.SetValue(TankMeshShadowEnum::high);
    GameEntity* tank = Compose(id, "tank2", "2001");
    MakeViews();
    tank->ReplaceRender(false);
    // Showing the tank again must not switch on everything that hiding switched off, since the
    // projector was never in use here.
    tank->ReplaceRender(true);
    EXPECT_FALSE(View(tank)->Sp->enabled());
}

TEST_F(TankViewTest, TheLockRingScalesWithTheTankAndTheTutorialHidesIt) {
    GameEntity* a = Compose(100, "tank1", "1001");
    GameEntity* b = Compose(101, "tank2", "2001");
    MakeViews();
    TankCtrl* view = View(a);
    // The ring's own scale from the template is kept by the view and multiplied by the tank's, so
    // a tank scale of 1.5 gives 1.5 times this base.
    const float base = view->LockUIScale.x;
    a->ReplaceScale({1.5f, 1.5f, 1.5f});
    EXPECT_EQ(view->LockRender->transform()->localScale(), Vector3(1.5f, 1.5f, 1.5f) * base);
    // The rings start hidden, so both are switched on by hand to give the tutorial event something
    // to hide.
    view->LockRender->SetActive(true);
    View(b)->LockRender->SetActive(true);
    // One tutorial step that must leave the rings alone is raised first, so that the later hiding
    // is tied to the one state that asks for it.
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnUpSkill);
    EXPECT_TRUE(view->LockRender->activeSelf());
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    EXPECT_FALSE(view->LockRender->activeSelf());
    EXPECT_FALSE(View(b)->LockRender->activeSelf()) << "every view, whatever its tank";
}

TEST_F(TankViewTest, DestroyGivesBackExactlyWhatStartTook) {
    auto handlers = [&] {
        // The sum runs over everyone's handlers, not just the views', so it means something only
        // as a difference from an earlier sum.
        std::size_t n = GameEvent::evtGameGuidance.ListenerCount();
        // Most of the groups are those of tanks with one further component. Current health is
        // listed by itself, without the tank flag, because a different matcher names a different
        // group.
        auto tankWith = [](ecs::Matcher m) { return GameMatcher::AllOf({GameMatcher::Tank(), m}); };
        for (ecs::Matcher m :
             {GameMatcher::CurrentHealth(),
              GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType(), GameMatcher::SkillPutDown()}),
              GameMatcher::AllOf(
                  {GameMatcher::Tank(), GameMatcher::Position(), GameMatcher::Rotation(), GameMatcher::Scale()}),
              GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID()}),
              tankWith(GameMatcher::ChargeEffect()),
              tankWith(GameMatcher::Scale()),
              tankWith(GameMatcher::SkillPutDown()),
              tankWith(GameMatcher::Render()),
              tankWith(GameMatcher::NoHealth()),
              tankWith(GameMatcher::ShellType()),
              tankWith(GameMatcher::DamDown()),
              tankWith(GameMatcher::InvincibleTime()),
              tankWith(GameMatcher::MoveSpeed()),
              tankWith(GameMatcher::CurrentSpeed()),
              tankWith(GameMatcher::Attack()),
              tankWith(GameMatcher::LockFire()),
              tankWith(GameMatcher::ShootRange()),
              tankWith(GameMatcher::SpeedUpEffect()),
              tankWith(GameMatcher::BramblesPropSkill()),
              tankWith(GameMatcher::MoreAttackPropSkill()),
              tankWith(GameMatcher::CurrentHealthToFull()),
              tankWith(GameMatcher::BattlePetrifaction()),
              tankWith(GameMatcher::Revive())}) {
            ecs::Group& g = game().GetGroup(m);
            // A view may listen to added, removed and updated entities alike, so all three lists
            // are added up for every group.
            n += g.OnEntityAdded().Count() + g.OnEntityRemoved().Count() + g.OnEntityUpdated().Count();
        }
        return n;
    };
    // This is taken before any view exists; from here on each rise and fall comes from the three
    // views below.
    const std::size_t before = handlers();
    GameEntity* tank = Compose(100, "tank9", "9001");
    GameEntity* other = Compose(101, "tank1", "1002");
    GameEntity* player = Compose(MyInfoData::ID, "tank2", "2001");
    MakeViews();
    TankCtrl* view = View(tank);
    // 30 group handlers and the tutorial's on every view; the player's has 5 more.
    EXPECT_EQ(view->subscriptionCount(), 30u);
    EXPECT_EQ(View(player)->subscriptionCount(), 35u);
    // The tutorial handler is not part of a view's own count, so each view adds 30 + 1 = 31 and
    // the player's 5 more: 3 * 31 + 5 = 98 in all.
    EXPECT_EQ(handlers(), before + 3 * 31 + 5);
    // The immediate destroy takes effect before the next line counts. The player's view gives back
    // 36 here and the plain one after it 31, which leaves exactly the last view's share.
    core::DestroyImmediate(View(player)->gameObject());
    EXPECT_EQ(handlers(), before + 2 * 31);
    core::DestroyImmediate(view->gameObject());
    EXPECT_EQ(handlers(), before + 31);
    // The other view still hears its own tank, and nothing calls into the destroyed one.
    other->ReplaceShellType(ShellTypeEnum::SanDan);
    // The entity outlives its view and still raises its events, so a handler left behind would be
    // called on a destroyed object here.
    tank->ReplaceShellType(ShellTypeEnum::SanDan);
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    EXPECT_EQ(TurretShown(*View(other)), "sandan");
}

}  // namespace
