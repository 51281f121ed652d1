// The reward pop-up: one to three rewards side by side, granted when the player
// leaves the pop-up, and the queue of rewards waiting to be shown.
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/data/RewardInfo.h"
#include "game/data/RewardItem.h"
#include "game/frame/AudioName.h"
#include "game/frame/Singleton.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

// The panel's canvas scaler match for a screen: 1 when width ÷ height, rounded to
// two decimals, is above 1.78 (wider than 16:9), else 0.
[[nodiscard]] float RewardPanelMatch(int screenWidth, int screenHeight);

class RewardManager : public MonoSingleton<RewardManager> {
public:
    using Action = std::function<void()>;

    // One request: the rewards of one pop-up and the caller's action for it.
    struct RewardRequest {
        RewardRequest(std::vector<RewardInfo> rewards, Action callBack, bool single)
            : rewards(std::move(rewards)), callBack(std::move(callBack)), single(single) {}

        std::vector<RewardInfo> rewards;
        Action callBack;
        bool single = false;    ///< one reward in one slot, reported to analytics
        bool reported = false;  ///< its analytics event has gone out
    };

    // Once during start-up: both queues empty.
    void Init();

    // One reward in one slot. While a pop-up is on screen (or closing) the request
    // waits in the queue with its own action.
    void ShowReward(RewardType rewardType, RewardGood rewardGood, int count, Action callBack);
    // One to three rewards side by side; no analytics event.
    void ShowReward(std::vector<RewardInfo> rewardInfos, Action callBack);
    // The next queued reward, if any.
    void ShowReward();

    // Queue without showing.
    void PushRewards(std::vector<RewardInfo> rewardInfos);
    void PushRewards(RewardType rewardType, RewardGood good, int Count);
    // Groups before singles; within each, the one queued last comes first.
    void PopRewards();

    // Opens the panel: full size, opaque, taking input, on the back stack.
    void Show();
    // The continue step, also run by the back key: closes the panel, runs the caller's
    // action, shows the next queued reward, then grants every slot in slot order.
    void Hide();
    // The quit step, before the collections save: the pop-up on screen and every
    // queued request are completed as continue completes them (the caller's action,
    // then the grants), without showing anything. Each is granted once.
    void CompleteAll();
    void Share();
    // Grants one good.
    void OnGetClick(RewardGood good, int count);

    // The panel, built when there is none (first use, or its scene is gone); null
    // when the template cannot be built. Never built while the engine has no scene.
    core::GameObject* rewardObj();

    [[nodiscard]] bool IsShowing() const;
    // What waits, top of each stack last.
    [[nodiscard]] const std::vector<RewardRequest>& queuedSingles() const { return rewardInfos; }
    [[nodiscard]] const std::vector<RewardRequest>& queuedGroups() const { return rewardInfosArr; }

    core::Ref<ui::CanvasGroup> rewardGroup;  ///< on the panel root
    core::Ref<ui::Text> rewardTypeTxt;       ///< "bk/rewardTxt"
    core::Ref<ui::Button> shareBt;           ///< "bk/Share"
    core::Ref<ui::Button> continueBt;        ///< "bk", which covers the panel
    core::Ref<core::GameObject> bar;         ///< its children are the slots
    std::array<core::Ref<RewardItem>, 3> rewardItems;
    Action callBack;                            ///< of the pop-up on screen
    core::Vector2 fitScal{250, 250};            ///< the box the main picture is fitted into
    RewardGood _rewardGood = RewardGood::coin;  ///< of the slot filled last
    int _lastCount = 0;

    // Local positions of the slots inside "bar".
    std::vector<core::Vector3> itemPoss1{{0, -45, 0}};
    std::vector<core::Vector3> itemPoss2{{-250, -47, 0}, {250, -47, 0}};
    std::vector<core::Vector3> itemPoss3{{-400, -47, 0}, {0, -47, 0}, {400, -47, 0}};
    std::vector<core::Vector3> itempPos = itemPoss1;  ///< the set in use for a group

private:
    enum class State {
        Closed,
        Open,     ///< a request is on screen
        Closing,  ///< inside the continue step: new requests wait
    };

    void Present(RewardRequest request);
    void Queue(RewardRequest request);
    // Without a panel nothing can be shown: the caller's action, then the grants.
    void GrantAtOnce(RewardRequest request);
    void RunGuarded(const char* what, const Action& action);
    // The caller's action, then the grants, while new requests wait in the queue.
    void Complete(RewardRequest& request);
    void Report(RewardRequest& request);
    bool BuildPanel();
    [[nodiscard]] bool PanelAlive() const;
    void show(int slot, RewardType rewardType, RewardGood rewardGood, int count);
    void PlaySound(AudioName sound);

    core::Ref<core::GameObject> _rewardObj;
    std::vector<RewardRequest> rewardInfos;     ///< queued single rewards; the top is the back
    std::vector<RewardRequest> rewardInfosArr;  ///< queued groups; the top is the back
    std::optional<RewardRequest> current_;      ///< the request on screen
    State state_ = State::Closed;
};
