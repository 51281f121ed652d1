// The row of x2 boost-card badges (coins, gems, experience) with their uses left.
#pragma once

#include <map>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class HorizontalLayoutGroup;
class Text;
}  // namespace ui

class BufferBar : public core::Behaviour {
public:
    core::Ref<core::GameObject> bufferGold;
    core::Ref<core::GameObject> bufferGem;
    core::Ref<core::GameObject> bufferExp;
    core::Ref<ui::Text> goldTxt;
    core::Ref<ui::Text> gemTxt;
    core::Ref<ui::Text> expTxt;
    core::Ref<ui::HorizontalLayoutGroup> horizontal;
    core::Ref<core::GameObject> preBuffer;  ///< not used by the bar

    void UpdateBuffer(BufferType updateBufferType);
    // Shows `buffer` with the uses left of the x2 card of `dic`; hidden without one.
    static void UpdateBufferUI(const std::map<int, int>& dic, core::GameObject* buffer, ui::Text* bufferTxt);

protected:
    void OnStart() override;
    void OnDestroy() override;
};
