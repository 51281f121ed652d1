// The particle start rotation reset of effect templates.
#include "game/battle/views/SetParticalPos.h"

#include "platform/core/GameObject.h"
#include "platform/render/Drawable.h"

void SetParticalPos::OnStart() {
    if (auto* ps = gameObject()->GetComponent<render::ParticleSystem>()) ps->startRotation = 0.0f;
}
