// The notice panel for a missing network or a missing advert: one panel, two
// contents, one of them shown at a time.
#pragma once

#include "game/frame/PanelMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class NetWork : public PanelBase {
public:
    core::Ref<core::GameObject> noNet;   ///< the no-network content
    core::Ref<core::GameObject> noFill;  ///< the no-advert content

    void Show() override;
    void Hide() override;
    // Shows the panel with its no-network content.
    void ShowNoNet();
};
