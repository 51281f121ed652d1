/*
 * Drives the loading page from opening to scene change. The open argument becomes a scene number,
 * Show checks the map row and the tank count and only then sets `isShow`, and the counter starts
 * ticking. Its finish event reaches Loading, which starts the loadScene routine; that routine
 * requests the map template, begins the scene load with activation held and stores it in
 * `operate`. OnUpdate animates the page meanwhile and releases the held load once the bar is
 * nearly full. A failure on the way ends in Abandon, which closes the page.
 */
#include "game/frame/LoadingScenesCtrl.h"

#include <algorithm>

#include "game/battle/views/TankInitCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/LoadingUICtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

// ---------------------------------------------------------------- the counter

void LoadingTxt::Init() {
    // Show neither resets the count nor looks up the text widget, so Init has to run before it on
    // each showing.
    timmer = 0;
    id = 0;
    isShow = false;
    txt = gameObject()->GetComponent<ui::Text>();
}

bool LoadingTxt::Show() {
    const int computerTanks = TankInitCtrl::GetTankNum();
    if (computerTanks < 0) return false;
    isShow = true;
    // The count read is 0 or more here, so `tankCount` is at least 1 and NextStep can divide by
    // it. Nine computer tanks give 10.
    tankCount = computerTanks + 1;  // and the player
    prefix_ = MainMenuUICtrl::getContentTxt("298");
    Write();
    NextStep();
    return true;
}

void LoadingTxt::OnUpdate() {
    if (!isShow) return;
    timmer += core::Time::deltaTime();
    if (timmer <= step) return;
    // One frame adds one count at most and the time left over is dropped, so a long frame slows
    // the counter but never skips a number. The equality test below relies on this: `id` climbs by
    // one from 0 and must hit `tankCount` exactly.
    ++id;
    Write();
    timmer = 0;
    NextStep();
    if (id == tankCount) {
        // Stopped before the event goes out, so the counter is already at rest when its listeners
        // run, and the event is raised once per showing.
        isShow = false;
        loadingFinishEvent.Raise();
    }
}

void LoadingTxt::Write() {
    if (ui::Text* t = txt.Get()) t->SetText(core::Str(prefix_, " ", id, "/", tankCount));
}

void LoadingTxt::NextStep() {
    // The upper bound passed is the array's size, so the index stays valid only because the draw
    // leaves that bound out.
    const float share = fl[static_cast<std::size_t>(core::CosmeticRandom().Range(0, static_cast<int>(fl.size())))];
    // With 10 tanks, a share of 0.2 gives 0.2 / 10 * 10 = 0.2 s and 0.6 gives 0.6 s. A whole count
    // therefore takes about 2 to 6 s however many tanks there are, plus the rounding up to whole
    // frames.
    step = share / static_cast<float>(tankCount) * 10.0f;
}

// ---------------------------------------------------------------- the page

void LoadingScenesCtrl::OnCreate() {
    timmer = 0;
    isShow = false;
    isLoading = false;
    disTime = 50;
    if (ui::Image* fill = sliderImg.Get()) fill->fillAmount = 0;
    // The event belongs to the counter class and not to one counter, so it outlives the page.
    // OnDestroy must take the listener off again, or a later count would call into a destroyed
    // page.
    LoadingTxt::loadingFinishEvent.AddListener(this, &LoadingScenesCtrl::Loading);
}

void LoadingScenesCtrl::OnDestroy() {
    LoadingTxt::loadingFinishEvent.RemoveListener(this, &LoadingScenesCtrl::Loading);
}

// any_cast matches the exact type, so a long or a string view counts as no scene number. A null C
// string is read as empty text, since building a std::string from null is undefined.
std::optional<int> LoadingScenesCtrl::SceneArgument(const std::vector<std::any>& openArgs) {
    if (openArgs.empty()) return std::nullopt;
    const std::any& first = openArgs.front();
    if (const int* n = std::any_cast<int>(&first)) return *n;
    std::string text;
    if (const std::string* s = std::any_cast<std::string>(&first))
        text = *s;
    else if (const char* const* c = std::any_cast<const char*>(&first))
        text = *c ? *c : "";
    else
        return std::nullopt;
    return configparse::ParseInt(text);
}

std::string LoadingScenesCtrl::MapKey(int sceneIndex) {
    // During the tutorial each scene number maps to row "1"; otherwise scene 6 gives "6". Show and
    // PrepareMap both build their key here, so the row checked is the row loaded.
    return GlobalPersistanceData::isGuidance ? std::string("1") : configparse::FormatInt(sceneIndex);
}

void LoadingScenesCtrl::OnActive() {
    std::optional<int> scene = SceneArgument(args);
    if (!scene) {
        Abandon("opened without a scene number");
        return;
    }
    Show(*scene);
}

// Each check that fails calls Abandon and returns at once, because the page is then marked for
// destruction. `isShow` is set after the last check, which keeps OnUpdate and Loading idle on a
// page that did not open fully.
void LoadingScenesCtrl::Show(int sceneIndex) {
    scenesIndex = sceneIndex;
    // What the load will need is checked now, so a bad table never leaves the page up.
    const std::string key = MapKey(sceneIndex);
    if (!MyInfoData::getMapConfigure(key)) {
        Abandon(core::Str("no map row \"", key, "\" for scene ", sceneIndex));
        return;
    }
    const bool idleTD = sceneIndex == kIdleTDScene;
    core::Transform* self = transform();
    // The tower-defence scene has its own bar inside the page, so `sliderImg` is pointed at that
    // one. Other scenes keep the bar they have and get a spinner, made once and kept if the page
    // is shown again.
    if (idleTD) {
        if (core::Transform* bar = self->Find("progressBg/progressContent"))
            if (ui::Image* image = bar->gameObject()->GetComponent<ui::Image>()) sliderImg = image;
    } else if (!loading) {
        if (auto circle = core::Resources::Load<core::TemplateAsset>("circle")) {
            loading = core::Instantiate(*circle, self);
            loading->transform()->SetLocalScale(core::Vector3(0.6f, 0.6f, 0.6f));
            loading->transform()->SetLocalPosition(core::Vector3(0, -26, 0));
        }
    }
    for (const char* name : {"idleTDUpBg", "progressBg", "idleTDBottomBg", "idleTDCenterBg"})
        if (core::Transform* child = self->Find(name)) child->gameObject()->SetActive(idleTD);
    idleTDCenterBg = self->Find("idleTDCenterBg");
    centerImg1 = idleTDCenterBg ? idleTDCenterBg->Find("centerImg1") : nullptr;

    // Done after the bar may have been swapped above, so the one that OnUpdate fills is the one
    // emptied.
    if (ui::Image* fill = sliderImg.Get()) fill->fillAmount = 0;
    tipId = tips[static_cast<std::size_t>(core::CosmeticRandom().Range(0, static_cast<int>(tips.size())))];
    if (ui::Text* tip = tipTxt.Get()) tip->SetText(MainMenuUICtrl::getContentTxt(configparse::FormatInt(tipId)));

    LoadingTxt* counter = loadingTxt.Get();
    if (!counter) {
        Abandon("the page has no tank counter");
        return;
    }
    counter->Init();
    if (!counter->Show()) {
        Abandon(core::Str("the tank count of scene ", sceneIndex, " cannot be read"));
        return;
    }
    isShow = true;
    // Drops the back-button entries gathered before the page opened.
    if (AndroidBack* back = AndroidBack::instance.Get()) back->ClearStack();
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1);
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    loadingStr = MainMenuUICtrl::getContentTxt("297");
}

void LoadingScenesCtrl::OnUpdate() {
    if (!isShow) return;
    const float dt = core::Time::deltaTime();
    timmer += 1;  // frames, not seconds
    if (scenesIndex == kIdleTDScene) {
        // The centre turns at -120 degrees a second and its child at +240. The child also carries
        // its parent's turn, so on screen it spins the other way at 120.
        if (core::Transform* t = idleTDCenterBg.Get()) t->Rotate(core::Vector3(0, 0, 1), -120.0f * dt);
        if (core::Transform* t = centerImg1.Get()) t->Rotate(core::Vector3(0, 0, 1), 240.0f * dt);
    }
    ui::Image* fill = sliderImg.Get();
    // Each frame covers the share dt of what is left, so the bar slows down as it fills and does
    // not reach 1 by itself. At 60 frames a second it passes 0.95 after about 3 s. The cap of 1
    // keeps a very long frame from overshooting.
    if (fill) fill->fillAmount = core::Mathf::Lerp(fill->fillAmount, 1.0f, std::min(dt, 1.0f));
    if (!isLoading) {
        const char* dots = nullptr;
        // With `disTime` at 50, frames 1 to 49 show one dot, 50 to 99 two and 100 to 149 three.
        // Frame 150 resets the count and leaves the line as it is.
        if (timmer < disTime)
            dots = ".";
        else if (timmer < disTime * 2)
            dots = "..";
        else if (timmer < disTime * 3)
            dots = "...";
        else
            timmer = 0;
        if (dots)
            if (ui::Text* line = laodingTxt.Get()) line->SetText(loadingStr + dots);
    }
    // `operate` is empty until loadScene has begun the load, so a bar that fills early waits here.
    // 0.95 stands for full, as the easing above only creeps towards 1; the bar is then set to 1
    // for the last frames.
    if (operate && fill && fill->fillAmount >= 0.95f) {
        fill->fillAmount = 1;
        operate->SetAllowSceneActivation(true);
    } else if (operate && !fill) {
        operate->SetAllowSceneActivation(true);  // nothing to wait for
    }
}

void LoadingScenesCtrl::Loading() {
    // The event is shared by all counters, so a page that is not showing ignores it, and a second
    // signal cannot start a second load.
    if (!isShow || isLoading) return;
    StartRoutine(loadScene(scenesIndex));
    // From here OnUpdate leaves the text line alone; otherwise the dots would overwrite text 308
    // set below.
    isLoading = true;
    if (ui::Text* line = laodingTxt.Get()) line->SetText(MainMenuUICtrl::getContentTxt("308"));
}

const MapConfigure* LoadingScenesCtrl::PrepareMap(int sceneIndex) {
    GlobalPersistanceData::currentMapIndex = sceneIndex;
    // The tutorial's scene is not stored in the profile, so the player's own choice of scene
    // survives it.
    if (!GlobalPersistanceData::isGuidance) GlobalPersistanceData::Instance().tankScenes = sceneIndex;
    const MapConfigure* map = MyInfoData::getMapConfigure(MapKey(sceneIndex));
    // Requested ahead of the scene load, so the template can be loading while the page is still
    // up. Without a row the previous request stays as it was.
    if (map) GlobalPersistanceData::mapResQueest = core::Resources::LoadAsync<core::TemplateAsset>(map->AssetName);
    return map;
}

core::Routine LoadingScenesCtrl::loadScene(int index) {
    if (!PrepareMap(scenesIndex)) {
        Abandon(core::Str("no map row \"", MapKey(scenesIndex), "\" for scene ", scenesIndex));
        co_return;
    }
    co_await core::NextFrame{};
    // The load below replaces every loaded scene. Unloading the active scene first
    // would take this page, and this routine, with it.
    co_await core::EndOfFrame{};
    std::shared_ptr<core::AsyncOperation> op = core::SceneManager::LoadSceneAsync(index);
    if (!op) {
        Abandon(core::Str("scene ", index, " cannot be loaded"));
        co_return;
    }
    // Set before the routine next gives up control, so the scene cannot take over while the bar is
    // still short. Storing the operation in `operate` is what lets OnUpdate release it.
    op->SetAllowSceneActivation(false);
    operate = op;
    co_await core::WaitOperation(op);
}

// Clearing `isShow` and `operate` first stops OnUpdate from animating or releasing a load on a
// page that is going away. The map request is dropped too, so no later code picks up a template
// for a match that will not start.
void LoadingScenesCtrl::Abandon(const std::string& why) {
    core::ErrorChannel::Report(core::Str("loading page: ", why, "; the page closes"));
    isShow = false;
    operate.reset();
    GlobalPersistanceData::mapResQueest.reset();
    PanelMgr::Instance().ClosePanel(className());
    // Not yet registered when its first open fails: it goes by itself.
    if (core::GameObject* go = gameObject(); go && !go->DestroyRequested()) core::Destroy(go);
    core::Scene* active = core::SceneManager::GetActiveScene();
    // In the menu scene closing the page is enough, and reloading the menu would only throw away
    // its state.
    if (active && active->buildIndex() != kMenuScene) core::SceneManager::LoadScene(kMenuScene);
}

// ---------------------------------------------------------------- registration

void RegisterLoadingTypes() {
    // Runs on each call, ahead of the guard; the type registrations below run once.
    MainMenuUICtrl::ShareThirdMode();
    static bool done = false;
    if (done) return;
    done = true;
    // The strings are the names the fields are registered under, so they must match the templates
    // letter for letter, odd spellings included.
    core::RegisterType<LoadingTxt>("LoadingTxt").Field("txt", &LoadingTxt::txt);
    core::RegisterType<LoadingScenesCtrl, PanelBase>("LoadingScenesCtrl")
        .Field("sliderImg", &LoadingScenesCtrl::sliderImg)
        .Field("canvasGroup", &LoadingScenesCtrl::canvasGroup)
        .Field("laodingTxt", &LoadingScenesCtrl::laodingTxt)
        .Field("tipTxt", &LoadingScenesCtrl::tipTxt)
        .Field("loadingTxt", &LoadingScenesCtrl::loadingTxt);
    RegisterLoadingUICtrlType();
}
