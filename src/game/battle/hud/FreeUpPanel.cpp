// The free boost offer: the roll of the replay, filling the offer, the video and the one closing.
#include "game/battle/hud/FreeUpPanel.h"

#include <memory>
#include <string>

#include "game/battle/systems/GameCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/QvTools.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Rolls for a boost offer before a replay, shows it, and makes sure the replay follows however the
// offer ends. OfferBeforeReplay either runs the replay at once or hands it to a new panel through
// Init, which must come before any closing since Close refuses an offer that was not initialised.
// The buttons, the back key and the video reports all end in Close, where the callback is taken
// out and run. A watched video also stores the boost in GameCtrl before that. Random draws share
// one replaceable source, kept here as a function-local static.
FreeUpPanel::RandomSource& Source() {
    static FreeUpPanel::RandomSource source;
    return source;
}

template <typename T>
core::Ref<T> Child(core::Transform* root, std::string_view path) {
    core::Transform* found = root->Find(path);
    if (!found) {
        core::ErrorChannel::Report(core::Str("FreeUpPanel: no child \"", path, "\""));
        return {};
    }
    // Only a missing child is reported; a child without the wanted component gives an empty
    // reference, which the callers test before use.
    return core::Ref<T>(found->gameObject()->GetComponent<T>());
}

}  // namespace

void FreeUpPanel::SetRandomSource(RandomSource source) {
    // Passing an empty function goes back to the simulation's stream.
    Source() = std::move(source);
}

// The roll and the boost can change the next match, so they come from the simulation's stream.
int FreeUpPanel::Draw(int minInclusive, int maxExclusive) {
    if (Source()) return Source()(minInclusive, maxExclusive);
    return core::SimulationRandom().Range(minInclusive, maxExclusive);
}

bool FreeUpPanel::Offered(float percent, int roll) {
    // A percent of 0.25 gives 25, which beats the rolls 0 to 24, so 25 of 100. Zero never offers,
    // and 1 always does because 100 exceeds 99.
    return percent * 100.0f > static_cast<float>(roll);
}

FreeUpPanel* FreeUpPanel::OfferBeforeReplay(Action replay) {
    // Returns before the roll, so a repeated call draws nothing from the random stream.
    if (FreeUpPanel* open = current.Get(); open && !open->closed()) return open;
    const int roll = Draw(0, 100);
    core::Logger::Info(core::Str("random:", roll));
    if (Offered(AdMgr::freeUpPercent, roll)) {
        if (FreeUpPanel* offer = Create()) {
            // The replay is moved only once a panel exists; if Create fails it is still intact for
            // the direct call below.
            offer->Init(std::move(replay));
            return offer;
        }
    }
    if (replay) replay();  // no offer (or its template failed): the replay goes ahead
    return nullptr;
}

FreeUpPanel* FreeUpPanel::Create() {
    auto asset = core::Resources::Load<core::TemplateAsset>(kResource);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("FreeUpPanel: no template \"", kResource, "\""));
        return nullptr;
    }
    core::GameObject* made = core::Instantiate(*asset);
    FreeUpPanel* offer = made ? made->GetComponent<FreeUpPanel>() : nullptr;
    if (!offer) {
        core::ErrorChannel::Report(core::Str("FreeUpPanel: the template \"", kResource, "\" holds no FreeUpPanel"));
        // Without the component nothing could close the instance, so it is not left in the scene.
        if (made) core::Destroy(made);
    }
    return offer;
}

void FreeUpPanel::Init(Action callBack_) {
    if (inited_) {
        core::ErrorChannel::Report("FreeUpPanel: Init again on an open offer; the first callback stays");
        return;
    }
    inited_ = true;
    // From here OfferBeforeReplay sees this panel as the open offer.
    current = this;
    callBack = std::move(callBack_);

    core::Transform* root = transform();
    tankImg = Child<ui::Image>(root, "item/rewardImg");
    // The picture and this button are two components of the same child.
    tankBt = Child<ui::Button>(root, "item/rewardImg");
    tipTxt = Child<ui::Text>(root, "tipTxt");
    getBt = Child<ui::Button>(root, "getBt");
    noThanksBt = Child<ui::Button>(root, "noThanksBt");
    fx_jiantou = Child<ui::Image>(root, "item/fx_jiantou");
    // The second arrow has no path of its own; it is the first child, and the count is checked
    // before it is fetched.
    if (core::Transform* fx = root->Find("item/fx_jiantou"); fx && fx->childCount() > 0)
        fx_jiantouChild = core::Ref<ui::Image>(fx->GetChild(0)->gameObject()->GetComponent<ui::Image>());

    if (ui::Image* picture = tankImg.Get()) {
        // The picture is named by the tank's ID, so ID 3 asks for "UI/Resources/TankICON/3".
        picture->SetSprite("UI/Resources/TankICON/" + std::to_string(GlobalPersistanceData::MyCurrentTankID.Value()));
        QvTools::Instance().SetTextureFit(picture, kTankPictureSize);
    }
    if (ui::Button* b = noThanksBt.Get()) noListener_ = b->onClick.AddListener([this] { NoThanks(); });
    if (ui::Button* b = getBt.Get()) getListener_ = b->onClick.AddListener([this] { WatchAd(); });
    if (ui::Button* b = tankBt.Get()) tankListener_ = b->onClick.AddListener([this] { WatchAd(); });

    // The upper bound is exclusive, so this gives 1 (kHealth) or 2 (kAttack), and the text and
    // tints below follow it.
    freeUp = Draw(1, 3);
    const bool attack = freeUp == kAttack;
    if (ui::Text* tip = tipTxt.Get()) tip->SetText(MainMenuUICtrl::getContentTxt(attack ? "313" : "314"));
    if (ui::Image* fx = fx_jiantou.Get()) fx->color = attack ? kAttackTint : kHealthTint;
    if (ui::Image* fx = fx_jiantouChild.Get()) fx->color = attack ? kAttackTintChild : kHealthTintChild;

    // The back key over the offer declines it, so the replay still follows.
    AndroidBack* back = AndroidBack::instance.Get();
    // The stacked action holds a reference rather than `this`, so it does nothing once the panel
    // is gone.
    if (ui::CanvasGroup* group = GetComponent<ui::CanvasGroup>(); back && group)
        back->PushBackStack(group, [self = core::Ref<FreeUpPanel>(this)] {
            if (FreeUpPanel* offer = self.Get()) offer->NoThanks();
        });
}

void FreeUpPanel::WatchAd() {
    if (closed_) return;
    // The offer stays open here, so the player can try again or decline.
    if (!IAP_Ad::GetIsVideoADPlayable(kPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kPlacement;
    core::Ref<FreeUpPanel> self(this);
    // A report that arrives after the offer closed (or went with its scene) finds it gone.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallBackCommon>(
        [self] {
            if (FreeUpPanel* offer = self.Get()) offer->OnWathAdSuccess();
        },
        [self] {
            if (FreeUpPanel* offer = self.Get()) offer->OnWathAdFailed();
        }));
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "免费升级"}});
}

void FreeUpPanel::OnWathAdSuccess() {
    // Keeps a late report from writing a boost after the offer was declined.
    if (closed_) return;
    GameCtrl::freeUp = freeUp;  // before the replay, so its tank set-up takes the boost
    Close();
    GameAnalysticCtrl::Instance().GA_UpFreeDetailAdVedioWatch(freeUp == kAttack ? "attack" : "hp");
}

void FreeUpPanel::OnWathAdFailed() {
    // A failed video still leads to the replay, but GameCtrl::freeUp is left as it was.
    Close();
}

void FreeUpPanel::NoThanks() {
    Close();
}

bool FreeUpPanel::Close() {
    if (closed_ || !inited_) return false;
    // Set before anything else runs, so a call that comes back in through the callback returns
    // false. Clearing `current` next lets the replay open a fresh offer.
    closed_ = true;
    if (current == this) current.Reset();
    for (ui::Button* b : {getBt.Get(), noThanksBt.Get(), tankBt.Get()})
        if (b) b->SetInteractable(false);
    core::Destroy(gameObject());
    // Taken out first: the replay may itself open screens or raise events that reach us.
    Action run = std::move(callBack);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    callBack = nullptr;
    if (run) run();
    return true;
}

// Only unhooks the buttons. A panel destroyed without Close, for instance along with its scene,
// does not run its callback.
void FreeUpPanel::OnDestroy() {
    if (ui::Button* b = noThanksBt.Get()) b->onClick.RemoveListener(noListener_);
    if (ui::Button* b = getBt.Get()) b->onClick.RemoveListener(getListener_);
    if (ui::Button* b = tankBt.Get()) b->onClick.RemoveListener(tankListener_);
    if (current == this) current.Reset();
}

void RegisterFreeUpPanelType() {
    static bool done = false;
    if (done) return;
    done = true;
    // No fields are registered, since Init finds the children by path.
    core::RegisterType<FreeUpPanel>("FreeUpPanel");
}
