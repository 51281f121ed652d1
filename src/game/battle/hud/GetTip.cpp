// The results tip: the table of kills and ranks, the figure and its colour.
#include "game/battle/hud/GetTip.h"

#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Random.h"

// Choose tests its rows from top to bottom and the first match wins, so their order settles every
// overlap: rank 1 with 16 kills takes text 129 from 90%, not text 130. Its figure is kept in
// tenths of a percent, which Figure writes out and GetOGameOverTip colours and puts into the
// localized text.
GetTip::Pick GetTip::Choose(int rank, int kills, core::Random& random) {
    // First matching row: the text and the whole percent the figure starts from.
    auto from = [&random](int textId, int base) { return Pick{textId, base * 10 + random.Range(0, 100)}; };
    // Only whole percents are drawn here: a draw of 7 gives 970, written "97".
    if (kills > 20) return Pick{128, (90 + random.Range(0, 10)) * 10};
    if (rank == 1) return from(129, 90);
    if (kills >= 15) return from(130, 70);
    if (rank == 2 || rank == 3) return from(129, 80);
    if (kills >= 10 && kills <= 14) return from(132, 50);
    if (kills >= 5 && kills <= 9) return from(133, 30);
    if (rank == 4 || rank == 5) return from(129, 70);
    if (rank >= 6 && rank <= 15) return from(129, 40);
    if (kills >= 1 && kills <= 4) return from(134, 10);
    // Reached only without kills and with a rank outside 1 to 15; this draw picks the text, a
    // second one the figure.
    const int roll = random.Range(0, 100);
    return from(roll < 30 ? 135 : roll < 60 ? 136 : 137, 10);
}

std::string GetTip::Figure(int tenths) {
    std::string text = std::to_string(tenths / 10);
    if (tenths % 10 != 0) text += "." + std::to_string(tenths % 10);
    return text;
}

std::string GetTip::GetOGameOverTip(int rank, int skillCount, core::Random& random) {
    const Pick pick = Choose(rank, skillCount, random);
    const std::string figure = "<color=#F4831CFF>" + Figure(pick.tenths) + "%</color>";
    return textformat::Fill(MainMenuUICtrl::getContentTxt(std::to_string(pick.textId)), {figure});
}

std::string GetTip::GetOGameOverTip(int rank, int skillCount) {
    return GetOGameOverTip(rank, skillCount, core::CosmeticRandom());
}
