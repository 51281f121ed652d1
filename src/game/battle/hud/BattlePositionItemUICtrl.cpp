// A minimap dot: placed from its tank's world position, hidden when the tank falls.
#include "game/battle/hud/BattlePositionItemUICtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/RectTransform.h"

// Keeps one minimap dot on one tank. init stores the tank's id and the map size, then the
// listeners set up in OnEnable pass tank updates to Moved and Died, which ignore other ids.
// MapPoint scales world x to map x and world z to map y: on a map 350 wide, x = 141.4 is a quarter
// of the arena span and lands at 87.5.
core::Vector3 BattlePositionItemUICtrl::MapPoint(core::Vector3 world, float width, float height) {
    // Our arenas are centred on the world's origin, so the map's centre is the origin.
    return {world.x / kMapSize * width, world.z / kMapSize * height, 0};
}

void BattlePositionItemUICtrl::init(int tankId, ui::RectTransform* t) {
    id = tankId;
    // Without a map rect the size stays as it was, initially 0, and MapPoint then puts every
    // position at the centre.
    if (t) {
        width = t->sizeDelta().x;
        height = t->sizeDelta().y;
    }
}

void BattlePositionItemUICtrl::OnEnable() {
    GameContext& game = Contexts::sharedInstance().game();
    using On = ecs::GroupListeners::On;
    ecs::Group& tanksGroup =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID(), GameMatcher::Position()}));
    ecs::Group& tanksNoHealthGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()}));
    listeners_.Listen(game, tanksGroup, On::Updated, [this](ecs::Entity* e) { Moved(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, tanksNoHealthGroup, On::Updated,
                      [this](ecs::Entity* e) { Died(static_cast<GameEntity*>(e)); });
}

void BattlePositionItemUICtrl::OnDisable() {
    listeners_.Clear();
}

void BattlePositionItemUICtrl::Moved(GameEntity* tank) {
    if (!tank->hasID() || tank->iD().ID != id || !tank->hasPosition()) return;
    // Falls back to the component's own transform when the template names no dot.
    core::Transform* dot = rectT ? static_cast<core::Transform*>(rectT.Get()) : transform();
    dot->SetLocalPosition(MapPoint(tank->position().position, width, height));
}

void BattlePositionItemUICtrl::Died(GameEntity* tank) {
    // Carrying the NoHealth component is not death; its flag has to be true.
    if (!tank->hasID() || tank->iD().ID != id || !tank->noHealth().noHealth) return;
    gameObject()->SetActive(false);
}

void RegisterBattlePositionItemUICtrlType() {
    // The id and map size are absent here because init supplies them at run time.
    core::RegisterType<BattlePositionItemUICtrl>("BattlePositionItemUICtrl")
        .Field("rectT", &BattlePositionItemUICtrl::rectT);
}
