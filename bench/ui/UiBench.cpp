// A busy in-match interface: 40 filled health bars, 60 coloured labels and a list
// of 50 laid-out rows; the draw list, a pointer hit-test and a layout rebuild.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Layout.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Vector2;
using ui::RectTransform;

// Builds the whole interface in its constructor, before a benchmark's timed loop starts, and keeps
// the few pointers the measured calls need. Build, Hit and Relayout each repeat one kind of work
// on that scene; triangles reads the list that the last Build filled.
class Hud {
public:
    Hud() {
        render::RegisterTypes();
        ui::RegisterTypes();
        render::Screen::SetSize(1280, 720);
        engine_.CreateScene("bench", 0);
        core::GameObject* root = core::GameObject::CreateWith<RectTransform>("Canvas");
        root->AddComponent<ui::Canvas>();
        canvas_ = static_cast<RectTransform*>(root->transform());
        events_ = core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        // Ten bars to a row, four rows going down: i = 13 gives x = 40 + 3 * 120 = 400 and y = 500
        // - 1 * 60 = 440.
        for (int i = 0; i < 40; ++i) {
            RectTransform* bar =
                Rect("bar", {40.0f + (i % 10) * 120.0f, 500.0f - (i / 10) * 60.0f}, {100, 12}, canvas_);
            bar->gameObject()->AddComponent<ui::Image>()->color = core::Color(0.2f, 0.2f, 0.2f);
            RectTransform* fill = Rect("fill", {50, 6}, {100, 12}, bar);
            auto* img = fill->gameObject()->AddComponent<ui::Image>();
            img->type = static_cast<int>(ui::Image::Type::Filled);
            img->fillMethod = static_cast<int>(ui::Image::FillMethod::Horizontal);
            // Runs from 0.3 to 0.3 + 0.017 * 39 = 0.963, so each bar is partly filled and no two
            // are filled alike.
            img->fillAmount = 0.3f + 0.017f * static_cast<float>(i);
        }
        for (int i = 0; i < 60; ++i) {
            RectTransform* r =
                Rect("label", {60.0f + (i % 12) * 100.0f, 200.0f + (i / 12) * 40.0f}, {100, 30}, canvas_);
            auto* t = r->gameObject()->AddComponent<ui::Text>();
            t->fontSize = 18;
            t->text = "<color=#FF4040FF>-" + std::to_string(100 + i) + "</color> hit";
        }
        RectTransform* view = Rect("list", {1100, 360}, {300, 400}, canvas_);
        view->gameObject()->AddComponent<ui::Image>();
        view->gameObject()->AddComponent<ui::RectMask2D>();
        auto* scroll = view->gameObject()->AddComponent<ui::ScrollRect>();
        // 50 rows of 56 plus a spacing of 4 take 60 each, hence 3000 of height in a view of 400.
        // The position (150, 400) is the middle of the view's top edge, and the pivot set next
        // makes it the middle of the content's top edge too.
        content_ = Rect("content", {150, 400}, {300, 50 * 60}, view);
        content_->SetPivot({0.5f, 1});
        auto* group = content_->gameObject()->AddComponent<ui::VerticalLayoutGroup>();
        group->spacing = 4;
        scroll->content = content_;
        for (int i = 0; i < 50; ++i) {
            // The position does not matter here, as the layout group on the content places its
            // rows.
            RectTransform* row = Rect("row", {0, 0}, {300, 56}, content_);
            row->gameObject()->AddComponent<ui::Image>();
            row->gameObject()->AddComponent<ui::Button>();
        }
        ui::Canvas::UpdateAll();
    }

    void Build() { render::RenderSystem::Instance().Build(list_); }
    core::GameObject* Hit(Vector2 p) const { return events_->RaycastTop(p); }
    void Relayout() { ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*content_); }
    [[nodiscard]] size_t triangles() const { return list_.triangleCount(); }

private:
    // Both anchors sit on the parent's lower-left corner, so the size delta is the full size and
    // positions count from that corner.
    static RectTransform* Rect(const char* name, Vector2 at, Vector2 size, RectTransform* parent) {
        auto* r = static_cast<RectTransform*>(core::GameObject::CreateWith<RectTransform>(name, parent)->transform());
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(at);
        return r;
    }
    // Declared first, so it is built before the other members and destroyed after them.
    core::Engine engine_;
    RectTransform* canvas_ = nullptr;
    RectTransform* content_ = nullptr;
    ui::EventSystem* events_ = nullptr;
    render::DrawList list_;
};

void BM_HudDrawList(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) {
        hud.Build();
        benchmark::DoNotOptimize(hud.triangles());
    }
    state.counters["triangles"] = static_cast<double>(hud.triangles());
}
BENCHMARK(BM_HudDrawList)->Unit(benchmark::kMicrosecond);

void BM_HudHitTest(benchmark::State& state) {
    Hud hud;
    // The point falls on the list: 140 above its position at (1100, 360), within half its height
    // of 400.
    for (auto _ : state) benchmark::DoNotOptimize(hud.Hit({1100, 500}));
}
BENCHMARK(BM_HudHitTest)->Unit(benchmark::kMicrosecond);

void BM_ListRelayout(benchmark::State& state) {
    Hud hud;
    for (auto _ : state) hud.Relayout();
}
BENCHMARK(BM_ListRelayout)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
