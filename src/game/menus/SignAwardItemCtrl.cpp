// The sign-in day item's own button.
#include "game/menus/SignAwardItemCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/ui/Widgets.h"

ui::Button* SignAwardItemCtrl::button() const {
    return gameObject()->GetComponent<ui::Button>();
}
