#include "game/frame/DelayPlay.h"

#include "platform/core/Transform.h"

void DelayPlay::OnEnable() {
    if (core::Transform* t = delayObj.Get()) t->gameObject()->SetActive(false);
    Invoke("Show", delayTime);
}

void DelayPlay::OnDisable() {
    // A show still pending from before would come too early after the next enable.
    CancelInvoke("Show");
    if (core::Transform* t = delayObj.Get()) t->gameObject()->SetActive(false);
}

void DelayPlay::Show() {
    if (core::Transform* t = delayObj.Get()) t->gameObject()->SetActive(true);
}
