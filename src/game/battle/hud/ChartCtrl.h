// ChartCtrl: the in-match kill chart's match-wide figures that other screens read.
#pragma once

// The chart itself (its rows and crowns) comes with the HUD; until it is in a scene nothing
// moves these, so a free-for-all result reads place 0 (shown as the third-place badge).
class ChartCtrl {
public:
    static inline int MyRanking = 0;    ///< the player's 1-based place in the last drawn chart
    static inline int MyKillCount = 0;  ///< the player's kills at its last score change
};
