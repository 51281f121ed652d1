// GameOverUIController: the result screen of an arena match (template "GameOverUI").
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// For now the screen shows the figures of the match (kills, level, coins, place, who ended it)
// at once and offers the replay and the way home; the revive offer, the chest and the reward
// steps come later on the same class.
class GameOverUIController : public core::Behaviour {
public:
    static constexpr const char* kResource = "GameOverUI";

    // The screen of the loaded battle scene; empty before the first result and after the scene.
    static inline core::Ref<GameOverUIController> instance;
    static inline int killCount = 0;  ///< kills of the match just ended
    static inline std::string hurtMenName;  ///< who destroyed the player's tank last (the wilderness panel writes it)

    // The entry: makes the screen when the scene has none, stores the figures and, once per
    // match, vibrates and shows them. In the timed battlefield the computer tanks stop.
    static void ShowGameOverUI(int _killCount, int level, int task, int goldCount, const std::string& killByWho,
                               int rank);
    // Closes the screen for a replay and re-arms the entry; nothing when it is not shown.
    static void HideGameOverUI();

    void show();  ///< seen, interactable, catching touches
    void hide();  ///< transparent, inert, letting touches through
    void setMessage(int kills, int level, int task, int goldCount, const std::string& killByWho, int rank);
    void setNameText();
    // Replay in the same scene: computer tanks on, restart, the screen away, the HUD back.
    void RePlayGame();
    // Home: the screen stops taking input and the match is left for the menu scene.
    void OnBackToMainUi();

    void OnCreate() override;
    void OnDestroy() override;

    // Set in the template.
    core::Ref<ui::CanvasGroup> canvasGroup;  ///< the whole screen
    core::Ref<ui::Text> titleText;           ///< "Game over" (the seasonal mode: its own headline)
    core::Ref<ui::Text> killCountText, rankText, levelText, goldCountText;
    core::Ref<ui::Text> killNameText, rankNameText, goldNameCountText, replayNameText;
    core::Ref<ui::Text> killTip;  ///< who destroyed the player's tank
    core::Ref<ui::Image> rankImg;
    core::Ref<ui::Button> replayBtn, backtoMainUIBtn;

    bool inGameOver = false;  ///< from the entry until HideGameOverUI; the joystick ignores moves meanwhile
    bool istrue = false;      ///< the once-per-match guard
    int goldCount = 0, level = 0, task = 0;
    std::string killByWho;
    int _killCount = 0, _rank = 0, _goldCount = 0;
    int reGameCount = 1;  ///< 1 when made, one more per replay
    float startTime = 0;  ///< real seconds since start when the screen was made

    // The badge of a place: gold for 1, silver for 2, bronze for every other (0 included).
    [[nodiscard]] static const char* RankSprite(int rank);
    // The kill tip's text: text 61 with the killer's name in red; empty when no tank ended the
    // match (the timed battlefield's clock, the last survivor of the wilderness brawl).
    [[nodiscard]] static std::string KillTip(const std::string& killByWho, int rank);

private:
    std::uint64_t replayListener_ = 0, homeListener_ = 0;
};

void RegisterGameOverUIControllerType();
