// The font-size band both fitters share.
#include "game/frame/TextAutoFit.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Heights from -140 to 8, both included, leave the size alone. A height of 10 takes a size of 40
// to 39 this frame, while a size of 1 stays at 1.
void textfit::Step(ui::Text& text, const ui::RectTransform& rect) {
    const float height = rect.sizeDelta().y;
    if (height > kTooTall) {
        if (text.fontSize > kSmallestSize) --text.fontSize;
    } else if (height < kTooShort) {
        ++text.fontSize;
    }
}

void TextAutoFit::OnCreate() {
    text = GetComponent<ui::Text>();
    rect = dynamic_cast<ui::RectTransform*>(transform());
    if (text) text->fontSize = textfit::kStartSize;
}

void TextAutoFit::OnUpdate() {
    if (text && rect) textfit::Step(*text, *rect);
}
