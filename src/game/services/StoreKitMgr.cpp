#include "game/services/StoreKitMgr.h"

#include "game/data/SaveKeys.h"
#include "game/services/LocalNow.h"
#include "game/services/StoreLink.h"
#include "platform/save/Storage.h"

void StoreKitMgr::Init() {
    isTiming = false;
    isArriveTime = false;
    save::SaveFile& values = save::Shared().Values();
    hasShowComment = values.Load<bool>(savekeys::kHasShowComment, false);
    if (hasShowComment || hasShowCommentToday) return;
    const save::DateTime now = services::LocalNow();
    lastPlayTimeStoreKit = values.Load<save::DateTime>(savekeys::kLastPlayTimeStoreKit, now);
    // Each field compared alone, as the prompt always did.
    const core::LocalDateTime last = save::ToCalendar(lastPlayTimeStoreKit);
    const core::LocalDateTime today = save::ToCalendar(now);
    if (last.year < today.year || last.month < today.month || last.day < today.day) isTiming = true;
    if (isTiming) StartRoutine(ArriveTime());
}

core::Routine StoreKitMgr::ArriveTime() {
    co_await core::WaitSeconds{kArriveSeconds};
    isArriveTime = true;
}

void StoreKitMgr::GoComment() {
    hasShowComment = true;
    save::Shared().Values().Save(savekeys::kHasShowComment, true);
    (void)storelink::OpenStorePage();
}

void StoreKitMgr::OnDestroy() {
    // The first play time is stored once. A manager whose Init never read it holds
    // no date; the key then waits for a run that did.
    save::SaveFile& values = save::Shared().Values();
    if (values.Exists(savekeys::kLastPlayTimeStoreKit) || lastPlayTimeStoreKit == save::DateTime{}) return;
    values.Save(savekeys::kLastPlayTimeStoreKit, lastPlayTimeStoreKit);
}
