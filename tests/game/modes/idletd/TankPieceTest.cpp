// Towers on the boxes: placing, replacing, moving and swapping them, the kept health, a dead
// tower's card at the wave's end, the drag thresholds and the ghost.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "game/modes/idletd/TankPiece.h"
#include "game/modes/idletd/TankPiecePanel.h"
#include "game/modes/idletd/TowerDefenceFixture.h"
#include "game/modes/idletd/systems/IdleTDTankHpSystem.h"
#include "platform/render/Drawable.h"

namespace {

// What the box operations announced.
struct Heard {
    // Tank ids in the order they were announced, so a test can compare order and repeats as well
    // as presence.
    std::vector<int> placed, recalled;
    // Both arguments of a jump request, kept as the strings they were sent as.
    std::vector<std::pair<std::string, std::string>> jumps;
    int dragged = 0, lightsOn = 0, lightsOff = 0;
};

// Keeps a live controller on four boxes and records every event its operations raise in heard.
// Tests call the controller's drop methods directly, then compare three things that must agree:
// the box map, the tower entities and the events. The record covers the whole test, so a test that
// sets towers up first clears it before the step it checks.
class TankPieceTest : public td_test::TowerDefenceTest {
protected:
    TankPieceTest() {
        GameEvent::onCreatePieceSuccess.AddListener(this, [this](int id) { heard.placed.push_back(id); });
        GameEvent::onRecallTankPiece.AddListener(this, [this](int id) { heard.recalled.push_back(id); });
        GameEvent::showJumpPanel.AddListener(
            this, [this](const std::string& id, const std::string& arg) { heard.jumps.emplace_back(id, arg); });
        GameEvent::onDragTankPiece.AddListener(this, [this](GameEntity*, core::GameObject*) { ++heard.dragged; });
        GameEvent::showTankPieceLight.AddListener(this, [this] { ++heard.lightsOn; });
        GameEvent::hideTankPieceLight.AddListener(this, [this] { ++heard.lightsOff; });
        PlayerInfoSystem::playerLevel.SetValue(2);  // boxes 2 and 3 open, 1 (level 8) and 4 (15) locked
        ctrl = MakeScene();
    }
    ~TankPieceTest() override {
        // The listeners write into this object, so they must be gone before it is.
        GameEvent::onCreatePieceSuccess.RemoveListener(this);
        GameEvent::onRecallTankPiece.RemoveListener(this);
        GameEvent::showJumpPanel.RemoveListener(this);
        GameEvent::onDragTankPiece.RemoveListener(this);
        GameEvent::showTankPieceLight.RemoveListener(this);
        GameEvent::hideTankPieceLight.RemoveListener(this);
    }

    // Boxes are numbered from 1 and belong to the current controller, so a box looked up before a
    // scene reset must not be kept.
    core::GameObject* Box(int k) { return ctrl->spawnPointGoDic[k].Get(); }
    core::Vector3 BoxPos(int k) { return Box(k)->transform()->position(); }
    // Puts a tower down the way a dropped card does, with the same rules and events, and then
    // looks it up by tank id.
    GameEntity* Place(int tankId, int box) {
        ctrl->OnDragOnSpawnBox(tankId, Box(box));
        return ctrl->TowerOf(tankId);
    }

    IdleTDCtrl* ctrl = nullptr;
    Heard heard;
};

TEST_F(TankPieceTest, TheBoxOperationTable) {
    enum class Drop { Card, Tower };
    struct Case {
        const char* name;
        Drop drop;
        int target;              // box 3 free and open, box 4 free and locked, box 2 holding tower 2001
        // From box number to tank id; a box without a tower has no entry.
        std::map<int, int> map;  // after the drop
        std::vector<int> placed, recalled;
        bool jump;
        int draggedBoxAfter;  // where the dropped tank's tower stands afterwards, 0 none
    };
    // The two occupied cases differ: a card sends the tower standing there back to the row, while
    // a tower changes places with it. In the last row 2001 goes from box 2 to box 1 and 1001 from
    // 1 to 2, with nothing placed or recalled.
    const Case cases[] = {
        {"card on a free box", Drop::Card, 3, {{2, 2001}, {3, 1001}}, {1001}, {}, false, 3},
        {"card on a locked box", Drop::Card, 4, {{2, 2001}}, {}, {}, true, 0},
        {"card on an occupied box", Drop::Card, 2, {{2, 1001}}, {1001}, {2001}, false, 2},
        {"tower on a free box", Drop::Tower, 3, {{3, 2001}, {1, 1001}}, {}, {}, false, 3},
        {"tower on a locked box", Drop::Tower, 4, {{2, 2001}, {1, 1001}}, {}, {}, true, 2},
        {"tower on an occupied box", Drop::Tower, 1, {{1, 2001}, {2, 1001}}, {}, {}, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts with no towers. The reset destroys the controller, so the pointer must
        // be replaced before it is used again.
        ResetScene();
        ctrl = MakeScene();
        // The tower cases need box 1 open to hold 1001. Level 8 does that and still leaves box 4
        // locked, as it asks for 15.
        PlayerInfoSystem::playerLevel.SetValue(c.drop == Drop::Tower ? 8 : 2);  // box 1 opens at 8
        Place(2001, 2);
        if (c.drop == Drop::Tower) Place(1001, 1);
        // Setting up announced placements of its own; from here on the record holds the drop
        // alone.
        heard = {};
        if (c.drop == Drop::Card) {
            ctrl->OnDragOnSpawnBox(1001, Box(c.target));
        } else {
            ctrl->OnDragTankPiece(ctrl->TowerOf(2001), Box(c.target));
        }
        EXPECT_EQ(ctrl->tankPieceMap, c.map);
        EXPECT_EQ(heard.placed, c.placed);
        EXPECT_EQ(heard.recalled, c.recalled);
        if (c.jump) {
            ASSERT_EQ(heard.jumps.size(), 1u);
            EXPECT_EQ(heard.jumps[0].first, "342");
            // The request carries the level that opens the locked box.
            EXPECT_EQ(heard.jumps[0].second, "15");
        } else {
            EXPECT_TRUE(heard.jumps.empty());
        }
        // Every tower stands on the box the map gives it, with that box's number.
        for (const auto& [box, id] : ctrl->tankPieceMap) {
            // The map alone could be right while a tower stayed behind, so its position and its
            // own box number are checked too.
            GameEntity* tower = ctrl->TowerOf(id);
            ASSERT_NE(tower, nullptr) << id;
            EXPECT_EQ(tower->position().position, BoxPos(box)) << id;
            EXPECT_EQ(tower->spawnBoxIdx().spawnBoxIdx, box) << id;
        }
        const int dropped = c.drop == Drop::Card ? 1001 : 2001;
        // A card refused by a locked box has no tower, and the lookup answers 0; a refused tower
        // is still on box 2.
        EXPECT_EQ(ctrl->BoxOfTank(dropped), c.draggedBoxAfter);
    }
}

TEST_F(TankPieceTest, AReplacedTowerIsTakenOffAndATowerDroppedOnItsOwnBoxStays) {
    // The entity is held by pointer because a lookup by tank id no longer leads to it once it is
    // replaced.
    GameEntity* old = Place(2001, 2);
    ASSERT_NE(old, nullptr);
    ctrl->OnDragOnSpawnBox(1001, Box(2));
    // No pass runs after the drop, so the replaced entity can still be read with its marks on.
    EXPECT_TRUE(old->isDestroy());
    EXPECT_TRUE(old->noHealth().noHealth);

    heard = {};
    GameEntity* tower = ctrl->TowerOf(1001);
    // Dropping a tower where it stands must not be taken for a swap or a replacement: the map
    // stays and no event is raised.
    ctrl->OnDragTankPiece(tower, Box(2));
    EXPECT_EQ(ctrl->tankPieceMap, (std::map<int, int>{{2, 1001}}));
    EXPECT_EQ(tower->position().position, BoxPos(2));
    EXPECT_TRUE(heard.placed.empty() && heard.recalled.empty() && heard.jumps.empty());
}

TEST_F(TankPieceTest, ATowerIsMadeAsTheTableSays) {
    // Tank 3002 is model 3: the asset, the name and the table row go by the model, while the skin
    // keeps the full id.
    GameEntity* tower = Place(3002, 3);
    ASSERT_NE(tower, nullptr);
    EXPECT_EQ(tower->viewAsset().assetName, "tank3");
    EXPECT_EQ(tower->name().name, "tank_3");
    EXPECT_EQ(tower->tankSkinID().tankSkinID, "3002");
    EXPECT_TRUE(tower->isPiece());
    EXPECT_TRUE(tower->tankDontMove().value);
    EXPECT_EQ(tower->spawnBoxIdx().spawnBoxIdx, 3);
    const TDTankConfig* row = MyInfoData::GetTDTankConfig(3);
    ASSERT_NE(row, nullptr);
    ASSERT_TRUE(tower->hasAttackFrequency());
    // The table holds text, so the expected values are parsed from the same row and follow the
    // table if it changes.
    EXPECT_EQ(tower->attackFrequency().frequency, std::stoi(row->frequency));
    EXPECT_FLOAT_EQ(tower->shootRange().shootRange, std::stof(row->fireRange));
    EXPECT_EQ(tower->shellType().shelltype, static_cast<ShellTypeEnum>(std::stoi(row->shellType)));
    EXPECT_FLOAT_EQ(tower->currentHealth().currentHealth, tower->health().Health);
}

TEST_F(TankPieceTest, ATowerTakenOffComesBackWithTheHealthItHad) {
    // This system joins the list before the tower is placed, so it takes part in each pass that
    // follows.
    list->Emplace<IdleTDTankHpSystem>(Contexts::sharedInstance());
    GameEntity* tower = Place(1001, 2);
    Pass();
    const float full = tower->health().Health;
    tower->ReplaceCurrentHealth(full * 0.4f);
    // The pass lets the system see the lowered health before the tower is taken off.
    Pass();
    ctrl->OnTryPlayOver(1001);
    EXPECT_EQ(heard.recalled, (std::vector<int>{1001}));
    EXPECT_TRUE(ctrl->tankPieceMap.empty());
    Pass();
    // Another box is used on purpose: the health belongs to the tank, not to the place it stood
    // on.
    GameEntity* back = Place(1001, 3);
    ASSERT_NE(back, nullptr);
    EXPECT_FLOAT_EQ(back->currentHealth().currentHealth, full * 0.4f);
}

TEST_F(TankPieceTest, ADeadTowersCardComesBackOnlyAtTheWavesEndAndThenAtFullHealth) {
    // Two waves for one spawn point at level 1; the last value of each row is the interval, here 1
    // s.
    UseRows({{1, 1, 1, "1", "1", "0", "1"}, {1, 2, 1, "1", "1", "0", "1"}});
    ResetScene();  // the controller reads its rows from the tables in use when it is made
    ctrl = MakeScene();
    list->Emplace<IdleTDTankHpSystem>(Contexts::sharedInstance());
    MakeList();
    ctrl->OnTimming(TimingState::End);
    GameEntity* tower = Place(1001, 2);
    Pass();
    const float full = tower->health().Health;
    tower->ReplaceCurrentHealth(0.0f);
    tower->ReplaceNoHealth(true);  // the health system's verdict
    Pass();
    EXPECT_TRUE(ctrl->tankPieceMap.empty());
    // The dead tower leaves its box at once, but its card must stay away while the wave goes on.
    EXPECT_TRUE(heard.recalled.empty());

    LastDeath();
    // 1.2 s is just past the interval of 1 s, so the wave's end has been handled.
    Run(1.2f);  // the interval of wave 1
    EXPECT_EQ(heard.recalled, (std::vector<int>{1001}));
    tower->isDestroy(true);
    GameEntity* again = Place(1001, 3);
    ASSERT_NE(again, nullptr);
    // Unlike a tower taken off alive, a dead one must not bring back its last health, which was 0.
    EXPECT_FLOAT_EQ(again->currentHealth().currentHealth, full);
}

TEST_F(TankPieceTest, ThePressThresholdsOfTowerAndCard) {
    // A tower: a press that stays within 8000 squared pixels makes no ghost and moves nothing.
    core::GameObject* view = core::GameObject::Create("tower");
    TankPiece* piece = view->AddComponent<TankPiece>();
    piece->tankId = 3002;
    // The distance is measured from this point: 60 * 60 + 60 * 60 = 7200 stays under the limit, 70
    // * 70 + 70 * 70 = 9800 passes it.
    piece->OnPress({100, 100});
    piece->OnHold({160, 160}, 1.0f / 30);  // 7200
    EXPECT_EQ(piece->dragTank.Get(), nullptr);
    piece->OnRelease({160, 160});
    EXPECT_EQ(heard.dragged, 0);
    // The box lights go on and off once even for a press that never became a drag.
    EXPECT_EQ(heard.lightsOn, 1);
    EXPECT_EQ(heard.lightsOff, 1);

    // Past it the ghost comes: Tank_3 with the skin's tile 1 on its hull and barrel, its bar hidden.
    piece->OnPress({100, 100});
    piece->OnHold({170, 170}, 1.0f / 30);  // 9800
    core::GameObject* ghost = piece->dragTank.Get();
    ASSERT_NE(ghost, nullptr);
    EXPECT_EQ(ghost->name(), "Tank_3(Clone)");
    core::Transform* hull = ghost->transform()->GetChild(0);
    // The parts are found by child order, so the barrel is looked for three levels below the hull;
    // reordering the template breaks this path.
    core::Transform* barrel = hull->GetChild(0)->GetChild(0)->GetChild(0);
    for (core::Transform* part : {hull, barrel}) {
        auto* drawable = part->gameObject()->GetComponent<render::SpriteRenderer>();
        ASSERT_NE(drawable, nullptr) << part->gameObject()->name();
        EXPECT_FLOAT_EQ(drawable->properties.GetFloat("_Tile"), 1.0f) << part->gameObject()->name();
    }
    EXPECT_FALSE(ghost->transform()->Find("bar")->gameObject()->activeSelf());
    // The ghost lives no longer than the press.
    piece->OnRelease({170, 170});
    EXPECT_EQ(piece->dragTank.Get(), nullptr);

    // A card: only the vertical distance counts, past 10000 squared pixels.
    core::GameObject* cardGo = core::GameObject::Create("card");
    TankPieceItem* card = cardGo->AddComponent<TankPieceItem>();
    // The card is made without a panel, so its tank is given by hand before the first pointer
    // event.
    card->data = &GlobalPersistanceData::GetTankCommodity(GlobalPersistanceData::kStartTankId);
    ui::PointerEventData e;
    e.position = {400, 100};
    card->OnPointerDown(e);
    // 50 * 50 = 2500 is under the limit; the 800 pixels sideways would pass it many times over if
    // they counted.
    e.position = {1200, 150};  // far sideways, 50 up
    card->OnDrag(e);
    EXPECT_EQ(card->dragTank.Get(), nullptr);
    // 101 up gives 10201, the first whole pixel past the limit, as 100 gives exactly 10000.
    e.position = {400, 201};
    card->OnDrag(e);
    EXPECT_NE(card->dragTank.Get(), nullptr);
    card->OnPointerUp(e);
    EXPECT_EQ(card->dragTank.Get(), nullptr);
}

}  // namespace
