// The row of tank cards along the bottom of the tower-defence screen: one card per model, owned
// ones dragged onto the boxes, locked ones offered for gems or a timed trial, the trials'
// countdowns, the upgrade red points and the first two placements.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Tween.h"
#include "platform/ui/EventSystem.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class TankPieceItem;

class TankPiecePanel : public core::Behaviour {
public:
    using TankCommodity = GlobalPersistanceData::TankCommodity;

    static constexpr int kMaxShowCount = 4;
    static constexpr float kMoveDuration = 0.3f;
    static constexpr int kTryPlayTimeLimit = 300;  ///< seconds a trial lasts

    // ---- rules, worked out without the scene
    // "mm:ss" of a positive number of seconds (300 is "05:00").
    [[nodiscard]] static std::string FormatRemainTime(int seconds);
    // Whether a card shows its red point: the model's current upgrade row costs less than
    // `coins` and no timed upgrade of the model runs. No row (past the table) shows none.
    [[nodiscard]] static bool ShowsRedPoint(int model, int tankId, int coins);
    // The card order: model -> the tank id its card shows, in the order the cards are made
    // (owned models, then those on trial, then the rest).
    struct Card {
        int model = 0;
        TankCommodity* data = nullptr;
        bool onTrial = false;
    };
    [[nodiscard]] static std::vector<Card> SortCards();

    core::Ref<core::GameObject> pieceItem;
    core::Ref<core::GameObject> itemContent;
    core::Ref<ui::Button> arrowLeftBtn, arrowRightBtn;
    std::map<int, TankCommodity*> ownedTankDataDic;        ///< model -> its first owned tank
    std::map<int, TankCommodity*> notOwnedTankDataDic;     ///< model -> its first tank, none owned
    std::map<int, int> tankIdDic;                          ///< model -> the tank id its card shows
    std::map<int, core::Ref<TankPieceItem>> tankPieceDic;  ///< tank id -> its card
    std::map<int, bool> upgradingTankDic;                  ///< tank ids whose model's timed upgrade runs
    std::vector<int> cardOrder;                            ///< tank ids in the row's order
    float contentOriX = 0.0f;
    float spacing = 0.0f;
    float itemWidth = 0.0f;
    int maxShowCount = kMaxShowCount;
    int curFirstItemIdx = 0;
    float moveDuration = kMoveDuration;
    int tryPlayTimeLimit = kTryPlayTimeLimit;
    std::vector<int> removeLst;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // One countdown pass over the trials (every second while the panel lives).
    void TryPlayCountdown();
    void OnArrowLeft();
    void OnArrowRight();
    // Every card's red point for `coins`.
    void RefreshRedPoints(int coins);
    [[nodiscard]] TankPieceItem* ItemOf(int tankId) const;

private:
    void OnCreatePieceSuccess(int tankId);
    void OnRecallTankPiece(int tankId);
    void OnTankUpgradeSuccess(int model, TankUpgradeState state);
    void OnTryPlayTank(int tankId);
    void OnBuyTankPiece(int tankId);
    void MakeCard(TankCommodity* data);
    void ShowArrows();
    core::Routine EverySecond();
    core::Routine PlacementRoutine();
    core::Routine TutorialRoutine();
    void FollowCoins();

    rx::Disposable coinWatch_;
    tween::Tween move_;
};

class TankPieceItem : public core::Behaviour,
                      public ui::IPointerDownHandler,
                      public ui::IPointerUpHandler,
                      public ui::IDragHandler,
                      public ui::IPointerClickHandler {
public:
    core::Ref<ui::Image> tankIconImg, lockBlackBg, lockImg, blueBoxImg, redBoxImg, lightBoxImg;
    core::Ref<core::GameObject> redPoint;
    core::Ref<ui::Text> remianTimeTxt, tryPlayTxt;
    GlobalPersistanceData::TankCommodity* data = nullptr;
    core::Vector2 originMousePos;
    core::Vector3 originPos, targetPos;
    float lerpSpeed = 14.0f;
    float dragThreshold = 10000.0f;  ///< squared vertical screen distance, pixels
    bool isCreate = false;
    bool isSet = false;
    bool isDrage = false;
    core::Ref<core::GameObject> dragTank;

    // Neither owned nor on trial.
    [[nodiscard]] bool IsLocked() const;

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Refresh();
    void ShowRemainTime(int seconds);
    void SetPlaced(bool placed);
    void ShowRedPoint(bool show);

    void OnPointerDown(ui::PointerEventData& e) override;
    void OnDrag(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
    void OnPointerClick(ui::PointerEventData& e) override;

    // The card's point on screen through "UICamera" (the canvas's own when there is none).
    [[nodiscard]] core::Vector3 ScreenPoint() const;

private:
    void ApplyLockLook();
};

void RegisterTankPiecePanelTypes();
