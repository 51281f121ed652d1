// A busy battle frame in the software back end at 1280x720: 40 composed tank-like
// shapes, 200 small drawables, 60 texts and a full-screen UI layer.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Backend.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderSystem.h"

namespace {

using core::Color;
using core::Vector3;

// The constructor lays out the whole scene once, and each frame then only builds the draw list and
// paints it. The engine's own frame is never run, so the picture stays the same and no game logic
// is timed.
class BattleFrame {
public:
    BattleFrame() {
        render::RegisterTypes();
        // This size, the back end's size and the full-screen panel must agree, so change them
        // together.
        render::Screen::SetSize(1280, 720);
        engine_.CreateScene("bench", 0);
        core::GameObject* cam = core::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 15, -9});
        // From 15 up and 9 back, the origin lies atan(15 / 9), about 59 degrees, below the
        // horizontal, so this pitch aims the camera at the middle of the ground.
        cam->transform()->SetEulerAngles({59, 0, 0});
        cam->AddComponent<render::Camera>();

        auto* ground = Make<render::BoxRenderer>("ground", {0, 0, 0});
        ground->layer = 0;
        ground->size = {30, 24};
        ground->color = Color(0.25f, 0.35f, 0.23f);

        for (int i = 0; i < 40; ++i) {
            // Eight columns and five rows: the integer division i / 8 picks the row. Tank 39 is in
            // column 7 and row 4, at x = 9.6 and z = 6.
            Vector3 at(-10.0f + (i % 8) * 2.8f, 0, -6.0f + (i / 8) * 3.0f);
            core::GameObject* tank = core::GameObject::Create("tank");
            tank->transform()->SetPosition(at);
            // As 37 shares no factor with 360, all 40 tanks face different ways, which gives the
            // rasteriser slanted edges as well as straight ones.
            tank->transform()->SetEulerAngles({0, i * 37.0f, 0});
            tank->AddComponent<render::ShadowProjector>();
            auto* body = tank->AddComponent<render::BoxRenderer>();
            body->size = {1.4f, 1.8f};
            body->color = Color(0.8f, 0.3f, 0.2f);
            // The tracks are extra box renderers on the same object, moved sideways by their
            // centre, so they turn with the tank.
            for (float side : {-0.8f, 0.8f}) {
                auto* track = tank->AddComponent<render::BoxRenderer>();
                track->size = {0.35f, 2.0f};
                track->center = {side, 0};
                track->color = Color(0.3f, 0.15f, 0.1f);
            }
            auto* turret = tank->AddComponent<render::CircleRenderer>();
            turret->radius = 0.5f;
            turret->sortingOrder = 1;
            auto* barrel = tank->AddComponent<render::LineRenderer>();
            barrel->points = {{0, 0}, {0, 1.5f}};
            barrel->width = 0.2f;
            barrel->sortingOrder = 1;
            auto* ring = tank->AddComponent<render::RingRenderer>();
            ring->innerRadius = 1.2f;
            ring->outerRadius = 1.3f;
            ring->layer = 2;
        }
        for (int i = 0; i < 200; ++i) {
            // Twenty columns and ten rows, from x = -12 to 11.75 and z = -7 to 5.6, so the small
            // shapes lie across the tanks.
            Vector3 at(-12.0f + (i % 20) * 1.25f, 0.2f, -7.0f + (i / 20) * 1.4f);
            // Circles and boxes alternate, 100 of each, so neighbouring drawables differ in shape.
            if (i % 2 == 0) {
                auto* c = Make<render::CircleRenderer>("exp", at);
                c->radius = 0.15f;
                c->segments = 12;
                c->color = Color(0.4f, 0.9f, 0.3f);
            } else {
                auto* b = Make<render::BoxRenderer>("shell", at);
                b->size = {0.2f, 0.4f};
                b->color = Color(1, 0.9f, 0.4f);
            }
        }
        for (int i = 0; i < 60; ++i) {
            // Positions on this layer are in pixels: ten columns from x = 60 to 1140 and six rows
            // from y = 100 to 550.
            auto* t = Make<render::TextRenderer>("label", {60.0f + (i % 10) * 120.0f, 100.0f + (i / 10) * 90.0f, 0});
            t->layer = 3;
            t->fontSize = 18;
            // Every third label holds Chinese characters, 20 of the 60, so text drawing covers
            // more than the Latin glyphs. The number makes each string different.
            t->text = i % 3 == 0 ? "玩家 " + std::to_string(i) : "Tank " + std::to_string(i);
        }
        // A full-screen UI layer: a translucent panel with a frame of buttons.
        auto* panel = Make<render::BoxRenderer>("panel", {640, 360, 0});
        // Centred at half the screen size, it covers all 921,600 pixels. With an alpha of 0.25 it
        // has to be blended over what lies beneath, so it can't simply replace it.
        panel->layer = 3;
        panel->size = {1280, 720};
        panel->color = Color(0, 0, 0, 0.25f);
        for (int i = 0; i < 12; ++i) {
            // Buttons 90 wide at steps of 98 leave gaps of 8 pixels, and the last is centred at x
            // = 1178, still on the screen.
            auto* button = Make<render::BoxRenderer>("button", {100.0f + i * 98.0f, 40, 0});
            button->layer = 3;
            button->size = {90, 50};
            button->color = Color(0.2f, 0.5f, 0.9f, 0.9f);
        }
    }

    template <typename T>
    T* Make(const char* name, Vector3 at) {
        // Gives each drawable an object of its own, placed before the component is added. The
        // returned pointer is for setting fields only, and the caller doesn't own it.
        core::GameObject* go = core::GameObject::Create(name);
        go->transform()->SetPosition(at);
        return go->AddComponent<T>();
    }

    void Frame() {
        // Build has to come before Paint, which would otherwise draw the previous contents of the
        // list. The same list serves every frame, so its storage can be reused.
        render::RenderSystem::Instance().Build(list_);
        backend_.Paint(list_);
    }
    const render::DrawList& list() const { return list_; }

private:
    core::Engine engine_;
    render::DrawList list_;
    render::SoftwareBackend backend_{1280, 720};
};

void BM_SoftwareFrame(benchmark::State& state) {
    BattleFrame frame;
    frame.Frame();  // warm the text and texture caches, as a running game has them
    for (auto _ : state) frame.Frame();
    // Read from the last frame's list, which stands for all of them because the scene doesn't
    // change.
    state.counters["triangles"] = static_cast<double>(frame.list().triangleCount());
    state.SetLabel("ms per frame = time column");
}
BENCHMARK(BM_SoftwareFrame)->Unit(benchmark::kMillisecond);

void BM_BuildDrawListOnly(benchmark::State& state) {
    BattleFrame frame;
    frame.Frame();
    // A list separate from the frame's own, so the first timed build starts with an empty one,
    // although the full frame above has already drawn every text once.
    render::DrawList list;
    for (auto _ : state) {
        render::RenderSystem::Instance().Build(list);
        // Marks the vertex data as used, so the compiler can't discard the build. Nothing is
        // painted here, so the gap to the full frame's time is the cost of painting.
        benchmark::DoNotOptimize(list.vertices().data());
    }
}
BENCHMARK(BM_BuildDrawListOnly)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
