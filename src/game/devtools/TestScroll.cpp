/*
 * Moves a scroll view from top to bottom until it is pressed. The isMove switch is static: a press
 * on one list stops all of them, and the start of another sets them moving again.
 */
#include "game/devtools/TestScroll.h"

#include "game/frame/QvTools.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/ui/ScrollRect.h"

void TestScroll::OnStart() {
    if (!scrollRect) scrollRect = gameObject()->GetComponent<ui::ScrollRect>();
    isMove = true;
    ui::ScrollRect* view = scrollRect.Get();
    if (!view) return;
    view->SetVerticalNormalizedPosition(1);
    // The handler captures nothing, so it does not depend on this object's lifetime.
    QvTools::Instance().AddEventTrigger(view->transform(), ui::EventTrigger::Type::PointerDown,
                                        [](ui::PointerEventData&) { isMove = false; });
}

float TestScroll::Next(float current, float dt) {
    // At the bottom the list starts over from the top, position 1. At 0.05 a second one pass takes
    // 20 seconds.
    const float from = current <= 0 ? 1.0f : current;
    return from - dt * kSpeed;
}

void TestScroll::OnUpdate() {
    if (!isMove) return;
    if (ui::ScrollRect* view = scrollRect.Get())
        view->SetVerticalNormalizedPosition(Next(view->verticalNormalizedPosition(), core::Time::deltaTime()));
}
