// --autoplay: a match driver that plays the player's tank through the controls a person uses
// (steering and fire keys, the skill and prop keys, the level-up pick keys, clicks on the menu's
// mode button and the result screen's buttons), match after match, from the menu or a scene.
#pragma once

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/input/Input.h"

class GameEntity;

class AutoPlay {
public:
    enum class AfterMatch { Replay, Menu };

    struct Flags {
        bool on = false;
        std::optional<std::string> next;      ///< --autoplay-next PLAN
        std::optional<std::int64_t> matches;  ///< --autoplay-matches N
    };
    // Registers --autoplay, --autoplay-next and --autoplay-matches; a plan that does not parse is a command-line error.
    static void RegisterFlags(core::FlagRegistry& registry, Flags* flags);
    // "replay", "menu" or a comma list of them, used in turn at each result screen; nothing
    // when the text is anything else.
    [[nodiscard]] static std::optional<std::vector<AfterMatch>> ParsePlan(const std::string& text);

    struct Options {
        std::vector<AfterMatch> plan{AfterMatch::Replay, AfterMatch::Menu};
        // The arena scene (1 to 4) the menu's button starts; unset: the four in turn.
        std::optional<int> scene;
        std::ostream* log = nullptr;            ///< a line per match start and end; none when null
        std::optional<std::int64_t> stopAfter;  ///< the run ends once this many matches have ended
    };

    struct MatchRecord {
        int scene = 0;
        std::int64_t startFrame = 0;
        std::string via;                ///< "start", "replay" or "menu": how the match was entered
        std::size_t entities = 0;       ///< game entities once the player's tank is in
        std::size_t objects = 0;        ///< scene objects then, pooled ones included
        std::size_t activeObjects = 0;  ///< those active in the hierarchy
        std::size_t pooled = 0;         ///< copies the pool "p" holds then, out or parked
        long residentKiB = 0;           ///< the process's resident memory then
        bool finished = false;          ///< reached its result screen
        int kills = 0, place = 0;
        long residentKiBAtEnd = 0;
    };

    explicit AutoPlay(Options options);
    ~AutoPlay();
    AutoPlay(const AutoPlay&) = delete;
    AutoPlay& operator=(const AutoPlay&) = delete;

    void Attach(core::Engine& engine);

    [[nodiscard]] const std::vector<MatchRecord>& matches() const { return matches_; }
    [[nodiscard]] int kills() const;
    // "mode ..., matches ..., kills ..., place ..." for the run's summary.
    void PrintSummary(std::ostream& out, std::int64_t passes, double wallSeconds) const;

    // The arena modes' names by scene, for summaries ("free-for-all" for 1).
    [[nodiscard]] static const char* ModeName(int scene);

private:
    enum class Stage { Waiting, Menu, Fight, Result };

    void Run(std::int64_t frame);
    void InMenu(std::int64_t frame);
    void InFight(std::int64_t frame, GameEntity& me);
    void AtResult(std::int64_t frame);
    void BeginMatch(std::int64_t frame);
    void Steer(std::int64_t frame, const GameEntity& me, core::Vector3 goal, bool toward);
    void Hold(input::KeyCode key, bool down);
    void Tap(input::KeyCode key, std::int64_t frame, int every);
    void ReleaseAll();
    void Click(core::GameObject* target);
    void NoteStuck(std::int64_t frame, const char* where);

    Options options_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
    std::vector<MatchRecord> matches_;
    Stage stage_ = Stage::Waiting;
    std::int64_t stageSince_ = 0;
    std::int64_t resultsSince_ = -1;  ///< frame the results panel came up; -1 before
    std::string nextVia_ = "start";
    std::size_t planStep_ = 0;
    int nextScene_ = 1;                ///< the scene the menu starts next
    std::int64_t lastMenuClick_ = -1;  ///< the frame of the last click on a mode button; -1: none yet
    bool stuckReported_ = false;
    bool lockedReported_ = false;
    int failedMenuClicks_ = 0;  ///< clicks on the mode button that started nothing
    std::vector<input::KeyCode> held_;
    // Steering state: a detour round an obstacle, the position a while ago, the level seen.
    std::int64_t detourUntil_ = 0;
    int detourSide_ = 1;
    core::Vector3 lastPosition_{};
    std::int64_t lastPositionFrame_ = 0;
    float diagonal_ = 0;   ///< the share of the second key in a diagonal, accumulated
    int chooserSeen_ = 0;  ///< the level of the chooser on screen, 0 for none
    int aloneFrames_ = 0;  ///< frames in a row without a living enemy
    int lifeFrames_ = 0;   ///< frames the player's tank has lived
    std::int64_t pickAt_ = -1;
    int picks_ = 0;
};
