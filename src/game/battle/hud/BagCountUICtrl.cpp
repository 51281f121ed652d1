// The magazine panel: marks spaced over the panel, the fill, the empty-magazine sound.
#include "game/battle/hud/BagCountUICtrl.h"

#include <algorithm>
#include <cmath>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "game/frame/AudioName.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"

// Mirrors the magazine of the player's own tank into the panel. OnEnable takes the group of tanks
// with both magazine components, shows the present state and then listens; additions and updates
// are filtered by Mine and reach UpdateShellShow through Show. Other tanks share the group, so a
// handler without that filter would draw their magazines too.
bool BagCountUICtrl::Mine(const GameEntity& entity) {
    return entity.hasID() && entity.iD().ID == MyInfoData::ID;
}

void BagCountUICtrl::OnEnable() {
    GameContext& game = Contexts::sharedInstance().game();
    bags = &game.GetGroup(
        GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::BagCount(), GameMatcher::CurrentBagCount()}));
    // The listeners report later changes only, so a tank already in the group has to be drawn
    // here.
    for (GameEntity* tank : bags->GetEntities<GameEntity>())
        if (Mine(*tank)) Show(*tank);
    using On = ecs::GroupListeners::On;
    listeners_.Listen(game, *bags, On::Added, [this](ecs::Entity* e) { BagCountAdd(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, *bags, On::Updated,
                      [this](ecs::Entity* e) { BagCountUpdate(static_cast<GameEntity*>(e)); });
}

void BagCountUICtrl::OnDisable() {
    listeners_.Clear();
    bags = nullptr;
}

void BagCountUICtrl::BagCountAdd(GameEntity* entity) {
    if (Mine(*entity)) Show(*entity);
}

void BagCountUICtrl::BagCountUpdate(GameEntity* entity) {
    if (!Mine(*entity)) return;
    // Tested on each update of the player's tank, with no memory of the previous count: a second
    // update that still reads 0 plays the sound again.
    if (entity->currentBagCount().value == 0)
        AudioController::Instance().SoundPlay(AudioName::shellReady, transform()->position(),
                                              GlobalPersistanceData::Instance().SFXVolume());
    Show(*entity);
}

void BagCountUICtrl::Show(const GameEntity& entity) {
    UpdateShellShow(entity.bagCount().bagCount, entity.currentBagCount().value);
}

void BagCountUICtrl::UpdateShellShow(int bagCount, int currentBagCount) {
    // Marks separate shots, so there is one fewer than shots: a magazine of 5 has 4, a magazine of
    // 1 has none.
    const int marks = bagCount > 1 ? bagCount - 1 : 0;
    if (bagCount > 0) {
        if (ui::GridLayoutGroup* grid = gridLayoutGroup.Get()) {
            const float width = context.Get() ? context.Get()->rect().width : 0;
            // For width 100 and 5 shots the gap is (100 - 2 * 5) / 5 = 18. With the left padding
            // also 18, the marks end at 20, 40, 60 and 80, the fifths of the panel.
            const float spacing = (width - kMarkWidth * static_cast<float>(bagCount)) / static_cast<float>(bagCount);
            grid->spacing = {spacing, 0};
            // The same gap before the first mark puts mark k's right edge at k / bagCount of the width.
            grid->padding.left = static_cast<int>(std::lround(std::max(spacing, 0.0f)));
        }
    }
    for (std::size_t i = 0; i < item.size(); ++i)
        if (core::GameObject* mark = item[i].Get()) {
            const bool on = static_cast<int>(i) < marks;
            // Touches only marks whose state changes, since this runs at each shot.
            if (mark->activeSelf() != on) mark->SetActive(on);
        }
    if (ui::Image* fill = fillImg.Get())
        fill->SetFillAmount(bagCount > 0 ? static_cast<float>(currentBagCount) / static_cast<float>(bagCount) : 0);
}

void RegisterBagCountUICtrlType() {
    core::RegisterType<BagCountUICtrl>("BagCountUICtrl")
        .Field("context", &BagCountUICtrl::context)
        .Field("gridLayoutGroup", &BagCountUICtrl::gridLayoutGroup)
        .Field("item", &BagCountUICtrl::item)
        .Field("fillImg", &BagCountUICtrl::fillImg);
}
