// The player's magazine panel: a mark between shots and a fill for the shots left.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"

namespace ecs {
class Group;
}
namespace ui {
class GridLayoutGroup;
class Image;
class RectTransform;
}  // namespace ui

// Listens only while enabled (the overlay shows the panel with the player's tank). An empty
// magazine plays the reload sound at each announcement of it.
class BagCountUICtrl : public core::Behaviour {
public:
    static constexpr float kMarkWidth = 2;  ///< overlay units of one mark, the grid's cell width

    ecs::Group* bags = nullptr;                      ///< Tank + BagCount + CurrentBagCount
    core::Ref<ui::RectTransform> context;            ///< the width the marks share
    core::Ref<ui::GridLayoutGroup> gridLayoutGroup;  ///< lays the marks out
    std::vector<core::Ref<core::GameObject>> item;   ///< the marks
    core::Ref<ui::Image> fillImg;                    ///< fill amount: shots left

    void OnEnable() override;
    void OnDisable() override;

    void BagCountAdd(GameEntity* entity);
    void BagCountUpdate(GameEntity* entity);
    // Marks between the shots of a magazine of `bagCount`, the fill at `currentBagCount`. A size
    // of 0 or less shows no marks and an empty fill; marks past the panel's own are not shown.
    void UpdateShellShow(int bagCount, int currentBagCount);

private:
    [[nodiscard]] static bool Mine(const GameEntity& entity);
    void Show(const GameEntity& entity);

    ecs::GroupListeners listeners_;
};

void RegisterBagCountUICtrlType();
