// GetTip: the one-line tip under the results, chosen by kills and rank with a figure in colour.
#pragma once

#include <string>

namespace core {
class Random;
}

class GetTip {
public:
    GetTip() = delete;

    // The tip for rank `rank` and `skillCount` kills, its {0} filled with a coloured percentage;
    // draws from the cosmetic stream, as the figure changes nothing in the game.
    [[nodiscard]] static std::string GetOGameOverTip(int rank, int skillCount);
    [[nodiscard]] static std::string GetOGameOverTip(int rank, int skillCount, core::Random& random);

    // The text id and the figure in tenths of a percent for rank and kills.
    struct Pick {
        int textId = 0;
        int tenths = 0;
    };
    [[nodiscard]] static Pick Choose(int rank, int kills, core::Random& random);
    // Tenths as the tip writes them: "83.5", "80" (no trailing ".0").
    [[nodiscard]] static std::string Figure(int tenths);
};
