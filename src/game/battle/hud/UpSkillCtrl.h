// The level-up chooser's pick: the offers of the player's new levels and the pick turned into an
// upgrade request, by the chooser's event or by the number keys 1 to 4.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/input/Input.h"

// Every level the player's tank reaches in a match (each one of a jump) queues the offer drawn
// for it; a key picks the offer's entry by its position in the oldest waiting offer and raises
// the chooser's event with that name and level, which this behaviour turns into an upgrade
// request for the player's tank. The chooser's screen, once it shows the offers, raises the same
// event. A level at or below the highest one offered in the match (a revive, a restart) offers
// nothing; a lower level starts the count again from there.
class UpSkillCtrl : public core::Behaviour {
public:
    static constexpr std::array<input::KeyCode, 4> kPickKeys = {input::KeyCode::Alpha1, input::KeyCode::Alpha2,
                                                                input::KeyCode::Alpha3, input::KeyCode::Alpha4};

    struct Offer {
        int level = 0;
        std::vector<std::string> skills;
    };

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The player's tank reached `level`.
    void OnLevel(int level);
    // Picks entry `index` of the oldest waiting offer; false when there is none to pick.
    bool Pick(std::size_t index);
    // The chooser's pick: an upgrade request for the player's tank.
    void celectSkillEvent(const std::string& skill, int level);

    [[nodiscard]] const std::deque<Offer>& offers() const { return offers_; }

private:
    ecs::GroupListeners listeners_;
    std::deque<Offer> offers_;
    int highest_ = 0;  ///< the highest level seen in this match
    bool listening_ = false;
};

void RegisterUpSkillCtrlType();
