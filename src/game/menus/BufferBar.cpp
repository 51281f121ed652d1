// The row of x2 boost-card badges.
#include "game/menus/BufferBar.h"

#include <string>

#include "game/data/PlayerBufferCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"

// Keeps three boost-card badges in step with the player's card maps. OnStart wires two routes to
// them: a subscription on each map, and a game event naming one card type. Both end in
// UpdateBufferUI, which decides a badge's text and visibility from the map alone. The event route
// also forces the row to lay itself out again, while the subscriptions only redraw their own
// badge.
void BufferBar::OnStart() {
    PlayerBufferCtrl& cards = PlayerBufferCtrl::Instance();
    cards.coinBuffer.Subscribe(this, [this](const std::map<int, int>& dic) {
        core::Logger::Info("更新金币卡");
        UpdateBufferUI(dic, bufferGold.Get(), goldTxt.Get());
    });
    cards.gemBuffer.Subscribe(
        this, [this](const std::map<int, int>& dic) { UpdateBufferUI(dic, bufferGem.Get(), gemTxt.Get()); });
    cards.expBuffer.Subscribe(
        this, [this](const std::map<int, int>& dic) { UpdateBufferUI(dic, bufferExp.Get(), expTxt.Get()); });
    GameEvent::eventUpdateBuffer.AddListener(this, &BufferBar::UpdateBuffer);
}

void BufferBar::OnDestroy() {
    GameEvent::eventUpdateBuffer.RemoveListener(this, &BufferBar::UpdateBuffer);
}

void BufferBar::UpdateBufferUI(const std::map<int, int>& dic, core::GameObject* buffer, ui::Text* bufferTxt) {
    if (!buffer || !bufferTxt) return;
    bool shown = false;
    // A map holds at most one entry for key 2, so the text is set at most once: {2:3, 5:1} shows
    // "3", while {5:4} or {2:0} hides the badge and leaves its old text in place.
    for (const auto& [multiplier, uses] : dic) {
        if (multiplier != 2 || uses < 1) continue;  // the x5 cards are not on the bar
        bufferTxt->SetText(std::to_string(uses));
        shown = true;
    }
    buffer->SetActive(shown);
}

void BufferBar::UpdateBuffer(BufferType updateBufferType) {
    // Reads the map's current value, as the event carries only the card type.
    PlayerBufferCtrl& cards = PlayerBufferCtrl::Instance();
    switch (updateBufferType) {
        case BufferType::gem:
            UpdateBufferUI(cards.gemBuffer.Value(), bufferGem.Get(), gemTxt.Get());
            break;
        case BufferType::exp:
            UpdateBufferUI(cards.expBuffer.Value(), bufferExp.Get(), expTxt.Get());
            break;
        case BufferType::coin:
            UpdateBufferUI(cards.coinBuffer.Value(), bufferGold.Get(), goldTxt.Get());
            break;
    }
    // Switched off and on so the row is laid out anew without the hidden badges.
    if (horizontal) {
        horizontal->SetEnabled(false);
        horizontal->SetEnabled(true);
    }
}
