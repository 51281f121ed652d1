// CommentCtrl: the older rate panel "UIPrefab/好评引导" of the panel manager; nothing
// in the game opens it.
#pragma once

#include <cstdint>

#include "game/frame/PanelMgr.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui

class CommentCtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/好评引导";

    core::Ref<ui::Button> closeBt, noCommentBt, CommentBt;
    core::Ref<ui::CanvasGroup> canvasGroup;

    void Show() override;
    void Hide() override;
    void OnComment();

    void OnStart() override;
    void OnDestroy() override;

private:
    std::uint64_t closeListener_ = 0, noListener_ = 0, commentListener_ = 0;
};
