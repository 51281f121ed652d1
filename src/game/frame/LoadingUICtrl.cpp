/*
 * Runs an illustrated tip screen across a scene change and looks up scenes by name. The show
 * method hides all layouts, picks a tip row by the number of showings so far, lets ShowRow fill
 * the matching layout and starts TipsRotine. That routine fades the screen in, starts the scene
 * load, moves the slider through the hold time, fades out and raises the start event. Its phases
 * share the `time` member, so only one run may be active. The LevelLoadMgr functions turn a scene
 * name into a build index and load by it.
 */
#include "game/frame/LoadingUICtrl.h"

#include <cmath>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {
constexpr float kFadeSeconds = 0.2f;

// Adds the frame time; within 0.001 of `target` it lands on it exactly.
float Advance(float t, float target) {
    t += core::Time::deltaTime();
    // Saves a needless extra frame: at 0.1995 of 0.2 a loop testing `time < target` would go round
    // once more for half a millisecond.
    if (std::fabs(t - target) < 0.001f) t = target;
    return t;
}
}  // namespace

void LoadingUICtrl::OnCreate() {
    instance = this;
    // TipsRotine runs on this object while the scene is replaced, so the object has to survive the
    // load or the fade-out and the start event would never come.
    core::DontDestroyOnLoad(gameObject());
}

void LoadingUICtrl::OnStart() {
    // A tips time that cannot be read counts as 0, and the hold loop in TipsRotine is then
    // skipped.
    holdTime = configparse::ParseFloat(MyInfoData::getTipsTime()).value_or(0.0f);
}

void LoadingUICtrl::OnDestroy() {
    // A newer screen may have taken over `instance`; only the one still registered clears it.
    if (instance == this) instance.Reset();
}

int LoadingUICtrl::StyleIndex(const std::string& style) {
    const std::optional<int> n = configparse::ParseInt(style);
    // "3" gives 2, while "0" and "8" give -1. The length test turns away longer spellings of a
    // valid number, such as "07".
    return n && *n >= 1 && *n <= kStyles && style.size() == 1 ? *n - 1 : -1;
}

// For style "4" (index 3, two slots) "a_b_c" gives "a" and "b", and the surplus is cut. Empty
// pieces are kept so that later ones stay in their slots: "a__b" gives "a", "" and "b", and empty
// content gives one empty text.
std::vector<std::string> LoadingUICtrl::SlotTexts(int styleIndex, const std::string& content) {
    if (styleIndex == 0) return {content};
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t cut = content.find('_', from);
        parts.push_back(content.substr(from, cut == std::string::npos ? std::string::npos : cut - from));
        if (cut == std::string::npos) break;
        from = cut + 1;
    }
    if (styleIndex >= 0 && styleIndex < kStyles && parts.size() > static_cast<std::size_t>(kSlots[styleIndex]))
        parts.resize(static_cast<std::size_t>(kSlots[styleIndex]));
    return parts;
}

void LoadingUICtrl::SetAlpha(float alpha) {
    if (ui::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(alpha);
}

std::vector<core::Ref<ui::Text>>& LoadingUICtrl::Slots(int styleIndex) {
    std::vector<core::Ref<ui::Text>>* all[] = {&style1_content, &style2_content, &style3_content, &style4_content,
                                               &style5_content, &style6_content, &style7_content};
    // The index is not checked here. It must be 0 to 6, which ShowRow ensures by returning early
    // on -1.
    return *all[styleIndex];
}

void LoadingUICtrl::ShowRow(const std::string& style, const std::string& spritePath, const std::string& content) {
    const int k = StyleIndex(style);
    if (k < 0) return;
    const auto at = static_cast<std::size_t>(k);
    // The lists are filled from the template and may be shorter than the seven layouts, so each is
    // checked on its own.
    if (at < styleGroup.size())
        if (ui::CanvasGroup* g = styleGroup[at].Get()) g->SetAlpha(1);
    // The member holds the loaded picture for as long as the screen shows it, while the image
    // widget is given only the path. TipsRotine lets go of it after the fade-out.
    sprite = core::Resources::Load<render::Sprite>(spritePath);
    if (!sprite) return;  // the layout keeps its previous picture and texts
    if (at < styleImage.size())
        if (ui::Image* image = styleImage[at].Get()) image->sprite = spritePath;
    const std::vector<std::string> parts = SlotTexts(k, MainMenuUICtrl::getContentTxt(content));
    const auto& slots = Slots(k);
    // Stops at the shorter of the two lists; slots without a piece keep the text they had.
    for (std::size_t i = 0; i < parts.size() && i < slots.size(); ++i)
        if (ui::Text* t = slots[i].Get()) t->SetText(parts[i]);
}

void LoadingUICtrl::show(int sceneIndex) {
    // ShowRow only ever raises one layout's alpha, so the layout of the previous showing has to be
    // hidden here.
    for (auto& g : styleGroup)
        if (ui::CanvasGroup* group = g.Get()) group->SetAlpha(0);
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    if (profile.gameCount() < MyInfoData::getTipsByOrderCount()) {
        // Counted up before the lookup, so the first showing reads row "1". With an ordered count
        // of 3, showings one to three use rows "1" to "3" and the fourth is random. A missing row
        // still uses up its showing.
        profile.gameCount(profile.gameCount() + 1);
        if (const TipsByOrder* row = MyInfoData::getTipsByOrder(configparse::FormatInt(profile.gameCount())))
            ShowRow(row->style, row->sprite, row->content);
    } else if (const TipsByRandom* row = MyInfoData::getTipsByRandom()) {
        ShowRow(row->style, row->sprite, row->content);
    }
    // An earlier run would go on advancing the same `time` and fading the same group, so it is
    // ended before the new one starts.
    StopRoutine(tips_);
    tips_ = StartRoutine(TipsRotine(sceneIndex));
}

core::Routine LoadingUICtrl::TipsRotine(int index) {
    if (ui::Slider* s = slider.Get()) s->SetValue(0);
    time = 0;
    if (ui::CanvasGroup* g = canvasGroup.Get()) {
        // Taken before the fade-in, so clicks stop reaching what lies below while the screen is
        // still half transparent.
        g->interactable = true;
        g->blocksRaycasts = true;
    }
    while (time < kFadeSeconds) {
        time = Advance(time, kFadeSeconds);
        SetAlpha(time / kFadeSeconds);
        co_await core::NextFrame{};
    }
    // Requested only when the screen is fully opaque, so the change of scene is hidden. The
    // operation is not kept: the routine goes on after six frames whether or not the load has
    // finished.
    core::SceneManager::LoadSceneAsync(index);
    co_await core::WaitFrames{6};
    // The match runner would be waited for here, then held with startGameEvt(false);
    // it does not exist yet, so the hold begins at once.
    time = 0;
    while (time < holdTime) {
        time = Advance(time, holdTime);
        // With a hold of 3 s the slider stands at 0.5 after 1.5 s. It follows the clock and not
        // the progress of the load.
        if (ui::Slider* s = slider.Get()) s->SetValue(holdTime > 0 ? time / holdTime : 1.0f);
        co_await core::NextFrame{};
    }
    co_await core::WaitSeconds{0.5f};
    time = 0;
    while (time < kFadeSeconds) {
        time = Advance(time, kFadeSeconds);
        SetAlpha(1.0f - time / kFadeSeconds);
        co_await core::NextFrame{};
    }
    if (ui::CanvasGroup* g = canvasGroup.Get()) {
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    // Released only now, because the picture is visible until the fade-out ends.
    sprite.reset();
    co_await core::WaitFrames{2};
    // Scene 0 is the menu, where there is no match to start.
    if (index != 0) startGameEvt.Raise(true);
}

// ---------------------------------------------------------------- scene helpers by name

int LevelLoadMgr::SceneIndexByName(const std::string& scene) {
    const int count = core::Engine::Current().sceneCount();
    for (int i = 0; i < count; ++i) {
        std::string error;
        auto file = core::SceneFile::Load(i, error);
        if (file && file->name == scene) return i;
    }
    return -1;
}

void LevelLoadMgr::LoadLevelSync(const std::string& scene) {
    const int index = SceneIndexByName(scene);
    if (index < 0) {
        core::ErrorChannel::Report(core::Str("LevelLoadMgr: no scene named \"", scene, "\""));
        // After an unknown name the current scene simply stays.
        return;
    }
    core::SceneManager::LoadScene(index);
}

std::shared_ptr<core::AsyncOperation> LevelLoadMgr::LoadLevelAsync(const std::string& scene) {
    const int index = SceneIndexByName(scene);
    if (index < 0) {
        core::ErrorChannel::Report(core::Str("LevelLoadMgr: no scene named \"", scene, "\""));
        return nullptr;
    }
    // Activation is not held here; a caller that wants to hold it does so on the returned
    // operation, after checking it for null.
    return core::SceneManager::LoadSceneAsync(index);
}

// Has no guard against a second call of its own; RegisterLoadingTypes calls it behind its one-time
// check.
void RegisterLoadingUICtrlType() {
    core::RegisterType<LoadingUICtrl>("LoadingUICtrl")
        .Field("canvasGroup", &LoadingUICtrl::canvasGroup)
        .Field("slider", &LoadingUICtrl::slider)
        .Field("styleGroup", &LoadingUICtrl::styleGroup)
        .Field("styleImage", &LoadingUICtrl::styleImage)
        .Field("style1_content", &LoadingUICtrl::style1_content)
        .Field("style2_content", &LoadingUICtrl::style2_content)
        .Field("style3_content", &LoadingUICtrl::style3_content)
        .Field("style4_content", &LoadingUICtrl::style4_content)
        .Field("style5_content", &LoadingUICtrl::style5_content)
        .Field("style6_content", &LoadingUICtrl::style6_content)
        .Field("style7_content", &LoadingUICtrl::style7_content);
}
