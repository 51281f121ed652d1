// One day of the seven-day sign-in calendar, and the claim states shared with
// the achievement tiers.
#pragma once

#include "platform/save/DateTime.h"

enum class ReciveStatuType { none = 0, DontFinish = 1, Finished = 2, Recieved = 3 };
enum class AwardTypeEnum { none = 0, Coin = 1, Diamond = 2, TankSkin = 3 };

class SignAward {
public:
    SignAward();  ///< today, none, 0, DontFinish
    SignAward(save::DateTime datetime, AwardTypeEnum awardType, int awardNum, ReciveStatuType recieveType)
        : datetime(datetime), awardType(awardType), awardNum(awardNum), recieveType(recieveType) {}

    save::DateTime datetime;  ///< the day this entry became the current sign-in day; 2000-01-01 before
    AwardTypeEnum awardType = AwardTypeEnum::none;
    int awardNum = 0;  ///< coins, gems, or a tank id
    ReciveStatuType recieveType = ReciveStatuType::DontFinish;

    bool operator==(const SignAward&) const = default;
};
