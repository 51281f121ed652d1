// The view of one flying shell: follows its entity and reports what it touched.
#pragma once

#include <memory>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/physics/ContactListener.h"
#include "platform/render/Drawable.h"

class ShellCtrl : public core::Behaviour, public physics::ContactListener {
public:
    static constexpr float kSetBack = 0.1f;      ///< units a shell stops short of a tank it touches
    static constexpr float kViewSeconds = 2.0f;  ///< the longest a shell keeps its view

    core::Ref<render::TrailRenderer> trailRenderer;  ///< may be absent

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void OnCollisionEnter(const physics::Collision& collision) override;

    // Group handler: moves the view when its own shell moved or turned.
    void move(GameEntity* entity);

    // Game time of the latest spawn; the flight ends the shell once kViewSeconds have passed.
    [[nodiscard]] float spawnedAt() const { return spawnedAt_; }
    [[nodiscard]] bool outOfTime() const;

private:
    void Subscribe();
    void Unsubscribe();

    GameContext* ctx_ = nullptr;
    std::weak_ptr<const char> ctxLife_;
    ecs::Group* shells_ = nullptr;
    ecs::HandlerId moveId_ = 0;
    float spawnedAt_ = 0;
};

void RegisterShellCtrlType();
