// A live engine with the renderer's types, a main camera and a software back end.
#pragma once

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace render_test {

class RenderTest : public testing_support::EngineTest {
protected:
    RenderTest() {
        render::RegisterTypes();
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
    }
    ~RenderTest() override {
        render::RenderSystem::Instance().Detach();
        render::Screen::SetSize(1280, 720);
    }

    // The game's tilted rig: above and behind, looking down at the origin.
    render::Camera* AddCamera(core::Vector3 position = {0, 15, -9}, core::Vector3 euler = {59, 0, 0}) {
        core::GameObject* go = core::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition(position);
        go->transform()->SetEulerAngles(euler);
        auto* cam = go->AddComponent<render::Camera>();
        cam->backgroundColor = core::Color::Black();
        return cam;
    }

    template <typename T>
    T* Add(const char* name, core::Vector3 position = {}) {
        core::GameObject* go = core::GameObject::Create(name);
        go->transform()->SetPosition(position);
        return go->AddComponent<T>();
    }

    // Builds the scene's draw list and paints it.
    render::SoftwareBackend& Paint() {
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        return backend;
    }

    render::DrawList list;
    render::SoftwareBackend backend{1280, 720};
};

inline bool Near(core::Color a, core::Color b, float tolerance = 0.02f) {
    return std::fabs(a.r - b.r) <= tolerance && std::fabs(a.g - b.g) <= tolerance && std::fabs(a.b - b.b) <= tolerance;
}

}  // namespace render_test
