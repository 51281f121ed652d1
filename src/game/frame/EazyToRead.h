// Label texts of the battle's steps, for reading logs.
#pragma once

#include <string>

// Fixed label strings, never instantiated. Being inline, each label is one object shared by every
// file that includes the header, and const keeps any of them from changing it.
class EazyToRead {
public:
    EazyToRead() = delete;
    static inline const std::string creatTank = "生成自己的tank";
    static inline const std::string cameraMove = "摄像机移动";
    static inline const std::string creatAiTank = "生成AItank";
    static inline const std::string creatProp = "生成道具";
    static inline const std::string gameoverShow = "玩家死亡出现结算界面";
    static inline const std::string creatScene = "生成场景地图";
    static inline const std::string randomScene = "随机场景地图";
    static inline const std::string updateAi = "Ai死了之后更新Ai";
    static inline const std::string shellhit = "tank受到炮弹伤害";
    static inline const std::string fullBlood = "满血后的特效";
    static inline const std::string upLveal = "升级";
    static inline const std::string revice = "复活";
    static inline const std::string limitTime = "限时模式记时";
    static inline const std::string propRevive = "道具模式死亡复活";
    // The trailing space lets a number follow directly: "Day " and "3" give "Day 3". The label
    // below has none.
    static inline const std::string day = "Day ";
    static inline const std::string kill = "kill";
};
