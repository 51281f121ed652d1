// Scripted rewarded-video requests for headless runs, with a printed account.
#include "game/devtools/VideoRequestScript.h"

#include <memory>
#include <ostream>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardManager.h"
#include "game/frame/PanelMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Time.h"

namespace {

// The reward of the kind, reporting how it ended.
template <typename Base>
class Probe final : public Base {
public:
    using Base::Base;
    // The base grants its reward first; the outcome is noted afterwards for Watch to print.
    void Done() override {
        Base::Done();
        VideoRequestScript::lastOutcome = "success";
    }
    void Failed() override {
        Base::Failed();
        VideoRequestScript::lastOutcome = "failure";
    }
};

// A page that merely exists does not count as open: its canvas group must also accept input.
bool NoticeOpen() {
    NetWork* notice = PanelMgr::GetPage<NetWork>();
    if (!notice || !notice->canvasGroup || !notice->canvasGroup->interactable) return false;
    return true;
}

}  // namespace

void VideoRequestScript::RegisterFlag(core::FlagRegistry& registry, std::vector<core::FlagFrameFile>* slot) {
    registry.AddFrameFile("--video-request",
                          "ask for a rewarded video at frame FRAME as a video button would (KIND gem or buffer) "
                          "and print how it ended",
                          slot, "FRAME:KIND");
}

// The flag's FILE half carries the kind here. Returns the first unknown one, in the order given.
std::optional<std::string> VideoRequestScript::BadKind(const std::vector<core::FlagFrameFile>& flags) {
    for (const core::FlagFrameFile& f : flags)
        if (f.file != "gem" && f.file != "buffer") return f.file;
    return std::nullopt;
}

VideoRequestScript::VideoRequestScript(std::vector<Request> requests, std::ostream& out)
    : requests_(std::move(requests)), out_(out) {}

VideoRequestScript::~VideoRequestScript() {
    // Both handlers capture `this`, so they are removed here, provided the engine they were added
    // to is still the current one.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_) {
        engine_->RemovePhaseHandler(askHandler_);
        engine_->RemovePhaseHandler(watchHandler_);
    }
}

void VideoRequestScript::Attach(core::Engine& engine) {
    if (requests_.empty() || engine_) return;
    engine_ = &engine;
    // Asking happens in Update and watching at the end of the frame, so Watch already sees a
    // request on the frame it was made.
    askHandler_ = engine.AddPhaseHandler(core::Phase::Update, "video requests", [this] { Ask(engine_->frameCount()); });
    watchHandler_ = engine.AddPhaseHandler(core::Phase::EndOfFrame, "video request account",
                                           [this] { Watch(engine_->frameCount()); });
}

// All requests share one set of account fields, so a new request takes the place of an earlier one
// still being watched.
void VideoRequestScript::Ask(std::int64_t frame) {
    for (const Request& r : requests_) {
        if (r.frame != frame) continue;
        // Cleared so that an earlier request's outcome is not reported for this one.
        lastOutcome.clear();
        // Taken before the request, so that Watch can print the difference: 50 before and 60 after
        // reads as 10.
        gemsBefore_ = GlobalPersistanceData::Instance().MyGem.Value();
        // Everything but "gem" is treated as a buffer request, here and below, which relies on
        // kinds having been checked with BadKind.
        const int placement = r.kind == "gem" ? 4 : 5;
        (void)IAP_Ad::GetIsVideoADPlayable(placement);
        GameAnalysticCtrl::Instance().videoId = placement;
        out_ << "video-request: frame " << frame << ": " << r.kind << " video asked (placement " << placement << ")\n";
        if (r.kind == "gem")
            IAP_Ad::ShowAD(std::make_unique<Probe<IAP_Ad::AdCallbackGem>>(10, "Dam_Freevideowatch", nullptr));
        else
            IAP_Ad::ShowAD(std::make_unique<Probe<IAP_Ad::AdCallBackBuffer>>(RewardGood::coinBufferfive, nullptr));
        // A token other than 0 means the request is still under way after ShowAD returns.
        const bool pending = IAP_Ad::PendingToken() != 0;
        out_ << "video-request: " << (pending ? "pending, time scale " : "no video, request dropped, time scale ")
             << core::Time::timeScale() << ", music " << (audio::SoundManager::everythingMuted() ? "muted" : "on")
             << "\n";
        watching_ = true;
        // -1 marks a request that has not ended. One dropped at once gets its end here, so Watch
        // skips the "ended" line and goes straight to the later account.
        endedAt_ = pending ? -1 : frame;
    }
}

void VideoRequestScript::Watch(std::int64_t frame) {
    // Nothing is printed before the first request; after it the watching stays on.
    if (!watching_) return;
    const bool open = NoticeOpen();
    // Compared with the last known state, so the notice is reported when it changes and not on
    // every frame.
    if (open != noticeOpen_) {
        noticeOpen_ = open;
        out_ << "video-request: frame " << frame << ": notice " << (open ? "shown" : "closed") << "\n";
    }
    // The token going back to 0 is the sign of the end. If neither Done nor Failed set an outcome
    // by then, the request is reported as dropped.
    if (endedAt_ < 0 && IAP_Ad::PendingToken() == 0) {
        endedAt_ = frame;
        out_ << "video-request: frame " << frame << ": ended: " << (lastOutcome.empty() ? "dropped" : lastOutcome)
             << "; gems " << (GlobalPersistanceData::Instance().MyGem.Value() - gemsBefore_) << "; reward pop-up "
             << (RewardManager::Instance().IsShowing() ? "shown" : "not shown") << "\n";
    }
    // Music comes back half a second of game time after the report.
    if (endedAt_ >= 0 && frame == endedAt_ + 30) {
        out_ << "video-request: frame " << frame << ": after: time scale " << core::Time::timeScale() << ", music "
             << (audio::SoundManager::everythingMuted() ? "muted" : "on") << "\n";
    }
}
