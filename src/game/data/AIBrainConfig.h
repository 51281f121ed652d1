// The brain values of one computer level, read from its eight AI tables, for a tank that is
// spawned and for one that is rebuilt.
#pragma once

#include <string>
#include <string_view>

struct AIBrainConfig {
    float area = 0.0f;            ///< area Radius
    float followTime = 0.0f;      ///< follow-attack time, in passes
    float bloodValue = 0.0f;      ///< find-health threshold
    float escapeDistance = 0.0f;  ///< escape distance
    bool findExp = false;
    bool useSkill = false;
    float delayedLockTime = 0.0f;  ///< dLockTime, in passes
    float dEscapeTime = 0.0f;      ///< in passes
    float dFollowTime = 0.0f;      ///< in passes
    float hurt = 0.0f;
    float Y = 0.0f;
    float X = 0.0f;

    // Every value is read; a missing row or an unreadable cell reads as 0 (false) and the first
    // such one is named in `failure`, so a caller may refuse the level or go on with the rest.
    static AIBrainConfig Read(std::string_view level, std::string& failure);
};
