// The tank card row of tower defence and its cards.
#include "game/modes/idletd/TankPiecePanel.h"

#include <algorithm>
#include <cstdio>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankUpgradeManager.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/TTUIPage.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/TankUpgradePage.h"
#include "game/modes/idletd/TankPiece.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/rx/Owner.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Builds and runs a row of tank cards, one per model, and the drag that takes a tank from its card
// to a box. The panel's OnStart makes the cards in SortCards order, then starts a one-second loop
// and one of two opening routines, both of which end in FollowCoins. After that, game events and
// coin changes reach the cards through ItemOf. A card turns pointer events into a ghost and raises
// onDragOnSpawnBox; it is marked as placed when onCreatePieceSuccess arrives. Trial state is held
// twice, as a start time in GlobalPersistanceData and as isTryPlay on the tank, and the two must
// be changed together.
core::Transform* FindDeep(core::Transform* root, std::string_view name) {
    if (!root) return nullptr;
    for (int i = 0; i < root->childCount(); ++i) {
        core::Transform* child = root->GetChild(i);
        if (child->gameObject()->name() == name) return child;
        // Depth first: a match deep inside an earlier child wins over a later direct child. The
        // root itself is not tested.
        if (core::Transform* found = FindDeep(child, name)) return found;
    }
    return nullptr;
}

// Takes a path from the root, where FindDeep searches by bare name. A missing object or component
// gives an empty Ref without a report, and the card's methods test for that before use.
template <typename T>
core::Ref<T> Part(core::Transform* root, const char* path) {
    core::Transform* t = root ? root->Find(path) : nullptr;
    return core::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}

void Show(const core::Ref<ui::Image>& image, bool on) {
    if (ui::Image* i = image.Get()) i->gameObject()->SetActive(on);
}
void Show(const core::Ref<ui::Text>& text, bool on) {
    if (ui::Text* t = text.Get()) t->gameObject()->SetActive(on);
}

GlobalPersistanceData::TankCommodity* Commodity(int tankId) {
    return GlobalPersistanceData::Instance().AllTanks.Find(tankId);
}

}  // namespace

// ---------------------------------------------------------------- rules

std::string TankPiecePanel::FormatRemainTime(int seconds) {
    // Minutes do not roll over into hours: 725 gives "12:05" and 3600 gives "60:00".
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

bool TankPiecePanel::ShowsRedPoint(int model, int tankId, int coins) {
    const TankUpgradeManager& upgrades = TankUpgradeManager::Instance();
    if (upgrades.dicTankUpgradeInfo.contains(model)) return false;
    const auto level = upgrades.dicTankLevel.find(model);
    // The level serves as the index of the row that prices the next upgrade, and a model without
    // an entry counts as level 0.
    const int index = level == upgrades.dicTankLevel.end() ? 0 : level->second;
    const std::vector<TankUpgradeConfig>& rows = MyInfoData::getTankUpgradeConfig(tankId);
    if (index < 0 || index >= static_cast<int>(rows.size())) return false;  // past the last row: nothing to pay
    const std::optional<int> price = configparse::ParseInt(rows[static_cast<std::size_t>(index)].consumeCoin);
    // The price has to be strictly below the coins: at a price of 500, 500 coins show no point and
    // 501 do. A price that does not parse shows none either.
    return price && *price < coins;
}

std::vector<TankPiecePanel::Card> TankPiecePanel::SortCards() {
    std::vector<int> models;  // in first-met order
    std::map<int, TankCommodity*> owned, notOwned;
    for (const auto& [id, tank] : GlobalPersistanceData::Instance().AllTanks) {
        const int m = id / 1000;
        // One tank stands for each model: the first owned one, or else the first one met. Once an
        // owned tank is found, the rest of that model is skipped. If 12001 is not owned and 12002
        // is, the erase below drops 12001 and the card of model 12 shows 12002.
        if (owned.contains(m)) continue;
        if (std::find(models.begin(), models.end(), m) == models.end()) models.push_back(m);
        if (tank->Owned.Value()) {
            owned[m] = tank.get();
            notOwned.erase(m);
        } else if (!notOwned.contains(m)) {
            notOwned[m] = tank.get();
        }
    }
    const auto& trials = GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic();
    auto onTrial = [&](const TankCommodity* tank) {
        const auto it = trials.find(tank->ID);
        // A trial still counts at exactly the limit, which matches TryPlayCountdown, where it ends
        // only above the limit.
        return it != trials.end() && GlobalPersistanceData::GetUseTime(it->second) <= kTryPlayTimeLimit;
    };
    std::vector<Card> cards;
    // Three passes over the same list give the row its order: owned, then on trial, then locked,
    // each group in first-met order. PlacementRoutine takes its tanks from the front of this
    // order.
    for (int m : models)
        if (owned.contains(m)) cards.push_back({m, owned[m], false});
    for (int m : models)
        if (notOwned.contains(m) && onTrial(notOwned[m])) cards.push_back({m, notOwned[m], true});
    for (int m : models)
        if (notOwned.contains(m) && !onTrial(notOwned[m])) cards.push_back({m, notOwned[m], false});
    return cards;
}

// ---------------------------------------------------------------- the panel

void TankPiecePanel::OnCreate() {
    core::Transform* root = transform();
    // First on its canvas: the "Panel" layer, where pop-ups such as the buy-tank panel open, draws over the row.
    if (core::Transform* canvas = root->parent(); canvas && canvas->Find("Panel")) root->SetAsFirstSibling();
    if (core::Transform* t = FindDeep(root, "itemContent")) itemContent = t->gameObject();
    if (core::Transform* t = FindDeep(itemContent.Get() ? itemContent->transform() : nullptr, "pieceItem"))
        pieceItem = t->gameObject();
    if (core::Transform* t = FindDeep(root, "arrowLeftBtn")) arrowLeftBtn = t->gameObject()->GetComponent<ui::Button>();
    if (core::Transform* t = FindDeep(root, "arrowRightBtn"))
        arrowRightBtn = t->gameObject()->GetComponent<ui::Button>();
    // The spacing and the template's width together make the distance of one arrow step in
    // ShowArrows.
    if (core::GameObject* row = itemContent.Get())
        if (auto* layout = row->GetComponent<ui::HorizontalLayoutGroup>()) spacing = layout->spacing;
    if (core::GameObject* card = pieceItem.Get())
        if (auto* rect = dynamic_cast<ui::RectTransform*>(card->transform())) itemWidth = rect->sizeDelta().x;
    contentOriX = 0.0f;
    maxShowCount = kMaxShowCount;
    curFirstItemIdx = 0;
    moveDuration = kMoveDuration;
    tryPlayTimeLimit = kTryPlayTimeLimit;
    // Each listener added here has its matching removal in OnDestroy; a new one needs both.
    GameEvent::onCreatePieceSuccess.AddListener(this, &TankPiecePanel::OnCreatePieceSuccess);
    GameEvent::onRecallTankPiece.AddListener(this, &TankPiecePanel::OnRecallTankPiece);
    GameEvent::eventTankUpgradeSuccess.AddListener(this, &TankPiecePanel::OnTankUpgradeSuccess);
    GameEvent::onTryPlayTank.AddListener(this, &TankPiecePanel::OnTryPlayTank);
    GameEvent::onBuyTankPiece.AddListener(this, &TankPiecePanel::OnBuyTankPiece);
    core::Ref<TankPiecePanel> self(this);
    if (ui::Button* left = arrowLeftBtn.Get())
        left->onClick.AddListener([self] {
            if (TankPiecePanel* me = self.Get()) me->OnArrowLeft();
        });
    if (ui::Button* right = arrowRightBtn.Get())
        right->onClick.AddListener([self] {
            if (TankPiecePanel* me = self.Get()) me->OnArrowRight();
        });
}

void TankPiecePanel::OnDestroy() {
    GameEvent::onCreatePieceSuccess.RemoveListener(this, &TankPiecePanel::OnCreatePieceSuccess);
    GameEvent::onRecallTankPiece.RemoveListener(this, &TankPiecePanel::OnRecallTankPiece);
    GameEvent::eventTankUpgradeSuccess.RemoveListener(this, &TankPiecePanel::OnTankUpgradeSuccess);
    GameEvent::onTryPlayTank.RemoveListener(this, &TankPiecePanel::OnTryPlayTank);
    GameEvent::onBuyTankPiece.RemoveListener(this, &TankPiecePanel::OnBuyTankPiece);
    // The coin subscription calls back through a plain `this`, and the slide may still be moving
    // the row, so both have to end with the panel.
    coinWatch_.Dispose();
    move_.Kill();
}

void TankPiecePanel::OnStart() {
    for (const Card& card : SortCards()) {
        if (card.data->Owned.Value())
            ownedTankDataDic[card.model] = card.data;
        else
            notOwnedTankDataDic[card.model] = card.data;
        // Maps the model to the tank its card stands for. Upgrade events name a model while the
        // cards are keyed by tank id, so this is the way from one to the other.
        tankIdDic[card.model] = card.data->ID;
        // Restores the flag from the stored trial. It is set before the card is made, because the
        // card's lock look reads it.
        if (card.onTrial) card.data->isTryPlay = true;
        MakeCard(card.data);
    }
    if (core::GameObject* row = itemContent.Get())
        if (auto* rect = dynamic_cast<ui::RectTransform*>(row->transform()))
            ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*rect);
    if (ui::Button* left = arrowLeftBtn.Get()) left->gameObject()->SetActive(false);
    // The first card is in front, so there is nothing to the left, and the right arrow is needed
    // only when the cards outnumber the places.
    if (ui::Button* right = arrowRightBtn.Get())
        right->gameObject()->SetActive(static_cast<int>(cardOrder.size()) > maxShowCount);
    StartRoutine(EverySecond());
    // The first play goes to the tutorial, which places no tower by itself; later plays get their
    // opening towers from PlacementRoutine.
    StartRoutine(GlobalPersistanceData::isFristPlayIdleTD() ? TutorialRoutine() : PlacementRoutine());
}

void TankPiecePanel::MakeCard(TankCommodity* data) {
    core::GameObject* templ = pieceItem.Get();
    core::GameObject* row = itemContent.Get();
    if (!templ || !row) return;
    core::GameObject* copy = core::Instantiate(*templ, row->transform());
    copy->SetName("pieceItem_" + std::to_string(data->ID));
    copy->transform()->SetLocalPosition(core::Vector3::Zero());
    copy->transform()->SetLocalScale(core::Vector3::One());
    copy->SetActive(true);
    // The template may already carry the component, and a second one on the same card would answer
    // the pointer as well.
    TankPieceItem* item = copy->GetComponent<TankPieceItem>();
    if (!item) item = copy->AddComponent<TankPieceItem>();
    // The card's OnCreate may already have run by now, so it must not read data; that is left to
    // its OnStart.
    item->data = data;
    tankPieceDic[data->ID] = core::Ref<TankPieceItem>(item);
    // Keeps the row's order, which the map of cards does not promise. Its size also sets how far
    // the arrows can go.
    cardOrder.push_back(data->ID);
}

// Null both for an id without a card and for a card that has since been destroyed, so callers test
// the result.
TankPieceItem* TankPiecePanel::ItemOf(int tankId) const {
    const auto it = tankPieceDic.find(tankId);
    return it == tankPieceDic.end() ? nullptr : it->second.Get();
}

core::Routine TankPiecePanel::EverySecond() {
    for (;;) {
        co_await core::WaitSeconds{1.0f};
        TankUpgradeManager::Instance().RefleshTankUpgrade();
        // The time left is worked out from the stored start, not counted in ticks, so a late tick
        // costs the trial nothing.
        TryPlayCountdown();
    }
}

core::Routine TankPiecePanel::PlacementRoutine() {
    co_await core::WaitSeconds{0.1f};
    // Boxes 2 and 3 get the first two owned tanks. With 11001 and 12001 owned, the events are
    // (11001, 2) and (12001, 3); then box is 4 and the loop ends. Tanks on trial are not placed.
    int box = 2;
    for (const int id : cardOrder) {
        if (box > 3) break;
        const TankCommodity* tank = Commodity(id);
        if (!tank || !tank->Owned.Value()) continue;
        GameEvent::onCreatePiece.Raise(id, box++);
    }
    FollowCoins();
}

core::Routine TankPiecePanel::TutorialRoutine() {
    co_await core::WaitSeconds{1.0f};
    if (!cardOrder.empty()) {
        TankPieceItem* first = ItemOf(cardOrder.front());
        const core::Vector3 card = first ? first->ScreenPoint() : core::Vector3::Zero();
        // A zero point stands for "no card to point at", and then the guide is not raised.
        if (!(card == core::Vector3::Zero())) {
            // Stays zero when box 2 or the camera is missing; the guide is raised all the same, so
            // its listeners can be handed a zero box point.
            core::Vector3 boxPoint = core::Vector3::Zero();
            for (GameEntity* box :
                 Contexts::sharedInstance().game().GetGroup(GameMatcher::TankSpawnPoint()).GetEntities<GameEntity>())
                if (box->hasID() && box->iD().ID == 2 && box->hasPosition())
                    if (const render::Camera* camera = render::Camera::main()) {
                        boxPoint = camera->WorldToScreenPoint(box->position().position);
                        // The depth is dropped so that this point is flat like the card's, whose z
                        // is 0 too.
                        boxPoint.z = 0.0f;
                    }
            GameEvent::showIdleTDGuilding1.Raise(card, boxPoint);
        }
    }
    FollowCoins();
}

void TankPiecePanel::FollowCoins() {
    // Ends the former subscription first, so a repeated call does not leave two of them refreshing
    // the points.
    coinWatch_.Dispose();
    coinWatch_ = GlobalPersistanceData::Instance().MyCoin.Subscribe(
        rx::Owner(static_cast<const core::Object*>(this)), [this](const int& coins) { RefreshRedPoints(coins); });
}

void TankPiecePanel::RefreshRedPoints(int coins) {
    for (const auto& [model, tankId] : tankIdDic)
        if (TankPieceItem* item = ItemOf(tankId)) item->ShowRedPoint(ShowsRedPoint(model, tankId, coins));
}

void TankPiecePanel::TryPlayCountdown() {
    auto& trials = GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic();
    if (trials.empty()) return;
    // Ids to remove are gathered here and taken out after the loop, since a removal inside it
    // would change the map being walked.
    removeLst.clear();
    for (const auto& [tankId, start] : trials) {
        TankCommodity* tank = Commodity(tankId);
        TankPieceItem* item = ItemOf(tankId);
        if (!item) core::Logger::Error(core::Str("没有找到item, tankId为：", tankId));
        // A tank bought since keeps no trial: its tower stays, only the entry goes.
        if (tank && tank->Owned.Value()) {
            // Cleared before Refresh, which reads it to choose between the trial look and the
            // plain one.
            tank->isTryPlay = false;
            if (item) item->Refresh();
            removeLst.push_back(tankId);
            continue;
        }
        const int used = GlobalPersistanceData::GetUseTime(start);
        if (used > tryPlayTimeLimit) {
            if (tank) tank->isTryPlay = false;
            if (item) item->Refresh();
            // Raised while the trial entry is still in the map; the entry goes after the loop.
            // Listeners should not take a missing entry as the sign that the trial is over.
            GameEvent::onTryPlayOver.Raise(tankId);
            removeLst.push_back(tankId);
        } else if (item) {
            // With a limit of 600 and 590 used, the card reads "00:10". At exactly the limit this
            // passes 0, which clears the text, and the trial itself ends at a later tick.
            item->ShowRemainTime(tryPlayTimeLimit - used);
        }
    }
    for (const int id : removeLst) GlobalPersistanceData::RemoveTryPlayRemainTime(id);
    removeLst.clear();
}

void TankPiecePanel::ShowArrows() {
    const int count = static_cast<int>(cardOrder.size());
    if (ui::Button* left = arrowLeftBtn.Get()) left->gameObject()->SetActive(curFirstItemIdx != 0);
    // The last step is reached when the places plus the first index equal the number of cards:
    // with 6 cards and 4 places the arrow goes at index 2.
    if (ui::Button* right = arrowRightBtn.Get())
        right->gameObject()->SetActive(maxShowCount + curFirstItemIdx != count);
    core::GameObject* row = itemContent.Get();
    if (!row) return;
    core::Transform* t = row->transform();
    float parentWidth = 0.0f;
    if (auto* parent = t->parent() ? dynamic_cast<ui::RectTransform*>(t->parent()) : nullptr)
        parentWidth = parent->rect().width;
    const core::Vector3 at = t->localPosition();
    // The target comes from the index and not from where the row is now, so quick clicks in
    // mid-slide still end on a whole card. With cards 100 wide, spacing 10, index 2 and a parent
    // 400 wide, x is 0 - 220 - 200 = -420.
    const float x = contentOriX - (itemWidth + spacing) * static_cast<float>(curFirstItemIdx) - parentWidth / 2.0f;
    // Two slides at once would both set the row's position, so the running one ends before the
    // next begins.
    move_.Kill();
    if (tween::TweenEngine::HasCurrent())
        move_ = tween::LocalMove(t, {x, at.y, at.z}, moveDuration);
    else
        t->SetLocalPosition({x, at.y, at.z});
}

void TankPiecePanel::OnArrowLeft() {
    if (curFirstItemIdx <= 0) return;
    --curFirstItemIdx;
    ShowArrows();
}

void TankPiecePanel::OnArrowRight() {
    // The equality test needs at least maxShowCount cards. OnStart sees to that by showing this
    // arrow only when there are more.
    if (maxShowCount + curFirstItemIdx == static_cast<int>(cardOrder.size())) return;
    ++curFirstItemIdx;
    ShowArrows();
}

void TankPiecePanel::OnCreatePieceSuccess(int tankId) {
    if (TankPieceItem* item = ItemOf(tankId)) item->SetPlaced(true);
    // Raised at each placement for as long as the first-play flag is set.
    if (GlobalPersistanceData::isFristPlayIdleTD()) GameEvent::showIdleTDGuilding2.Raise();
}

void TankPiecePanel::OnRecallTankPiece(int tankId) {
    if (TankPieceItem* item = ItemOf(tankId)) item->SetPlaced(false);
}

void TankPiecePanel::OnTankUpgradeSuccess(int model, TankUpgradeState state) {
    const auto it = tankIdDic.find(model);
    if (it == tankIdDic.end()) return;
    const int tankId = it->second;
    if (state == TankUpgradeState::Upgrading) {
        // A repeated Upgrading event for the same tank ends here. Any other state takes the entry
        // out again, and the red point then waits for the next RefreshRedPoints.
        if (upgradingTankDic.contains(tankId)) return;
        upgradingTankDic[tankId] = true;
        if (TankPieceItem* item = ItemOf(tankId)) item->ShowRedPoint(false);
    } else {
        upgradingTankDic.erase(tankId);
    }
}

void TankPiecePanel::OnTryPlayTank(int tankId) {
    // Refresh reads isTryPlay but does not set it, so the flag has to be true before the event is
    // raised.
    if (TankPieceItem* item = ItemOf(tankId)) item->Refresh();
}

void TankPiecePanel::OnBuyTankPiece(int tankId) {
    const int model = tankId / 1000;
    if (!tankIdDic.contains(model)) tankIdDic[model] = tankId;
    // A tank bought during its trial keeps no trial time.
    if (TankCommodity* tank = Commodity(tankId)) tank->isTryPlay = false;
    if (GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic().contains(tankId))
        GlobalPersistanceData::RemoveTryPlayRemainTime(tankId);
    // Both this and the Refresh below look at Owned, so the purchase must be entered on the tank
    // before the event is raised; otherwise the card keeps its locked look and shows no point.
    RefreshRedPoints(GlobalPersistanceData::GetCoinCount());
    if (TankPieceItem* item = ItemOf(tankId)) item->Refresh();
}

// ---------------------------------------------------------------- a card

bool TankPieceItem::IsLocked() const {
    // A card without data counts as locked. A trial unlocks a tank for dragging without making it
    // owned, so code that needs a real purchase, such as the red point and the upgrade page, tests
    // Owned instead.
    return !data || (!data->Owned.Value() && !data->isTryPlay);
}

void TankPieceItem::OnCreate() {
    core::Transform* root = transform();
    tankIconImg = Part<ui::Image>(root, "mask/iconImg");
    lockBlackBg = Part<ui::Image>(root, "mask/lockBlackBg");
    lockImg = Part<ui::Image>(root, "lockImg");
    blueBoxImg = Part<ui::Image>(root, "blueBoxImg");
    redBoxImg = Part<ui::Image>(root, "redBoxImg");
    lightBoxImg = Part<ui::Image>(root, "lightBoxImg");
    if (core::Transform* t = root->Find("redPoint")) redPoint = t->gameObject();
    remianTimeTxt = Part<ui::Text>(root, "remianTimeTxt");
    tryPlayTxt = Part<ui::Text>(root, "tryPlayTxt");
    isCreate = isSet = isDrage = false;
    lerpSpeed = 14.0f;
    dragThreshold = 10000.0f;
    if (core::GameObject* point = redPoint.Get()) point->SetActive(false);
}

void TankPieceItem::OnDestroy() {
    // The ghost is not part of the card, so it has to be destroyed separately if the card goes in
    // mid-drag.
    if (core::GameObject* ghost = dragTank.Get()) core::Destroy(ghost);
}

void TankPieceItem::ApplyLockLook() {
    const bool locked = IsLocked();
    // The dark cover has two causes, locked or already placed. Leaving out isSet here would
    // uncover a placed card at the next Refresh.
    Show(lockBlackBg, locked || isSet);
    Show(lockImg, locked);
    Show(redBoxImg, locked);
    Show(blueBoxImg, !locked);
    const bool trial = data && !data->Owned.Value() && data->isTryPlay;
    Show(remianTimeTxt, trial);
    Show(tryPlayTxt, trial);
}

void TankPieceItem::OnStart() {
    if (!data) return;
    if (ui::Image* icon = tankIconImg.Get()) icon->SetSprite("UI/Resources/TankICON/" + std::to_string(data->ID));
    ApplyLockLook();
    Show(lightBoxImg, false);
}

void TankPieceItem::Refresh() {
    ApplyLockLook();
    // Emptied until the next TryPlayCountdown writes the time, so no old time shows when a trial
    // begins or ends.
    if (ui::Text* t = remianTimeTxt.Get()) t->SetText("");
    if (ui::Text* t = tryPlayTxt.Get()) t->SetText(MainMenuUICtrl::getContentTxt("111"));
}

void TankPieceItem::ShowRemainTime(int seconds) {
    if (seconds <= 0) {
        Refresh();
        return;
    }
    if (ui::Text* t = remianTimeTxt.Get()) t->SetText(TankPiecePanel::FormatRemainTime(seconds));
}

void TankPieceItem::SetPlaced(bool placed) {
    // Besides the cover, this flag makes OnPointerDown ignore the card, so a tank cannot be
    // dragged out twice until it is recalled.
    isSet = placed;
    Show(lockBlackBg, placed || IsLocked());
}

void TankPieceItem::ShowRedPoint(bool show) {
    // Whatever the caller asks, a locked tank or one on trial gets no point.
    const bool shown = show && data && data->Owned.Value();
    if (core::GameObject* point = redPoint.Get()) point->SetActive(shown);
    if (!shown || !GlobalPersistanceData::isFristUpgradeInIdleTD()) return;
    const core::Vector3 at = ScreenPoint();
    // While the first-upgrade flag is set, each refresh that shows a point raises this again, for
    // every such card. OnPointerClick clears the flag in TD mode.
    if (!(at == core::Vector3::Zero())) GameEvent::showIdleTDGuilding3.Raise(at);
}

core::Vector3 TankPieceItem::ScreenPoint() const {
    const auto* rect = dynamic_cast<const ui::RectTransform*>(transform());
    if (!rect) return core::Vector3::Zero();
    const core::Vector2 c = rect->WorldRect().center();
    return {c.x, c.y, 0.0f};
}

void TankPieceItem::OnPointerDown(ui::PointerEventData& e) {
    // The order matters: a placed card does nothing, and a locked one opens the buy panel without
    // starting a drag. As isDrage stays false in both cases, OnDrag and OnPointerUp skip the rest
    // of the gesture.
    if (isSet || !data) return;
    if (IsLocked()) {
        GameEvent::showBuyTankPiecePanel.Raise(data->ID);
        return;
    }
    originMousePos = e.position;
    isDrage = true;
    const std::optional<TankPiece::Hit> hit = TankPiece::PointerRay(e.position);
    // The ghost starts from the field point behind the card, or from the origin when the ray hits
    // nothing.
    originPos = hit ? hit->point : core::Vector3::Zero();
    targetPos = originPos;
    Show(lightBoxImg, true);
    GameEvent::showTankPieceLight.Raise();
}

void TankPieceItem::OnDrag(ui::PointerEventData& e) {
    if (!isDrage) return;
    // Only vertical travel counts, so sliding along the row starts no ghost: 120 pixels sideways
    // and 50 up give 2500, below the limit of 10000, while 110 up gives 12100.
    const float dy = e.position.y - originMousePos.y;
    if (!dragTank.Get() && dy * dy > dragThreshold) {
        dragTank = TankPiece::CreateGhost(data->ID, originPos);
        // A template that fails to load leaves both the Ref and this flag empty, so the next drag
        // event tries again.
        isCreate = dragTank.Get() != nullptr;
    }
    if (!dragTank.Get()) return;
    // This sets only the target. The glide runs in OnUpdate, so the ghost goes on moving while the
    // pointer rests and sends no drag events.
    if (const std::optional<TankPiece::Hit> hit = TankPiece::PointerRay(e.position)) targetPos = hit->point;
}

void TankPieceItem::OnUpdate() {
    if (core::GameObject* ghost = dragTank.Get())
        TankPiece::MoveGhost(ghost, targetPos, lerpSpeed, core::Time::deltaTime());
}

void TankPieceItem::OnPointerUp(ui::PointerEventData& e) {
    if (!isDrage) return;  // a press the card ignored (placed or locked)
    if (core::GameObject* ghost = dragTank.Get()) {
        core::Destroy(ghost);
        // Emptied before the event is raised, so the drag no longer holds a ghost while listeners
        // run.
        dragTank = core::Ref<core::GameObject>();
        isCreate = false;
        if (core::GameObject* box = TankPiece::SpawnBoxUnder(e.position))
            GameEvent::onDragOnSpawnBox.Raise(data->ID, box);
    }
    Show(lightBoxImg, false);
    isDrage = false;
    GameEvent::hideTankPieceLight.Raise();
}

void TankPieceItem::OnPointerClick(ui::PointerEventData&) {
    // Opens the upgrade page for owned tanks alone; a tank on trial can be dragged but not
    // upgraded from here.
    if (!data || !data->Owned.Value() || dragTank.Get()) return;
    TTUIPage::ShowPage<TankUpgradePage>(data->ID);
    GameAnalysticCtrl::Instance().GA_Upgrade();
    if (GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD &&
        GlobalPersistanceData::isFristUpgradeInIdleTD())
        GlobalPersistanceData::isFristUpgradeInIdleTD(false);
    // Raised for each click that opens the page, whether a guide is showing or not, so listeners
    // have to cope with one that comes outside the tutorial.
    GameEvent::onGuildingComplete.Raise();
}

void RegisterTankPiecePanelTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TankPiecePanel>("TankPiecePanel");
    core::RegisterType<TankPieceItem>("TankPieceItem");
}
