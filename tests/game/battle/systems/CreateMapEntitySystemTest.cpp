// The map entity: a request makes it, a later request replaces it (the old one flagged Destroy
// first), the current map number follows, and the pick-up pacers hear of the new map.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/systems/CreateMapEntitySystem.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"

namespace {

class CreateMapEntitySystemTest : public ::testing::Test {
protected:
    CreateMapEntitySystemTest() {
        MyInfoData::num = 0;
        core::ErrorChannel::SetSink([this](std::string_view line) { errors.emplace_back(line); });
        list.Emplace<CreateMapEntitySystem>(contexts);
    }
    ~CreateMapEntitySystemTest() override {
        core::ErrorChannel::ResetSink();
        MyInfoData::num = 0;
    }

    void Request(int num) {
        GameEntity* request = contexts.game().CreateEntity();
        request->isNextMap(true);
        request->AddNum(num);
    }
    // Map entities not flagged Destroy.
    std::vector<GameEntity*> LiveMaps() {
        std::vector<GameEntity*> out;
        for (GameEntity* e : contexts.game().GetGroup(GameMatcher::Map()).GetEntities<GameEntity>())
            if (!e->isDestroy()) out.push_back(e);
        return out;
    }
    // The single pacer of a pick-up kind, made the way pick-up spawning makes it.
    InputEntity* Pacer(void (InputEntity::*flag)(bool)) {
        InputEntity* pacer = contexts.input().CreateEntity();
        (pacer->*flag)(true);
        pacer->AddInputEnterNewMap(false);
        return pacer;
    }

    Contexts contexts;
    ecs::Feature list{"list"};
    std::vector<std::string> errors;
};

TEST_F(CreateMapEntitySystemTest, ARequestMakesTheMapAndSetsTheMapNumber) {
    Request(3);
    list.Execute();
    std::vector<GameEntity*> maps = LiveMaps();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->num().num, 3);
    EXPECT_FALSE(maps[0]->isNextMap());
    EXPECT_EQ(MyInfoData::num, 3);
}

TEST_F(CreateMapEntitySystemTest, ASecondRequestFlagsTheOldMapBeforeTheNewOneIsMade) {
    Request(1);
    list.Execute();
    GameEntity* first = LiveMaps().at(0);
    // When the new map joins the group, the old one must already be on its way out.
    std::vector<bool> oldGoneWhenNewCame;
    contexts.game()
        .GetGroup(GameMatcher::Map())
        .OnEntityAdded()
        .Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) {
            oldGoneWhenNewCame.push_back(first->isDestroy());
        });
    Request(2);
    list.Execute();
    EXPECT_EQ(oldGoneWhenNewCame, std::vector<bool>{true});
    std::vector<GameEntity*> maps = LiveMaps();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->num().num, 2);
    EXPECT_EQ(MyInfoData::num, 2);
}

// Two requests handled in one pass must not leave two maps standing.
TEST_F(CreateMapEntitySystemTest, TwoRequestsInOnePassLeaveTheLaterMap) {
    Request(1);
    Request(3);
    list.Execute();
    std::vector<GameEntity*> maps = LiveMaps();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(maps[0]->num().num, 3);
    EXPECT_EQ(MyInfoData::num, 3);
}

TEST_F(CreateMapEntitySystemTest, ThePickUpPacersPlaceAgainOnTheNewMap) {
    InputEntity* blood = Pacer(&InputEntity::isBloodInput);
    InputEntity* exp = Pacer(&InputEntity::isExpInput);
    InputEntity* mexp = Pacer(&InputEntity::isMExpInput);
    InputEntity* magnet = Pacer(&InputEntity::isMagnetInput);
    Request(1);
    list.Execute();
    for (InputEntity* pacer : {blood, exp, mexp, magnet}) EXPECT_TRUE(pacer->inputEnterNewMap().value);
    EXPECT_TRUE(errors.empty());
}

TEST_F(CreateMapEntitySystemTest, WithoutTheBloodPacerNoPacerIsTouched) {
    InputEntity* exp = Pacer(&InputEntity::isExpInput);
    Request(1);
    list.Execute();
    EXPECT_FALSE(exp->inputEnterNewMap().value);
    EXPECT_TRUE(errors.empty());
}

TEST_F(CreateMapEntitySystemTest, AMissingPacerIsReportedAndTheOthersStillHear) {
    InputEntity* blood = Pacer(&InputEntity::isBloodInput);
    InputEntity* exp = Pacer(&InputEntity::isExpInput);
    InputEntity* magnet = Pacer(&InputEntity::isMagnetInput);
    Request(2);
    list.Execute();
    EXPECT_TRUE(blood->inputEnterNewMap().value);
    EXPECT_TRUE(exp->inputEnterNewMap().value);
    EXPECT_TRUE(magnet->inputEnterNewMap().value);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("MExpInput"), std::string::npos) << errors[0];
    EXPECT_EQ(LiveMaps().size(), 1u);
}

}  // namespace
