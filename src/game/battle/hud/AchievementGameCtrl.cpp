// The in-match achievement pop-up: which tier to announce, marking it, filling and sliding.
#include "game/battle/hud/AchievementGameCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {

// Turns an achievement name into a pop-up at most once per saved tier. Announce and the hook on
// GlobalPersistanceData both end in ShowTip on the current instance, which checks and marks the
// tier, lets Fill set icon, title and stars, then starts Play for the slides. OnCreate must have
// filled TextDic first: ShowTip refuses a name that is not in it, and Fill relies on that check
// when it reads the text id without testing the iterator.
std::string_view LastSegment(std::string_view path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

}  // namespace

bool AchievementGameCtrl::Announce(std::string_view name) {
    AchievementGameCtrl* popup = instance.Get();
    return popup && popup->ShowTip(name);
}

void AchievementGameCtrl::OnCreate() {
    instance = this;
    TextDic = {{"一共发射炮弹", 91}, {"使用不同的皮肤游戏", 92}, {"击杀坦克总数", 93}, {"单局杀人数", 94},
               {"游戏局数", 95},     {"积累金币", 96},           {"连续登录", 97}};
    // The profile's coin adder announces through the pop-up while a battle scene holds one.
    GlobalPersistanceData::showAchievementTip = [](std::string_view name) { Announce(name); };
}

void AchievementGameCtrl::OnStart() {
    if (ui::RectTransform* r = rect.Get()) pos_y = r->anchoredPosition().y;
}

void AchievementGameCtrl::OnDestroy() {
    // A newer pop-up may already have taken over instance; the hook then serves that one and must
    // stay.
    if (instance.Get() != this) return;
    instance.Reset();
    GlobalPersistanceData::showAchievementTip = nullptr;
}

bool AchievementGameCtrl::ShowTip(std::string_view name) {
    if (name.empty() || !TextDic.contains(name)) return false;
    const std::optional<MyAchievementData::Achievement> which = MyAchievementData::ByTipName(name);
    if (!which) return false;
    const int level = MyAchievementData::GetLevel(*which);
    const std::vector<bool>& announced = MyAchievementData::Instance().tips[*which];
    // Levels count from 1 and tips from 0, so level 2 reads tips[1]. Only the current tier is
    // tested: a counter that jumps from level 1 to 3 announces tier 3 alone.
    if (level < 1 || static_cast<int>(announced.size()) < level || announced[level - 1]) return false;
    MyAchievementData::SetTip(*which, level - 1, true);
    Fill(name, level - 1, static_cast<int>(MyAchievementData::Targets(*which).size()));
    // A Play still waiting from an earlier tip would slide the new one out before its time.
    if (playing_.Running()) StopRoutine(playing_);
    playing_ = StartRoutine(Play());
    return true;
}

void AchievementGameCtrl::Fill(std::string_view name, int tier, int stars) {
    shownName_ = std::string(name);
    if (ui::Image* icon = AchieveImage.Get()) {
        std::string found;
        for (const std::string& path : iconSprits)
            if (LastSegment(path) == name) {
                found = path;
                break;
            }
        if (found.empty()) core::Logger::Error(core::Str("找不到", name));
        icon->SetSprite(found);
    }
    if (ui::Text* title = AchieveText.Get())
        title->SetText(MainMenuUICtrl::getContentTxt(std::to_string(TextDic.find(name)->second)));
    for (int k = 0; k < static_cast<int>(StartsImages.size()); ++k) {
        ui::Image* star = StartsImages[k].Get();
        if (!star) continue;
        // With tier 1 and three targets, stars 0 and 1 get StartHave, star 2 gets StartNull and
        // later ones are hidden.
        star->SetSprite(k <= tier ? StartHave : StartNull);
        star->gameObject()->SetActive(k < stars);
    }
}

core::Routine AchievementGameCtrl::Play() {
    ui::RectTransform* r = rect.Get();
    if (!r) co_return;
    tween::Kill(r);
    r->SetAnchoredPosition({0, 0});
    ui::TweenAnchorPosY(r, pos_y + r->sizeDelta().y, kSlideSeconds);
    // The wait runs alongside the 1.5 s slide, not after it, so the pop-up stands still for about
    // half of the 3 s.
    co_await core::WaitSeconds{kShownSeconds};
    // Fetched again because the rect may have been destroyed during the wait.
    if ((r = rect.Get())) ui::TweenAnchorPosY(r, pos_y, kSlideSeconds);
}

void RegisterAchievementGameCtrlType() {
    core::RegisterType<AchievementGameCtrl>("AchievementGameCtrl")
        .Field("iconSprits", &AchievementGameCtrl::iconSprits)
        .Field("StartsImages", &AchievementGameCtrl::StartsImages)
        .Field("StartNull", &AchievementGameCtrl::StartNull)
        .Field("StartHave", &AchievementGameCtrl::StartHave)
        .Field("rect", &AchievementGameCtrl::rect)
        .Field("AchieveImage", &AchievementGameCtrl::AchieveImage)
        .Field("AchieveText", &AchievementGameCtrl::AchieveText);
}
