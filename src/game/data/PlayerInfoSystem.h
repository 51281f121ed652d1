// The player's account: display name, head picture, total experience and the
// level walked from it, unlocked head skins and the level-reward claim states.
// Each value is saved under its own key when it changes.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "game/frame/GameEvent.h"
#include "game/frame/Singleton.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"

struct LevelRewardState {
    int levlId = 0;
    ItemState itemState = ItemState::unArrived;
};

class PlayerInfoSystem : public Singleton<PlayerInfoSystem> {
    friend class Singleton<PlayerInfoSystem>;

public:
    // A name is plain text of at most this many characters; screens show it
    // with rich text off.
    static constexpr std::size_t kMaxNameLength = 16;
    static constexpr const char* kDefaultHead = "UI/head/10001";

    // Uniform integer in [minInclusive, maxExclusive); draws the default name.
    using RandomSource = std::function<int(int minInclusive, int maxExclusive)>;
    static void SetRandomSource(RandomSource source);

    // Set by the load and by the setters below, never replaced.
    static inline rx::ReactiveProperty<std::string> MyName{std::string()};
    static inline rx::ReactiveProperty<std::string> MyHeadSp{std::string(kDefaultHead)};
    static inline rx::ReactiveProperty<int> playerLevel{1};
    static inline rx::ReactiveProperty<int> playerExp{0};
    static inline rx::ReactiveProperty<int> playerCurrentLevelExp{0};
    static inline int playerCurrentFillExp = 0;
    static inline int lastLevel = 0;
    static inline int lastLevelTotalExp = 0;

    static void SetMyName(const std::string& name);
    static void SetMyHeadSp(const std::string& spPath);
    static void SetPlayerLevel(int level);
    static void SetplayerExp(int Exp);
    static void SetplayerCurrentLevelExp(int Exp);
    static void AddplayerExp(int Exp);
    // The least total experience whose walk of the level table gives `level`; none when
    // the table has no row of that level.
    [[nodiscard]] static std::optional<int> ExpToReach(int level);

    // A name cut to kMaxNameLength characters, without control characters and
    // without bytes that are not UTF-8.
    [[nodiscard]] static std::string CleanName(std::string_view name);

    std::map<int, bool> headSkinState;  ///< head id → locked
    std::map<int, int> itemStateDic;    ///< level id → ItemState value
    int baseExp = 10;

    void Init();
    void UnLockHeadSkin(int id);
    void UpdateItemState(int level, ItemState state);
    void UpdateLevel(int exp);
    void UpdateCurrentLevelExp(int exp);

    // Tests: forget the instance and reset the class-level values.
    static void ResetForTests();

    ~PlayerInfoSystem();

private:
    PlayerInfoSystem() = default;

    rx::Disposable levelWatch_;
    rx::Disposable levelExpWatch_;
    bool listening_ = false;
    static inline bool loadWalk_ = false;  ///< inside the load's first walk
};
