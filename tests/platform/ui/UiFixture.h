// A live engine with the renderer, input and user-interface modules, an overlay
// canvas over a 1280 x 720 screen, and helpers to place elements and press pointers.
#pragma once

#include <gtest/gtest.h>

#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace ui_test {

using core::Vector2;
using ui::RectTransform;

class UiTest : public testing_support::EngineTest {
protected:
    UiTest() {
        render::RegisterTypes();
        ui::RegisterTypes();
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
        input::Input::Reset();
        input::TextInput::Reset();
        inputHandler = input::Input::Attach(*engine);
        canvasObject = core::GameObject::CreateWith<RectTransform>("Canvas");
        canvas = canvasObject->AddComponent<ui::Canvas>();
        eventSystem = core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        canvas->UpdateLayout();
    }
    ~UiTest() override {
        input::Input::Reset();
        render::RenderSystem::Instance().Detach();
    }

    RectTransform* canvasRect() const { return static_cast<RectTransform*>(canvasObject->transform()); }

    // A rectangle under `parent` (the canvas when null) with its centre at `center`
    // (in the parent's space, from its bottom-left corner) and the given size.
    RectTransform* Rect(const char* name, Vector2 center, Vector2 size, RectTransform* parent = nullptr) {
        RectTransform* p = parent ? parent : canvasRect();
        auto* go = core::GameObject::CreateWith<RectTransform>(name, p);
        auto* r = static_cast<RectTransform*>(go->transform());
        r->SetAnchorMin({0, 0});
        r->SetAnchorMax({0, 0});
        r->SetSizeDelta(size);
        r->SetAnchoredPosition(center);
        return r;
    }
    template <typename T>
    T* Add(RectTransform* r) {
        return r->gameObject()->AddComponent<T>();
    }

    // Pointer 0 (the mouse) pressed, moved and released, one frame per step.
    void Down(Vector2 p) {
        input::Input::QueueMouseButton(0, true, p);
        Frames(1);
    }
    void MoveTo(Vector2 p) {
        input::Input::QueueMouseMove(p);
        Frames(1);
    }
    void Up(Vector2 p) {
        input::Input::QueueMouseMove(p);
        input::Input::QueueMouseButton(0, false, p);
        Frames(1);
    }
    void Tap(Vector2 p) {
        Down(p);
        Up(p);
    }
    // A press dragged to `to` in `steps` frames, then released there.
    void Drag(Vector2 from, Vector2 to, int steps = 5) {
        Down(from);
        for (int i = 1; i <= steps; ++i)
            MoveTo(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Up(to);
    }

    render::SoftwareBackend& Paint() {
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        return backend;
    }

    core::GameObject* canvasObject = nullptr;
    ui::Canvas* canvas = nullptr;
    ui::EventSystem* eventSystem = nullptr;
    core::Engine::HandlerId inputHandler = 0;
    render::DrawList list;
    render::SoftwareBackend backend{1280, 720};
};

inline bool Near(core::Color a, core::Color b, float tolerance = 0.03f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

}  // namespace ui_test
