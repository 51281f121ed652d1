// How a tank of the main menu's carousel is paid for.
#pragma once

enum class CostType { none = 0, WatchVideo = 1, Coin = 2, Gem = 3 };
