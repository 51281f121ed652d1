// The tower-defence level strip and banner.
#include "game/modes/idletd/LevelPanel.h"

#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

// Drives the level strip and the banner from two events. A level change writes the new numbers,
// slides the progress bar to the wave's mark and, when the bar arrives, lets the banner rise and
// fade in. A win or loss swaps the banner's content and stretches it open. Both end in the same
// delayed fade-out routine. The three banner contents share one canvas group, so each handler
// switches all three, and curLevel keeps the last level shown so that the next change can tell a
// new wave from a new level.
template <typename W>
core::Ref<W> FindWidget(core::Transform* root, std::string_view path) {
    core::Transform* t = root ? root->Find(path) : nullptr;
    W* widget = t ? t->gameObject()->GetComponent<W>() : nullptr;
    if (!widget) core::ErrorChannel::Report(core::Str("LevelPanel: no element \"", path, "\""));
    return core::Ref<W>(widget);
}

core::Ref<core::GameObject> FindObject(core::Transform* root, std::string_view path) {
    core::Transform* t = root ? root->Find(path) : nullptr;
    if (!t) core::ErrorChannel::Report(core::Str("LevelPanel: no element \"", path, "\""));
    return core::Ref<core::GameObject>(t ? t->gameObject() : nullptr);
}

void SetShown(const core::Ref<core::GameObject>& go, bool on) {
    if (core::GameObject* g = go.Get()) g->SetActive(on);
}
void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

}  // namespace

// `curLevel` is the level shown before the change. From level 4, (4, 2) gives 0.368, (4, 3) gives
// 0.681 and (5, 1) gives 1.0, a full bar for the level left behind. Any other wave of the same
// level gives 0.
float LevelPanel::TargetFill(int curLevel, int level, int wave) {
    if (level != curLevel) return 1.0f;
    if (wave == 2) return 0.368f;
    if (wave == 3) return 0.681f;
    return 0.0f;
}

// Waves 1, 2 and 3 map to texts 329, 330 and 331; 0 means there is no text for the wave.
int LevelPanel::WaveTextId(int wave) {
    return wave >= 1 && wave <= 3 ? 328 + wave : 0;
}

void LevelPanel::OnCreate() {
    core::Transform* t = transform();
    progressBg = FindObject(t, "progressBg");
    successTxtContent = FindObject(t, "curLvPopBg/successTxtContent");
    faildTxtContent = FindObject(t, "curLvPopBg/faildTxtContent");
    levelTxtContent = FindObject(t, "curLvPopBg/levelTxtContent");
    curLvTxt = FindWidget<ui::Text>(t, "progressBg/curLvTxt");
    nextLvTxt = FindWidget<ui::Text>(t, "progressBg/nextLvTxt");
    countTxt = FindWidget<ui::Text>(t, "curLvPopBg/levelTxtContent/countTxt");
    // The paths below are relative to this content object. If it is missing, the null root makes
    // FindWidget report each child and return an empty reference.
    core::Transform* wave = levelTxtContent ? levelTxtContent->transform() : nullptr;
    levelDesTxt = FindWidget<ui::Text>(wave, "levelDesTxt");
    levelTxt = FindWidget<ui::Text>(wave, "levelTxt");
    successTxt = FindWidget<ui::Text>(successTxtContent ? successTxtContent->transform() : nullptr, "successTxt");
    faildTxt = FindWidget<ui::Text>(faildTxtContent ? faildTxtContent->transform() : nullptr, "faildTxt");
    curLvPopBg = FindWidget<ui::CanvasGroup>(t, "curLvPopBg");
    if (core::Transform* banner = t->Find("curLvPopBg"))
        curLvPopBgRect = core::Ref<ui::RectTransform>(dynamic_cast<ui::RectTransform*>(banner));
    lvProSliderImg = FindWidget<ui::Image>(t, "progressBg/lvProSliderImg");
    backBtn = FindWidget<ui::Button>(t, "backBtn");

    SetShown(progressBg, false);
    SetShown(successTxtContent, false);
    SetShown(faildTxtContent, false);
    SetShown(levelTxtContent, false);
    maxWaveNum = 3;
    if (ui::CanvasGroup* g = curLvPopBg.Get()) {
        g->SetAlpha(0);
        // The resting place is stored before any tween moves the banner. Each rise starts from it,
        // so repeated rises don't add up.
        oriPos = g->transform()->position();
    }
    GameEvent::onLevelChange.AddListener(this, [this](int level, int wave) { OnLevelChange(level, wave); });
    GameEvent::onLevelSuccess.AddListener(this, [this](bool won) { OnLevelSuccess(won); });
    if (ui::Button* b = backBtn.Get()) b->onClick.AddListener([] { GameEvent::showBackConfirmPanel.Raise(); });
}

void LevelPanel::OnStart() {
    // Seeded from the persistent data so that a first change within this same level moves the bar
    // to the wave's mark instead of filling it.
    curLevel = GlobalPersistanceData::idleTDLevel();
    if (ui::Image* fill = lvProSliderImg.Get()) fill->SetFillAmount(0);
    SetText(curLvTxt, std::to_string(curLevel));
    SetText(nextLvTxt, std::to_string(curLevel + 1));
    SetShown(progressBg, true);
    SetText(successTxt, MainMenuUICtrl::getContentTxt("324"));
    SetText(faildTxt, MainMenuUICtrl::getContentTxt("325"));
    SetText(levelTxt, MainMenuUICtrl::getContentTxt("343"));
}

void LevelPanel::OnDestroy() {
    GameEvent::onLevelChange.RemoveListener(this);
    GameEvent::onLevelSuccess.RemoveListener(this);
    // These tweens are kept in no handle, so they are killed through the objects they animate.
    if (ui::Image* fill = lvProSliderImg.Get()) tween::Kill(fill);
    if (ui::CanvasGroup* g = curLvPopBg.Get()) {
        tween::Kill(g);
        tween::Kill(g->transform());
    }
}

// Called after the contents have been switched, so the banner's layout fits them at once instead
// of at the next layout pass.
void LevelPanel::RebuildBanner() {
    if (ui::RectTransform* r = curLvPopBgRect.Get()) ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*r);
}

core::Routine LevelPanel::FadeOutAfter(float seconds) {
    // The canvas group is looked up only after the wait, since it may be gone by then.
    co_await core::WaitSeconds{seconds};
    if (ui::CanvasGroup* g = curLvPopBg.Get()) tween::Fade(g, 0.0f, 0.3f);
}

void LevelPanel::OnLevelChange(int level, int wave) {
    SetShown(successTxtContent, false);
    SetShown(faildTxtContent, false);
    SetShown(levelTxtContent, true);
    if (ui::Text* d = levelDesTxt.Get()) {
        d->gameObject()->SetActive(true);
        // A wave without a text of its own leaves the previous description standing.
        if (const int id = WaveTextId(wave)) {
            d->SetText(textformat::Fill(MainMenuUICtrl::getContentTxt(std::to_string(id)), {std::to_string(level)}));
        }
    }
    // Must be worked out before curLevel is overwritten below. Going from level 4 to 5 gives 1.0
    // here; after the assignment the levels would match and wave 1 would give 0.
    const float target = TargetFill(curLevel, level, wave);
    SetText(curLvTxt, std::to_string(level));
    SetText(nextLvTxt, std::to_string(level + 1));
    SetText(countTxt, std::to_string(level));
    curLevel = level;
    RebuildBanner();
    ui::Image* fill = lvProSliderImg.Get();
    // The banner's entrance hangs on the bar's completion, so without the bar image only the texts
    // and the layout are updated.
    if (!fill) return;
    core::Ref<LevelPanel> self(this);
    tween::Kill(fill);
    tween::Fill(fill, target, 1.0f).OnComplete([self, target] {
        LevelPanel* p = self.Get();
        if (!p) return;
        // A full bar closes the old level, so it is emptied for the new one. The exact comparison
        // holds because TargetFill returns the literal 1.0f.
        if (ui::Image* f = p->lvProSliderImg.Get(); f && target == 1.0f) f->SetFillAmount(0);
        ui::CanvasGroup* g = p->curLvPopBg.Get();
        if (!g) return;
        // Alpha and position are reset first, as an earlier banner may have left both changed. The
        // rise of 0.5 and the fade-in run together for 1.4 s, then the banner holds for 3 s and
        // fades in 0.3 s.
        g->SetAlpha(0);
        g->transform()->SetPosition(p->oriPos);
        tween::Move(g->transform(), p->oriPos + core::Vector3{0, 0.5f, 0}, 1.4f);
        tween::Fade(g, 1.0f, 1.4f).OnComplete([self] {
            if (LevelPanel* q = self.Get()) q->StartRoutine(q->FadeOutAfter(3.0f));
        });
    });
}

void LevelPanel::OnLevelSuccess(bool isSuccess) {
    SetShown(successTxtContent, isSuccess);
    SetShown(faildTxtContent, !isSuccess);
    SetShown(levelTxtContent, false);
    ui::CanvasGroup* g = curLvPopBg.Get();
    if (!g) return;
    core::Transform* banner = g->transform();
    const core::Vector3 scale = banner->localScale();
    // Only the width starts from 0, so the banner opens sideways while its height and depth scale
    // stay as they were.
    banner->SetLocalScale({0, scale.y, scale.z});
    tween::ScaleX(banner, 1.0f, 0.3f);
    core::Ref<LevelPanel> self(this);
    // A loss stays up longer: 0.6 s fade-in, 3 s hold and 0.3 s fade-out make 3.9 s, against 2.4 s
    // for a win.
    const float hold = isSuccess ? 1.5f : 3.0f;
    tween::Fade(g, 1.0f, 0.6f).OnComplete([self, hold] {
        if (LevelPanel* p = self.Get()) p->StartRoutine(p->FadeOutAfter(hold));
    });
    RebuildBanner();
}

void RegisterLevelPanelType() {
    core::RegisterType<LevelPanel>("LevelPanel");
}
