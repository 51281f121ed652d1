// What the reward pop-up hands out: the source of a reward, the good, and the
// record that pairs them with a count.
#pragma once

#include <string>
#include <string_view>

// The source of a reward; picks the pop-up's title.
enum class RewardType {
    LevelUp = 0,
    SignIn = 1,
    Gift = 2,
    Achievement = 3,
    UnLock = 4,
    WatchAd = 5,
    Shop = 6,
    Task = 8,
    Extra = 9,
    OfflineAdmond = 10
};

enum class RewardGood {
    coin = 0,
    gem = 1,
    tankSkin = 2,
    headSkin = 3,
    coinBufferDouble = 4,
    gemBufferDouble = 5,
    expBufferDouble = 6,
    coinBufferfive = 7,
    gemBufferfive = 8,
    expBufferfive = 9,
    exp = 10
};

struct RewardInfo {
    RewardInfo() = default;
    RewardInfo(RewardType rewardType, RewardGood good, int goodCount)
        : good(good), goodCount(goodCount), rewardType(rewardType) {}

    RewardGood good = RewardGood::coin;
    int goodCount = 0;  ///< an amount, card uses, or the tank or head id of a skin
    RewardType rewardType = RewardType::Gift;

    bool operator==(const RewardInfo&) const = default;
};

// The enumeration names, as analytics reports them ("coin", "WatchAd"); the number
// as text for a value outside the enumeration.
[[nodiscard]] std::string RewardGoodName(RewardGood good);
[[nodiscard]] std::string RewardTypeName(RewardType type);
// The text id of the pop-up's title for a source.
[[nodiscard]] std::string_view RewardTitleId(RewardType type);
