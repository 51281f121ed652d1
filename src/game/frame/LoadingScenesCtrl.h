// The loading page every switch into a match scene goes through: a tip, a counter
// that "loads" the match's tanks one by one, a bar, and the next scene loaded with
// its activation held until the bar is nearly full.
#pragma once

#include <any>
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/OwnedEvents.h"
#include "game/frame/PanelMgr.h"
#include "platform/core/AsyncOperation.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

struct MapConfigure;

namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// The counter on the page: "<text 298> id/tankCount", one count every 2 to 6 s
// divided by the number of tanks, raising `loadingFinishEvent` at the last.
class LoadingTxt : public core::Behaviour, public LoadingTxtEvents {
public:
    void Init();
    // Starts counting to the coming match's tanks plus the player. False, counting
    // nothing, when the match's tank count cannot be read.
    bool Show();
    void OnUpdate() override;

    float timmer = 0;  ///< seconds since the last count
    int id = 0;        ///< the count shown
    core::Ref<ui::Text> txt;
    float step = 0;  ///< seconds until the next count
    bool isShow = false;
    int tankCount = 0;
    std::array<float, 3> fl{0.2f, 0.4f, 0.6f};

private:
    void Write();
    void NextStep();
    std::string prefix_;  ///< text 298, read once per showing
};

class LoadingScenesCtrl : public PanelBase {
public:
    using PanelBase::Show;

    // The first open argument (a number or its text) is the scene to load.
    void OnActive() override;
    void Show(int sceneIndex);
    // The counter completed: the scene load starts.
    void Loading();
    core::Routine loadScene(int index);

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The scene number in an open argument: an int, or a text holding one.
    [[nodiscard]] static std::optional<int> SceneArgument(const std::vector<std::any>& openArgs);
    // The map-table key of a scene: "1" during the first-match tutorial.
    [[nodiscard]] static std::string MapKey(int sceneIndex);
    // The match's map: its layout numbers and the request for its template. The map row, or
    // null (nothing requested) when the scene has none.
    static const MapConfigure* PrepareMap(int sceneIndex);

    core::Ref<ui::Image> sliderImg;  ///< the bar's fill (0 to 1)
    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Text> laodingTxt;  ///< the line under the bar
    core::Ref<ui::Text> tipTxt;
    std::shared_ptr<core::AsyncOperation> operate;  ///< the held scene load, once started
    float timmer = 0;                               ///< frames since the dots last restarted
    float disTime = 50;                             ///< frames per dot step
    bool isShow = false;
    bool isLoading = false;  ///< the scene load has started; the dots stop
    int scenesIndex = 0;
    std::string loadingStr;  ///< text 297
    core::Ref<LoadingTxt> loadingTxt;
    core::Ref<core::GameObject> loading;  ///< the spinner, outside tower defence
    std::array<int, 8> tips{299, 301, 302, 303, 304, 305, 306, 307};
    int tipId = 0;
    core::Ref<core::Transform> idleTDCenterBg, centerImg1;

    static constexpr int kIdleTDScene = 6;
    static constexpr int kMenuScene = 0;

private:
    // A page that cannot load its scene closes, with an error line, and never strands
    // the player: outside the menu scene (a torn-down tower-defence level) it goes to it.
    void Abandon(const std::string& why);
};

// Lets templates name the page's behaviours.
void RegisterLoadingTypes();
