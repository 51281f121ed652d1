// The second family of analytics events: static operations that screens call
// at points of interest, each one category, action and label.
#pragma once

#include <string>

class GA_Ctrl {
public:
    GA_Ctrl() = delete;

    static void EditName();
    static void clickendless();
    static void clickmidlevel();
    static void clickhighlevel();
    static void clickset();
    static void usetankstartgame(int id);
    // These report nothing.
    static void clickIdleTD() {}
    static void Joinendlesstime() {}
    static void JoinHomeScreentime() {}
    static void GameRank(int /*rank*/) {}

    static void unlocktank(int id, bool state);
    static void freeVideoForTank(int id);
    static void VideofreeCoin(const std::string& type, bool istrue, const std::string& content);
    // By the current mode; other modes report nothing.
    static void MyTankDied(int timelevel, int diedlevel);
    static void Gameskillchoose(int level, const std::string& skillName);
    static void Settlementcontinue();
    static void ScreenReviveloaded(bool state);
    static void ScreenContinueclick();
    static void ScreenReviveClick();
    static void SettlementScreeneviveloaded(bool state);
    static void SettlementDoubleCoinClick();
    static void Evaluationpage(bool yesOrNo, int gamingTime, int killNumber, int rank);
    static void SignAward(bool state);
    static void ShareCount(bool state);
    static void ShareCountGetTank(bool state);
};
