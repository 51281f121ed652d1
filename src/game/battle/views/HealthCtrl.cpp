// A unit's health bar: ticks, fill, sprites and visibility.
#include "game/battle/views/HealthCtrl.h"

#include <algorithm>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

// Keeps one unit's bar in step with its entity, in one of two forms: ticks and a slider in the
// arena, or a scaled ground with a filled image in tower defence. OnCreate finds the child objects
// and subscribes to health and render events; OnStart finds the unit, lays the ticks and picks the
// form and sprites. From then on the events drive everything. Each bar hears the events of all
// units, so the handlers first drop those whose ID is not its own.
bool InTD() {
    return GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD;
}

// Current over maximum; an empty bar when the maximum is not positive.
float Fraction(const GameEntity& unit) {
    if (!unit.hasHealth() || !unit.hasCurrentHealth()) return 0;
    const float max = unit.health().Health;
    // Written as a negation so that a NaN maximum also gives an empty bar.
    if (!(max > 0)) return 0;
    return std::clamp(unit.currentHealth().currentHealth / max, 0.0f, 1.0f);
}

void SetActive(core::GameObject* go, bool on) {
    if (go && go->activeSelf() != on) go->SetActive(on);
}

}  // namespace

void HealthCtrl::OnCreate() {
    if (core::Transform* t = transform()->Find("Background")) background_ = t->gameObject();
    if (core::Transform* t = transform()->Find("IdleTDGround")) {
        tdGround_ = t->gameObject();
        // Must be read before ApplyTDLook first changes the scale, as later widths are worked out
        // from it.
        tdBaseScale_ = t->localScale().x;
    }
    if (core::Transform* t = transform()->Find("IdleTDGround/idleTDFill"))
        tdFill_ = t->gameObject()->GetComponent<ui::Image>();

    GameContext& game = Contexts::sharedInstance().game();
    using On = ecs::GroupListeners::On;
    const ecs::Matcher kinds[] = {GameMatcher::Tank(), GameMatcher::Zombie(), GameMatcher::TankBase()};
    // A matcher made with AllOf needs all its parts, so each kind of unit gets a group of its own.
    for (const ecs::Matcher& kind : kinds) {
        ecs::Group& health = game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::CurrentHealth()}));
        listeners_.Listen(game, health, On::Updated,
                          [this](ecs::Entity* e) { OnHealthChanged(static_cast<GameEntity*>(e)); });
    }
    for (const ecs::Matcher& kind : kinds) {
        ecs::Group& render = game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::Render()}));
        listeners_.Listen(game, render, On::Added,
                          [this](ecs::Entity* e) { RenderChanged(static_cast<GameEntity*>(e)); });
        listeners_.Listen(game, render, On::Updated,
                          [this](ecs::Entity* e) { RenderChanged(static_cast<GameEntity*>(e)); });
    }
}

void HealthCtrl::OnStart() {
    FindUnit();
    GameEntity* found = unit_.Get();
    if (found) LayTicks(*found);
    const bool td = InTD();
    SetActive(background_.Get(), !td);
    SetActive(tdGround_.Get(), td);
    // Without a unit the right bar is still shown, but its sprite and fill stay as made.
    if (!found) return;
    if (td) ApplyTDLook(*found);
    // In tower defence every tank and the base count as the player's, whatever their ID.
    const bool own = id == MyInfoData::ID || (td && (found->isTank() || found->isTankBase()));
    const std::string& sprite = td ? (own ? idleTDMyHp : idleTDEnemyHp) : (own ? MyHp : EnemyHp);
    if (ui::Image* fill = Fill.Get()) fill->SetSprite(sprite);
    if (ui::Image* fill = tdFill_.Get()) fill->SetSprite(sprite);
    UpdateFill(*found);
}

void HealthCtrl::OnDestroy() {
    // The callbacks hold `this`, so they must not outlive the bar.
    listeners_.Clear();
}

void HealthCtrl::FindUnit() {
    GameContext& game = Contexts::sharedInstance().game();
    const ecs::Matcher kinds[] = {GameMatcher::Tank(), GameMatcher::Zombie(), GameMatcher::TankBase()};
    for (const ecs::Matcher& kind : kinds) {
        for (GameEntity* e : game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::ID()})).GetEntities<GameEntity>()) {
            if (Mine(e)) {
                unit_ = e;
                return;
            }
        }
    }
}

// One tick at each multiple of 200 below the maximum; the placed ones are reused and the
// rest hidden, so a falling current health never changes them, only a new maximum does.
void HealthCtrl::LayTicks(const GameEntity& unit) {
    if (InTD()) return;
    const float max = unit.hasHealth() ? unit.health().Health : 0;
    count_ = max / kHealthPerTick;
    size_t placed = 0;
    ui::RectTransform* back = HealthBg.Get();
    core::GameObject* first = HealthGeZi.Get();
    // A maximum of 200 gives a count of 1 and no tick. Getting past this test also means max is
    // above 200, so the divisions below are never by zero.
    if (count_ - 1 > 0 && back && first) {
        // Up to 4000 health the ticks keep full width; at 8000 they are half as wide, so twice as
        // many still fit.
        const float tickScale = std::clamp(kFullWidthHealth / max, 0.0f, 1.0f);
        const float width = back->size().x;
        // A maximum of 1000 gives a count of 5 and ticks 1 to 4, leaving none at the bar's end.
        // With 900 the count is 4.5 and ticks 1 to 4 stand for 200 to 800.
        for (int k = 1; static_cast<float>(k - 1) < count_ - 1; ++k, ++placed) {
            if (placed == ticks_.size()) {
                // The template itself serves as the first tick, and clones are made only when the
                // bar needs more than it ever had.
                core::GameObject* tick = placed == 0 ? first : core::Instantiate(*first, back);
                ticks_.push_back(tick);
            }
            core::GameObject* tick = ticks_[placed].Get();
            if (!tick) continue;
            SetActive(tick, true);
            core::Transform* t = tick->transform();
            if (t->parent() != back) t->SetParent(back, false);
            // Clones copy a template that has already been placed and scaled, so position,
            // rotation and scale are all set anew.
            t->SetLocalPosition({width / count_ * static_cast<float>(k), 0, 0});
            t->SetLocalRotation(core::Quaternion::Identity());
            t->SetLocalScale({tickScale, 1, 1});
        }
    }
    // No maximum (0 or less) leaves no tick either.
    for (size_t i = placed; i < ticks_.size(); ++i) SetActive(ticks_[i].Get(), false);
    // If no tick was ever placed, the template is not in ticks_ and the loop above cannot hide it.
    if (placed == 0 && ticks_.empty()) SetActive(first, false);
}

void HealthCtrl::OnHealthChanged(GameEntity* e) {
    if (!Mine(e)) return;
    // The health groups match on CurrentHealth, not Health, so the maximum is read again with each
    // event. Using the event's entity rather than unit_ lets a rebuilt unit drive the bar.
    LayTicks(*e);
    UpdateFill(*e);
}

void HealthCtrl::UpdateFill(const GameEntity& unit) {
    if (!InTD()) {
        if (ui::Slider* bar = slider.Get()) bar->SetValue(Fraction(unit));
        return;
    }
    // A missing value leaves the tower-defence fill as it was, while the arena slider drops to 0
    // through Fraction.
    if (!unit.hasCurrentHealth() || !unit.hasHealth()) return;
    ApplyTDLook(unit);
    if (ui::Image* fill = tdFill_.Get()) fill->SetFillAmount(Fraction(unit));
}

// The unit's width and the zombie rule: a zombie's bar shows only once it is hurt.
void HealthCtrl::ApplyTDLook(const GameEntity& unit) {
    core::GameObject* ground = tdGround_.Get();
    if (!ground) return;
    // Starts from the stored base scale, so repeated calls do not add up: base 1 and unit scale
    // 1.5 give a width of 1.5 each time.
    if (unit.hasScale())
        ground->transform()->SetLocalScale({tdBaseScale_ * unit.scale().scale.x, tdBaseScale_, tdBaseScale_});
    if (unit.isZombie() && unit.hasCurrentHealth() && unit.hasHealth())
        SetActive(ground, unit.currentHealth().currentHealth != unit.health().Health);
}

void HealthCtrl::RenderChanged(GameEntity* e) {
    if (!Mine(e) || !e->hasRender()) return;
    // Hiding by alpha leaves the active states of the bars and ticks alone, so they are still
    // right when the unit is rendered again.
    if (ui::CanvasGroup* group = cg.Get()) group->SetAlpha(e->render().isRender ? 1.0f : 0.0f);
}

std::vector<core::GameObject*> HealthCtrl::ShownTicks() const {
    std::vector<core::GameObject*> out;
    for (const auto& tick : ticks_)
        if (core::GameObject* go = tick.Get(); go && go->activeSelf()) out.push_back(go);
    return out;
}

void RegisterHealthCtrlType() {
    // The tower-defence objects are not registered here; OnCreate finds them by child name, so
    // renaming those children would leave them unset.
    core::RegisterType<HealthCtrl>("HealthCtrl")
        .Field("HealthBg", &HealthCtrl::HealthBg)
        .Field("HealthGeZi", &HealthCtrl::HealthGeZi)
        .Field("MyHp", &HealthCtrl::MyHp)
        .Field("EnemyHp", &HealthCtrl::EnemyHp)
        .Field("idleTDMyHp", &HealthCtrl::idleTDMyHp)
        .Field("idleTDEnemyHp", &HealthCtrl::idleTDEnemyHp)
        .Field("Fill", &HealthCtrl::Fill)
        .Field("slider", &HealthCtrl::slider)
        .Field("cg", &HealthCtrl::cg)
        .Field("id", &HealthCtrl::id);
}
