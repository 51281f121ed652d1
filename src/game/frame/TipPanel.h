// The toast of a scene: a short text shown on the bus event `showTip`, gone 2.5 s later.
#pragma once

#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Tween.h"

namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui

class TipPanel : public core::Behaviour {
public:
    // The text of `tipId`; with a non-empty `parm`, every "{0}" in it becomes `parm`.
    // Fades in over 0.3 s and hides 2 s after the latest call.
    void Show(const std::string& tipId, const std::string& parm);
    // Fades out over 0.5 s, then deactivates the toast.
    void Hide();

    // Every "{0}" of `text` replaced by `parm`, as plain text: other braces and
    // other numbers stay as they are.
    [[nodiscard]] static std::string FillPlaceholder(std::string_view text, std::string_view parm);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    core::Ref<ui::Text> des;  ///< the text at "content/des"
    core::Ref<ui::CanvasGroup> canvasGroup;
    tween::Tween tweener;             ///< the running fade; the hide's is kept after it ends
    rx::SerialDisposable disposable;  ///< the running hide countdown, bound to this toast

    static constexpr float kShowFadeSeconds = 0.3f;
    static constexpr float kHideFadeSeconds = 0.5f;
    static constexpr float kVisibleSeconds = 2.0f;
};
