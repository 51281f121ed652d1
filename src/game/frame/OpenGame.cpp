/*
 * Opens the main menu first and the no-network notice second, then fits the canvas scalers last,
 * so that the search can also find scalers that came with the new panels.
 */
#include "game/frame/OpenGame.h"

#include "game/frame/FitSCreen.h"
#include "game/frame/PanelMgr.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/NetWork.h"
#include "platform/core/Engine.h"
#include "platform/net/WebClient.h"
#include "platform/ui/Canvas.h"

void OpenGame::OnStart() {
    PanelMgr::Instance().OpenPanel<MainMenuUICtrl>("UIPrefab/主界面");
    if (!net::Shared().IsReachable()) {
        PanelMgr::Instance().OpenPanel<NetWork>("UIPrefab/无广告界面");
        if (NetWork* notice = PanelMgr::GetPage<NetWork>()) notice->ShowNoNet();
    }
    FitScreen();
}

void OpenGame::FitScreen() {
    for (ui::CanvasScaler* scaler : core::FindObjectsOfType<ui::CanvasScaler>()) FitCanvasScaler(*scaler);
}
