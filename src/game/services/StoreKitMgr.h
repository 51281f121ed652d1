// StoreKitMgr: the older rating manager kept for the run: the comment-given flag,
// the first play date and the way to the store page.
#pragma once

#include "game/frame/Singleton.h"
#include "platform/core/Routine.h"
#include "platform/save/DateTime.h"

class StoreKitMgr : public MonoSingleton<StoreKitMgr> {
public:
    // Start-up: loads the comment flag and, unless a comment was given, starts the
    // timer when the first play date lies before today.
    void Init();
    // The main menu calls it when it opens; it asks nothing.
    void GoToCommnet() {}
    // The player agreed to comment: remembered for good, and the store page opens.
    void GoComment();

    void OnDestroy() override;

    bool isTiming = false;
    bool isArriveTime = false;  ///< 300 s after a timed start; nothing reads it
    bool hasShowComment = false;
    bool hasShowCommentToday = false;
    save::DateTime lastPlayTimeStoreKit{};

    static constexpr float kArriveSeconds = 300.0f;

private:
    core::Routine ArriveTime();
};
