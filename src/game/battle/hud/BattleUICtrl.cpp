// The wilderness brawl's panel: zone clock and warning, minimap, kill messages, survivors.
#include "game/battle/hud/BattleUICtrl.h"

#include "game/battle/hud/BattlePositionItemUICtrl.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/hud/TickClock.h"
#include "game/battle/systems/GameOverSystem.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/generated/GameComponentsLookup.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/core/Utf8.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// Drives the brawl panel from entity groups. OnCreate subscribes to the zone, the tanks and the
// rebuild event, and OnDestroy undoes it. Zone updates feed the clock, the warning banner and the
// two circles; tank updates feed the player's dot, the survivor count and the kill banner, and a
// death can end the match with a win. The banners share one pattern: a tween slides in, its
// completion starts a routine, and the routine slides out. rightToLeft links the clock to the
// warning, telling its routine when to leave.
void SetShown(ui::RectTransform* rect, bool on) {
    if (rect && rect->gameObject()->activeSelf() != on) rect->gameObject()->SetActive(on);
}

bool IsPlayer(const GameEntity& e) {
    return e.hasID() && e.iD().ID == MyInfoData::ID;
}

// A safe circle of `radius` around `centre` on the minimap.
void PlaceCircle(ui::RectTransform* circle, core::Vector3 centre, float radius) {
    if (!circle) return;
    // A rect's size is a diameter, hence the factor 2. Radius 200 gives about 247.5 map units and
    // radius 100 about 123.8. The factor repeats the arena span used by MapPoint, so changing
    // kMapSize alone would leave the circles out of scale with the dots.
    const float size = radius / 200 * 247.52475f;  // 2 × radius × 350 / 565.6
    circle->SetSizeDelta({size, size});
    circle->SetLocalPosition(
        BattlePositionItemUICtrl::MapPoint(centre, BattleUICtrl::kMiniMap, BattleUICtrl::kMiniMap));
}

}  // namespace

// ---------------------------------------------------------------- texts

std::string BattleUICtrl::ShortName(const std::string& name) {
    std::string shown;
    AppendShortName(shown, name);
    return shown;
}

// Appends without clearing, so callers that reuse a buffer clear it first.
void BattleUICtrl::AppendShortName(std::string& out, std::string_view name) {
    // Cut by characters, so a name in any script never loses half a character.
    if (core::utf8::Count(name) <= static_cast<std::size_t>(kNameCharacters)) {
        out += name;
        return;
    }
    std::size_t at = 0;
    // Sums byte lengths, character by character: a three-byte character moves the cut by three.
    // The count check above guarantees enough characters to decode.
    for (int i = 0; i < kNameCharacters; ++i) at += core::utf8::DecodeAt(name, at).length;
    out += name.substr(0, at);
    out += "...";
}

std::string BattleUICtrl::KillMessage(const std::string& dead, const std::string& killer) {
    std::string message;
    WriteKillMessage(message, dead, killer);
    return message;
}

// Uses scratch_ for each name in turn, so the first must be copied into out before the second is
// cut. The views passed in must not point into out or scratch_, as both are cleared before the
// names are read.
void BattleUICtrl::WriteKillMessage(std::string& out, std::string_view dead, std::string_view killer) {
    // Built in `out`'s own storage: a kill in the middle of the fight makes no new text.
    // The names are escaped as ui::EscapeRichText does, a '<' at a time.
    auto appendLiterally = [&out](std::string_view text) {
        for (char c : text) {
            if (c == '<')
                out += "<noparse><</noparse>";
            else
                out += c;
        }
    };
    out.clear();
    scratch_.clear();
    AppendShortName(scratch_, dead);
    // Escaping comes after the cut: it lengthens the text, and cutting afterwards could count or
    // split the inserted tags.
    appendLiterally(scratch_);
    out += ' ';
    out += MainMenuUICtrl::ContentText("115");
    out += ' ';
    scratch_.clear();
    AppendShortName(scratch_, killer);
    appendLiterally(scratch_);
}

// ---------------------------------------------------------------- life

void BattleUICtrl::OnCreate() {
    instance = this;
    Reset();
    tankPositonDic.clear();
    // The mode decides only whether the panel is visible; the subscriptions below are made in
    // every mode.
    if (GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::MidLevel) {
        ui::SetShown(canvasGroup.Get(), true);
        if (ui::Text* label = remainderName.Get()) label->SetText(MainMenuUICtrl::getContentTxt("113"));
    } else {
        ui::SetShown(canvasGroup.Get(), false);
    }
    // Parks the banner at kHiddenX and keeps the height set in the template.
    if (ui::RectTransform* banner = timeTrans.Get()) banner->SetLocalPosition({kHiddenX, banner->localPosition().y, 0});
    if (ui::RectTransform* banner = killmsgTrans.Get())
        banner->SetLocalPosition({kHiddenX, banner->localPosition().y, 0});

    GameContext& game = Contexts::sharedInstance().game();
    // Lets OnDestroy find out whether the context, and the groups it owns, still exists.
    contextLife_ = game.LifeToken();
    using On = ecs::GroupListeners::On;
    ecs::Group& battleGroup = game.GetGroup(GameMatcher::AllOf({GameMatcher::Battle(), GameMatcher::BattleCallTime()}));
    ecs::Group& battleHoldOnTime =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Battle(), GameMatcher::BattleComfigure()}));
    battleCtrlGroup = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Battle(), GameMatcher::BattleValue()}));
    playerGroup = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID(), GameMatcher::NoHealth()}));
    listeners_.Listen(game, battleGroup, On::Updated,
                      [this](ecs::Entity* e) { BattleTimeUpdate(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, battleHoldOnTime, On::Updated,
                      [this](ecs::Entity* e) { battleHoldOnTimeUpdate(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, *playerGroup, On::Added, [this](ecs::Entity* e) { addtanks(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, *playerGroup, On::Updated,
                      [this](ecs::Entity* e) { tankDie(static_cast<GameEntity*>(e)); });
    // Subscribed directly because the handler needs the component index: the group also reports
    // changes to the zone's other components, and those must not redraw the circles.
    areaListener_ = battleCtrlGroup->OnEntityUpdated().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int index, ecs::IComponent*, ecs::IComponent*) {
            if (index == GameComponentsLookup::BattleValue) battleSafeAreaUpdate(static_cast<GameEntity*>(e));
        });
    GameEvent::evtGameRebuildTank.AddListener(this, &BattleUICtrl::resetProp);
    listening_ = true;
}

void BattleUICtrl::OnDestroy() {
    listeners_.Clear();
    // The raw group pointer may dangle once the context is gone, so the token is tested before the
    // pointer is used.
    if (!contextLife_.expired() && battleCtrlGroup) battleCtrlGroup->OnEntityUpdated().Unsubscribe(areaListener_);
    battleCtrlGroup = playerGroup = nullptr;
    if (listening_) GameEvent::evtGameRebuildTank.RemoveListener(this, &BattleUICtrl::resetProp);
    listening_ = false;
    // Clears the shared reference only if it still names this panel, not one created since.
    if (instance.Get() == this) instance.Reset();
}

void BattleUICtrl::Reset() {
    SetShown(safeAreaTrans.Get(), false);
    SetShown(nextSafeAreaTrans.Get(), false);
}

void BattleUICtrl::resetProp(bool rebuilt) {
    // Only a false argument starts the counting afresh.
    if (rebuilt) return;
    for (auto& [id, dot] : tankPositonDic)
        if (BattlePositionItemUICtrl* item = dot.Get()) core::Destroy(item->gameObject());
    tankPositonDic.clear();
    // addtanks counts up from here, so a leftover number would inflate the survivors of the next
    // round.
    remainder = 0;
}

// ---------------------------------------------------------------- the zone

void BattleUICtrl::battleHoldOnTimeUpdate(GameEntity* zone) {
    if (!zone->hasBattleComfigure()) return;
    // The cast drops the fraction, so updates within one second give the same digits and stop at
    // the comparison below.
    const tickclock::Value v = tickclock::Split(static_cast<int>(zone->battleComfigure().holdOnTime));
    Minute = v.minute;
    Second = v.second;
    if (Minute == _minute && Second == _second) return;
    _minute = Minute;
    _second = Second;
    // Releases WaitToHideWarning. It stands after the early return, so it is tested only when the
    // displayed time changes.
    if (v.rest < 30 && Minute == 0) rightToLeft = true;
    min = tickclock::TwoDigits(Minute);
    sec = tickclock::TwoDigits(Second);
    if (ui::Text* clock = timeT.Get()) clock->SetText(min + ":" + sec);
}

void BattleUICtrl::BattleTimeUpdate(GameEntity* zone) {
    if (!zone->hasBattleCallTime() || !zone->battleCallTime().value) return;
    if (ui::Text* warning = timeMsgT.Get()) warning->SetText(MainMenuUICtrl::getContentTxt("114"));
    // Must be cleared before the slide: a true left from the last countdown would end the new wait
    // at once.
    rightToLeft = false;
    ui::RectTransform* banner = timeTrans.Get();
    if (!banner) return;
    // Stops a slide still under way, so that two tweens do not pull the banner in different
    // directions.
    tween::Kill(banner);
    // The wait begins only when the banner is fully in, so a short countdown cannot send it out
    // halfway.
    tween::LocalMoveX(banner, 0, leftMoveTime).OnComplete([this] {
        // A repeated warning replaces the pending wait, leaving one routine to slide the banner
        // out.
        if (warningWait_.Running()) StopRoutine(warningWait_);
        warningWait_ = StartRoutine(WaitToHideWarning());
    });
}

core::Routine BattleUICtrl::WaitToHideWarning() {
    co_await core::WaitUntil{[this] { return rightToLeft; }};
    if (ui::RectTransform* banner = timeTrans.Get()) tween::LocalMoveX(banner, kHiddenX, leftMoveTime);
}

void BattleUICtrl::battleSafeAreaUpdate(GameEntity* zone) {
    if (!zone->hasBattleValue()) return;
    SetShown(safeAreaTrans.Get(), true);
    SetShown(nextSafeAreaTrans.Get(), true);
    const BattleValueComponent& area = zone->battleValue();
    // The will pair describes the coming circle, point and length the present one; both arrive in
    // the same component and are drawn together.
    PlaceCircle(nextSafeAreaTrans.Get(), area.willPoint, area.willLength);
    PlaceCircle(safeAreaTrans.Get(), area.point, area.length);
}

// ---------------------------------------------------------------- tanks

void BattleUICtrl::ShowSurvivors(int count) {
    if (ui::Text* content = remainderContent.Get()) content->SetText(std::to_string(count));
}

void BattleUICtrl::addtanks(GameEntity* tank) {
    // A tank that joins already fallen is not counted as a survivor.
    if (!tank->hasID() || (tank->hasNoHealth() && tank->noHealth().noHealth)) return;
    const int id = tank->iD().ID;
    if (tankPositonDic.contains(id)) return;
    ++remainder;
    ShowSurvivors(remainder);
    // Other tanks are counted but get no dot; from here on only the player's tank is handled.
    if (!IsPlayer(*tank)) return;
    core::GameObject* parent = rightMineTrans.Get();
    std::shared_ptr<core::TemplateAsset> asset = core::Resources::Load<core::TemplateAsset>(mineGo);
    if (!parent || !asset) {
        core::ErrorChannel::Report(core::Str("BattleUICtrl: no dot \"", mineGo, "\" or no place for it"));
        return;
    }
    core::GameObject* made = core::Instantiate(*asset, parent->transform());
    auto* dot = made->GetComponent<BattlePositionItemUICtrl>();
    if (!dot) return;
    // Has to precede the placement below, which reads the width and height that init stores.
    dot->init(id, rightBgPositionTrans.Get());
    // The dot itself reacts only to later updates, so a tank standing still would otherwise keep
    // the template's position.
    if (tank->hasPosition())
        made->transform()->SetLocalPosition(
            BattlePositionItemUICtrl::MapPoint(tank->position().position, dot->width, dot->height));
    tankPositonDic[id] = dot;
}

void BattleUICtrl::tankDie(GameEntity* tank) {
    // Every text here is refilled in place: a death in the fight builds no new strings.
    const std::string_view killer = tank->hasHurtByWho() ? std::string_view(tank->hurtByWho().name) : "";
    const std::string_view dead = tank->hasName() ? std::string_view(tank->name().name) : "";
    // Set before a game-over screen can be opened, so the name of the last attacker is already
    // there.
    if (IsPlayer(*tank)) GameOverUIController::hurtMenName = killer;
    dieName.clear();
    AppendShortName(dieName, dead);
    killName.clear();
    AppendShortName(killName, killer);
    WriteKillMessage(killString, dead, killer);
    if (ui::Text* line = killMsgT.Get()) line->text = killString;  // copied into the label's own buffer
    SlideKillMessage();

    // Recounts from the flags instead of lowering remainder, so several updates for one fallen
    // tank cannot reduce the number twice.
    int alive = 0;
    for (GameEntity* e : playerGroup->GetEntities<GameEntity>())
        if (!e->noHealth().noHealth) ++alive;
    ShowSurvivors(alive);

    // Only where fallen tanks stay down: elsewhere a moment with every computer tank down
    // between respawns is no victory.
    if (GlobalPersistanceData::CurrentGameMode != GlobalPersistanceData::GameMode::MidLevel) return;
    // A win needs getMyIndex to give exactly 1. If the last two tanks fall together the count is 0
    // and nothing is opened here.
    if (GlobalPersistanceData::isGuidance || getMyIndex() != 1) return;
    for (GameEntity* player : playerGroup->GetEntities<GameEntity>()) {
        if (!IsPlayer(*player)) continue;
        if (GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get()) hud->Hide();
        // A missing score or level component counts as 0, and the same two numbers go into the
        // coin calculation.
        const int kills = player->hasScore() ? player->score().score : 0;
        const int level = player->hasLevel() ? player->level().Level : 0;
        core::Logger::Info(core::Str("BattleUICtrl: the last tank alive; kills ", kills, ", level ", level));
        GameOverUIController::ShowGameOverUI(kills, level, 0, GameOverSystem::getCoin(kills, level),
                                             player->hasName() ? player->name().name : std::string{}, 1);
        return;
    }
}

void BattleUICtrl::SlideKillMessage() {
    ui::RectTransform* banner = killmsgTrans.Get();
    if (!banner) return;
    // The banner moves on from where it is, so a second kill during the display keeps it in view
    // with the new text.
    tween::Kill(banner);
    // The earlier wait would otherwise expire during the new message and take it away too soon.
    if (killWait_.Running()) StopRoutine(killWait_);
    tween::LocalMoveX(banner, 0, leftMoveTime).OnComplete([this] { killWait_ = StartRoutine(HideKillMessageLater()); });
}

core::Routine BattleUICtrl::HideKillMessageLater() {
    // Counted from the end of the slide-in, so a message is on the way or in view for leftStayTime
    // plus two times leftMoveTime.
    co_await core::WaitSeconds{leftStayTime};
    if (ui::RectTransform* banner = killmsgTrans.Get()) tween::LocalMoveX(banner, kHiddenX, leftMoveTime);
}

// Derives a place from the number of tanks alive; valid only between OnCreate and OnDestroy, while
// playerGroup is set.
int BattleUICtrl::getMyIndex() {
    int alive = 0;
    bool playerDead = false;
    for (GameEntity* e : playerGroup->GetEntities<GameEntity>()) {
        if (!e->noHealth().noHealth)
            ++alive;
        else if (IsPlayer(*e))
            playerDead = true;
    }
    index = alive;
    // With one tank left and the player fallen, the plain count would give the loser 1; it becomes
    // 2, so tankDie opens no victory. With the player as the only one alive it stays 1.
    if (alive == 1 && playerDead) index = 2;
    return index;
}

void RegisterBattleUICtrlType() {
    // Lists what the template sets; the dots, the survivor count and the cached clock digits are
    // built during the match and left out.
    core::RegisterType<BattleUICtrl>("BattleUICtrl")
        .Field("canvasGroup", &BattleUICtrl::canvasGroup)
        .Field("timeTrans", &BattleUICtrl::timeTrans)
        .Field("killmsgTrans", &BattleUICtrl::killmsgTrans)
        .Field("rightBgPositionTrans", &BattleUICtrl::rightBgPositionTrans)
        .Field("rightMineTrans", &BattleUICtrl::rightMineTrans)
        .Field("timeMsgT", &BattleUICtrl::timeMsgT)
        .Field("timeT", &BattleUICtrl::timeT)
        .Field("killMsgT", &BattleUICtrl::killMsgT)
        .Field("leftMoveTime", &BattleUICtrl::leftMoveTime)
        .Field("leftStayTime", &BattleUICtrl::leftStayTime)
        .Field("mineGo", &BattleUICtrl::mineGo)
        .Field("otherGo", &BattleUICtrl::otherGo)
        .Field("safeAreaTrans", &BattleUICtrl::safeAreaTrans)
        .Field("nextSafeAreaTrans", &BattleUICtrl::nextSafeAreaTrans)
        .Field("remainderName", &BattleUICtrl::remainderName)
        .Field("remainderContent", &BattleUICtrl::remainderContent);
}
