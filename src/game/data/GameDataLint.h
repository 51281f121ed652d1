// The data lint: every rule the game's code relies on in the configuration
// tables (keys that must exist, cells that must parse, ranges that must be
// contiguous, texts the screens ask for). Run by the tests on the shipped
// data and by "tank-arena --check-data".
#pragma once

#include <string>
#include <vector>

#include "game/data/TankGameData.h"

class GameDataLint {
public:
    // One line per broken rule, naming the table, row and column; empty when
    // the data is sound.
    [[nodiscard]] static std::vector<std::string> Check(const TankGameData& data);

    // A text the code asks for and the placeholders each translation must keep.
    struct RequiredText {
        int id;
        std::vector<std::string> placeholders;
    };
    [[nodiscard]] static const std::vector<RequiredText>& RequiredTexts();
};
