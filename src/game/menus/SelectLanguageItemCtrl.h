// SelectLanguageItemCtrl: one language of the language list, a toggle of its group.
#pragma once

#include "game/frame/Language.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Toggle;
}  // namespace ui

class SelectLanguageItemCtrl : public core::Behaviour {
public:
    // Shows whether `language` is current before listening, so nothing is raised;
    // afterwards the toggle turning on makes it the language.
    void OnStart() override;

    core::Ref<ui::Toggle> toggle;
    int language = static_cast<int>(Language::English);  ///< a `Language` value, set in the template
};
