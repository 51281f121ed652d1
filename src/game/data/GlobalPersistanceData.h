// The saved player profile: balances, owned and selected tanks, skill and prop
// levels, settings and language, tower-defence progress and boosts, advert
// counters. Every value has its own key and is written the moment it changes.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/SaveKeys.h"
#include "game/ecs/ComponentTypes.h"
#include "game/frame/GameEventBus.h"
#include "game/frame/Language.h"
#include "game/frame/OwnedEvents.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Device.h"
#include "platform/core/Object.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/rx/Observable.h"

enum class ReviveType {
    none = 0,
    normal = 1,
    click = 2,
    videoEnd = 3,
    videoFront = 4,
    clickDone = 5,
    clickNotDone = 6
};
enum class TankMeshShadowEnum { none = 0, high = 1, low = 2 };

// The interface language a system language starts with.
[[nodiscard]] Language LanguageFromSystem(core::SystemLanguage system);

// Keys of the effect levels of the map props, in their load order.
inline constexpr std::string_view kPropModleKeys[] = {savekeys::kHealthPropsModle, savekeys::kGrassPropsModle,
                                                      savekeys::kBramblesPropsModle, savekeys::kMinePropsModle,
                                                      savekeys::kMoreAttackPropsModle};

class GlobalPersistanceData : public core::Behaviour, public GlobalPersistanceDataEvents {
public:
    enum class GameMode { Endless = 0, HighLevel = 1, MidLevel = 2, TD = 3, None = 99 };

    static constexpr int kStartTankId = 1003;
    static constexpr int kMaxSkillLevel = 10;

    class SkillData {
    public:
        SkillData(std::string name, SkillTypeEnum type);
        std::string SkillName;
        SkillTypeEnum SkillType;
        rx::ReactiveProperty<int> SkillLevel{1};
        void UpGradeLevel();
    };
    class TankCommodity {
    public:
        TankCommodity(int id, bool owned) : ID(id), Owned(owned) {}
        int ID;
        rx::ReactiveProperty<bool> Owned;
        bool isTryPlay = false;  ///< on a tower-defence trial; never saved
    };
    class TankFree {
    public:
        TankFree(int id, int count) : ID(id), free(count) {}
        int ID;
        rx::ReactiveProperty<int> free;
    };

    // Tanks in the order they were first listed (saved map, then the free-play table).
    template <typename V>
    class TankMap {
    public:
        [[nodiscard]] V* Find(int id) const {
            for (const auto& [key, value] : entries_)
                if (key == id) return value.get();
            return nullptr;
        }
        V& Add(std::unique_ptr<V> value) {
            entries_.emplace_back(value->ID, std::move(value));
            return *entries_.back().second;
        }
        [[nodiscard]] bool Contains(int id) const { return Find(id) != nullptr; }
        [[nodiscard]] size_t size() const { return entries_.size(); }
        [[nodiscard]] auto begin() const { return entries_.begin(); }
        [[nodiscard]] auto end() const { return entries_.end(); }
        void clear() { entries_.clear(); }

    private:
        std::vector<std::pair<int, std::unique_ptr<V>>> entries_;
    };

    // ---- events: raised after the value is stored and saved, also when it did not change
    class ReviveVideo : public GameEventBus<ReviveType> {};
    class GameCountEvent : public GameEventBus<int> {};
    class VideoCoinTimeEvent : public GameEventBus<std::string> {};
    class VideoGemTimeEvent : public GameEventBus<std::string> {};
    class HealthPropsModleClass : public GameEventBus<std::string> {};
    class GrassPropsModleClass : public GameEventBus<std::string> {};
    class BramblesPropsModleClass : public GameEventBus<std::string> {};
    class MinePropsModleClass : public GameEventBus<std::string> {};
    class MoreAttackPropsModleClass : public GameEventBus<std::string> {};
    class MidModleUnLockClass : public GameEventBus<bool> {};
    class HightModleUnLockClass : public GameEventBus<bool> {};
    class SFXVolumeEventClass : public GameEventBus<float> {};

    static inline constinit ReviveVideo reviveVideoEvt{};
    static inline constinit GameCountEvent gameCountEvt{};
    static inline constinit VideoCoinTimeEvent videoCoinTimeEvt{};
    static inline constinit VideoGemTimeEvent videoGemTimeEvt{};
    static inline constinit HealthPropsModleClass healthPropsModleEvent{};
    static inline constinit GrassPropsModleClass grassPropsModleEvent{};
    static inline constinit BramblesPropsModleClass bramblesPropsModleEvent{};
    static inline constinit MinePropsModleClass minePropsModleEvent{};
    static inline constinit MoreAttackPropsModleClass moreAttackPropsModleEvent{};
    static inline constinit MidModleUnLockClass MidModleUnLockEvent{};
    static inline constinit HightModleUnLockClass HightModleUnLockEvent{};
    static inline constinit SFXVolumeEventClass SFXVolumeEvent{};

    // ---- hooks of neighbours that are built elsewhere; unset means nobody listens
    // The in-match achievement pop-up, while a match scene holds one.
    static inline std::function<void(std::string_view achievementName)> showAchievementTip;

    // ---- the one profile, made and loaded on first use
    static GlobalPersistanceData& Instance();
    [[nodiscard]] static bool Exists();
    // Tests: forget the profile and every class-level value.
    static void ResetForTests();

    // ---- instance values
    rx::ReactiveProperty<int> MyCoin{0};
    rx::ReactiveProperty<int> MyGem{0};
    TankMap<TankCommodity> AllTanks;
    TankMap<TankFree> allTanksFree;
    std::map<SkillTypeEnum, std::unique_ptr<SkillData>> SkillDataDict;
    rx::ReactiveProperty<TankMeshShadowEnum> TankMeshShow{TankMeshShadowEnum::high};
    rx::ReactiveProperty<VFXEnum> VFXType{VFXEnum::high};
    int tankScenes = 0;

    [[nodiscard]] ReviveType reviveVideo() const { return reviveVideo_; }
    void reviveVideo(ReviveType value);
    [[nodiscard]] int gameCount() const { return gameCount_; }
    void gameCount(int value);
    [[nodiscard]] double videoCoinTime() const;
    void videoCoinTime(double unixSeconds);
    [[nodiscard]] double videoGemTime() const;
    void videoGemTime(double unixSeconds);
    [[nodiscard]] const std::string& healthPropsModle() const { return propModles_[0]; }
    void healthPropsModle(const std::string& value);
    [[nodiscard]] const std::string& grassPropsModle() const { return propModles_[1]; }
    void grassPropsModle(const std::string& value);
    [[nodiscard]] const std::string& bramblesPropsModle() const { return propModles_[2]; }
    void bramblesPropsModle(const std::string& value);
    [[nodiscard]] const std::string& minePropsModle() const { return propModles_[3]; }
    void minePropsModle(const std::string& value);
    [[nodiscard]] const std::string& MoreAttackPropsModle() const { return propModles_[4]; }
    void MoreAttackPropsModle(const std::string& value);
    [[nodiscard]] bool MidModleUnLock() const { return midModleUnLock_; }
    void MidModleUnLock(bool value);
    [[nodiscard]] bool HightModleUnLock() const { return hightModleUnLock_; }
    void HightModleUnLock(bool value);
    [[nodiscard]] float SFXVolume() const { return sfxVolume_; }
    void SFXVolume(float value);
    [[nodiscard]] bool UseLeftHanded() const { return useLeftHanded_; }
    void UseLeftHanded(bool value);

    void setTankMeshShow(TankMeshShadowEnum type);
    void setVFXType(VFXEnum type);
    [[nodiscard]] TankMeshShadowEnum getTankMeshShow() const { return TankMeshShow.Value(); }
    [[nodiscard]] VFXEnum getVFXType() const { return VFXType.Value(); }

    // ---- class-level values
    static inline rx::ReactiveProperty<int> MyCurrentTankID{kStartTankId};
    static inline GameMode CurrentGameMode = GameMode::Endless;
    static inline bool isGuidance = false;
    static inline int currentMapIndex = 0;
    // The pending load of the next match's map: the loading page starts it, the
    // map view and the spawner wait on it.
    static inline std::shared_ptr<core::ResourceRequest<core::TemplateAsset>> mapResQueest;
    static inline float xlength = 80.0f;
    static inline float ylength = 80.0f;
    static inline float criticalCoef = 1.0f;
    static inline int idleTDDropCoinCoef = 1;

    // ---- currency
    static void AddCoin(int addCount);
    static void AddGem(int addCount);
    // All or nothing: false, and nothing changed, when the balance is short.
    static bool CostCoin(int CostCount);
    static bool CostGem(int CostCount);
    [[nodiscard]] static bool CheckCoinIsEnough(int costCount);
    [[nodiscard]] static int GetCoinCount();
    [[nodiscard]] static int GetGemCount();

    // ---- tanks
    static TankCommodity& GetTankCommodity(int id);
    // Owns the tank, saves the whole map and marks a new tank for the offline earnings
    // and the upgrade red point.
    static void UnlockTank(int id);
    static void SetMyCurrentTankID(int id);
    static TankFree& getTankFree(int id);
    static void setTankFree(int id, int value);

    // ---- skills
    [[nodiscard]] static int GetSkillLevel(SkillTypeEnum skilltype);

    // ---- language
    [[nodiscard]] static Language CurrentLanguage();
    [[nodiscard]] static Language GetCurrentLanguage() { return CurrentLanguage(); }
    static void SetCurrentLanguage(Language lang);

    // ---- tower defence
    [[nodiscard]] static int idleTDLevel() { return idleTDLevel_; }
    static void idleTDLevel(int value);
    [[nodiscard]] static int idleTDWave() { return idleTDWave_; }
    static void idleTDWave(int value);
    static void SetIdleTDLevelAndWave(int level, int wave);
    [[nodiscard]] static bool isFristPlayIdleTD();
    static void isFristPlayIdleTD(bool value);
    [[nodiscard]] static bool isFristUpgradeInIdleTD();
    static void isFristUpgradeInIdleTD(bool value);
    [[nodiscard]] static std::map<int, std::int64_t>& idleTDTankTryPlayRemainTimeDic();
    static void SetIdleTDTankTryPlayRemainTime(int tankId);
    static void RemoveTryPlayRemainTime(int tankId);

    // The start of a boost that has never run: there is no boost.
    static constexpr std::int64_t kNoBoostStart = INT64_MIN;
    [[nodiscard]] static int watchDoubleDamageSkillCount();
    [[nodiscard]] static int watchDoubleCoinSkillCount();
    [[nodiscard]] static std::int64_t doubleDamageSkillStartTime();
    [[nodiscard]] static std::int64_t doubleCoinSkillStartTime();
    static void SetDoubleDamageSkillStartTime();
    static void SetDoubleCoinSkillStartTime();
    static void OnDoubleDamageSkillOff();
    static void OnDoubleCoinSkillOff();
    [[nodiscard]] static int GetDoubleDamageUseTime();
    [[nodiscard]] static int GetDoubleCoinUseTime();
    // Whole seconds from the start to now; 0 for a boost that never started.
    [[nodiscard]] static int GetUseTime(std::int64_t startTimeTicks);

    // ---- adverts and rating
    [[nodiscard]] static int totalWatchedAdTimes();
    static void totalWatchedAdTimes(int value);
    [[nodiscard]] static bool IsRate();
    static void IsRate(bool value);
    [[nodiscard]] static std::int64_t LastShowRateTime();
    static void LastShowRateTime(std::int64_t value);

private:
    // The load, step by step; several steps go through setters that save.
    void Init();
    void LoadTanks();
    std::string CheckedPropModle(std::string_view key, int index) const;
    void SetPropModle(int index, const std::string& value);

    struct Boost {
        const char* countKey;
        const char* startKey;
        int count = -1;          ///< -1: not loaded yet
        std::int64_t start = 0;  ///< 0: not loaded yet
    };
    static Boost& DamageBoost();
    static Boost& CoinBoost();
    static int BoostCount(Boost& boost);
    static std::int64_t BoostStart(Boost& boost);
    static void BoostVideo(Boost& boost);
    static void BoostOff(Boost& boost);

    static inline core::Ref<GlobalPersistanceData> instance_;
    static inline GlobalPersistanceData* loading_ = nullptr;

    ReviveType reviveVideo_ = ReviveType::normal;
    int gameCount_ = 0;
    std::string videoCoinTime_ = "0";
    std::string videoGemTime_ = "0";
    std::string propModles_[5] = {"num1", "num1", "num1", "num1", "num1"};
    bool midModleUnLock_ = false;
    bool hightModleUnLock_ = true;
    float sfxVolume_ = 1.0f;
    bool useLeftHanded_ = false;

    static inline Language currentLanguage_ = Language::none;
    static inline int idleTDLevel_ = 1;
    static inline int idleTDWave_ = 1;
    static inline bool tryPlayLoaded_ = false;
    static inline std::map<int, std::int64_t> tryPlayStarts_;
};
