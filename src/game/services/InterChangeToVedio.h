// The daily video counters kept in the save file, and the step that carries the
// interstitial request on to the advertising manager.
#pragma once

#include "game/frame/Singleton.h"
#include "platform/save/DateTime.h"

class InterChangeToVedio : public Singleton<InterChangeToVedio> {
    friend class Singleton<InterChangeToVedio>;

public:
    // The single object, by the name the game reaches it.
    static InterChangeToVedio& Instace() { return Instance(); }

    int todayWatchVedio = 0;             ///< reward callbacks run today (watched or not)
    save::DateTime lastPlayVedioTime{};  ///< local time of the last reward callback
    int todayChangeTimes = 0;            ///< interstitials replaced by a video today; nothing raises it
    save::DateTime lastPlayTime{};       ///< the analytics object's last play time, read at start
    bool isFirst = true;                 ///< no match has started in this launch yet
    save::DateTime fistrEnterGame{};     ///< start of the launch's first match

    // Once at start-up: today's counters, or fresh ones on a new calendar day.
    void Init();
    // On focus loss and quit.
    void OnCloseGame();
    // The interstitial request, on to the advertising manager.
    void ShowInter();
    // A reward callback ran: one more video today.
    void AddWatchedVideo();
    // The launch's first match started.
    void OnFirstMatchStart();

    // What a new day's last-video time reads.
    [[nodiscard]] static save::DateTime FreshVideoTime() { return save::MakeDateTime(2016, 8, 8); }

private:
    InterChangeToVedio() = default;
};
