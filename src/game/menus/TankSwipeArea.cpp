// The tank picture's touch area.
#include "game/menus/TankSwipeArea.h"

#include "game/menus/MainMenuUICtrl.h"

// Passes the position of each press and release on to the main menu instance; while there is none,
// both are dropped.
void TankSwipeArea::OnPointerDown(ui::PointerEventData& e) {
    if (MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get()) menu->OnPointerDown(e.position);
}

void TankSwipeArea::OnPointerUp(ui::PointerEventData& e) {
    if (MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get()) menu->OnPointerUp(e.position);
}
