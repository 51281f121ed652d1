/*
 * Turns vertical sync off, then counts up in a text, drawing a new wait from `fl` after each
 * count.
 */
#include "game/devtools/TestQv.h"

#include <string>

#include "platform/core/Device.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/ui/Text.h"

void TestQv::OnStart() {
    core::CurrentDevice().SetVSyncCount(0);
}

void TestQv::OnUpdate() {
    Tick(core::Time::deltaTime());
}

void TestQv::Tick(float dt) {
    // An id of 10 still passes and is raised to 11, which is the last number shown.
    if (id > kLast) return;
    timmer += dt;
    // The step starts at 0, so the first frame with any time in it counts.
    if (timmer <= step) return;
    ++id;
    if (ui::Text* t = txt.Get()) t->SetText(std::to_string(id));
    timmer = 0;
    if (!fl.empty()) step = fl[static_cast<std::size_t>(core::CosmeticRandom().Range(0, static_cast<int>(fl.size())))];
}
