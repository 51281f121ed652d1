// FreeUpPanel: the one-use offer of a boost for the next match, watched for by video, before a replay.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// Made from the template "FreeUpPanel" for one offer and destroyed when it closes. Every way of
// closing (no thanks, a watched video, a failed one) runs the callback once; after that the
// offer refuses everything, so a late video report or a second tap cannot replay twice.
class FreeUpPanel : public core::Behaviour {
public:
    using Action = std::function<void()>;

    static constexpr const char* kResource = "FreeUpPanel";
    static constexpr int kPlacement = 13;                       ///< the rewarded-video placement
    static constexpr core::Vector2 kTankPictureSize{325, 230};  ///< the tank's picture is fitted into this
    static constexpr int kHealth = 1, kAttack = 2;              ///< the boosts, as `GameCtrl::freeUp` reads them

    // The open offer; empty while none shows.
    static inline core::Ref<FreeUpPanel> current;

    // The rule of the replay: offered when `percent` × 100 exceeds the roll (a whole number 0 to 99).
    [[nodiscard]] static bool Offered(float percent, int roll);
    // The replay's way through the offer: rolls (logged as "random:" and the roll) against
    // `AdMgr::freeUpPercent`; when offered, opens the offer with `replay` as its callback and
    // returns it, otherwise runs `replay` at once. While an offer shows, another call does
    // nothing at all (no second offer, no replay) and returns the open one.
    static FreeUpPanel* OfferBeforeReplay(Action replay);
    // A new offer from the template; null (reported) when the template does not give one.
    static FreeUpPanel* Create();

    // Fills and wires the offer; `callBack` runs exactly once, when it closes. A second Init is
    // refused (and reported) and leaves the first callback in place.
    void Init(Action callBack);
    void WatchAd();  ///< asks for the video; with none loaded the tip shows and the offer stays
    void OnWathAdSuccess();
    void OnWathAdFailed();
    void NoThanks();

    [[nodiscard]] bool closed() const { return closed_; }
    [[nodiscard]] int boost() const { return freeUp; }

    // Draws the boost: 1 or 2 with equal chance. A test may fix it.
    using RandomSource = std::function<int(int minInclusive, int maxExclusive)>;
    static void SetRandomSource(RandomSource source);

    void OnDestroy() override;

    // Found by name under the offer at Init.
    core::Ref<ui::Image> tankImg;  ///< "item/rewardImg", also a button
    core::Ref<ui::Text> tipTxt;    ///< "tipTxt"
    core::Ref<ui::Button> getBt, noThanksBt, tankBt;
    core::Ref<ui::Image> fx_jiantou, fx_jiantouChild;  ///< the rising arrows, "item/fx_jiantou" and its child

    // The arrow tints of the two boosts.
    static constexpr core::Color kAttackTint{1.0f, 0.42f, 0.25f, 1.0f};
    static constexpr core::Color kAttackTintChild{1.0f, 0.78f, 0.3f, 1.0f};
    static constexpr core::Color kHealthTint{0.3f, 0.9f, 0.4f, 1.0f};
    static constexpr core::Color kHealthTintChild{0.7f, 1.0f, 0.55f, 1.0f};

private:
    [[nodiscard]] static int Draw(int minInclusive, int maxExclusive);
    // Runs the callback once and takes the offer away; false when it had closed already.
    bool Close();

    Action callBack;
    int freeUp = 0;
    bool inited_ = false;
    bool closed_ = false;
    std::uint64_t getListener_ = 0, noListener_ = 0, tankListener_ = 0;
};

void RegisterFreeUpPanelType();
