// One language of the list: on when it is the player's language, and picking it switches every text.
#include "game/menus/SelectLanguageItemCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "platform/ui/Widgets.h"

void SelectLanguageItemCtrl::OnStart() {
    ui::Toggle* t = toggle.Get();
    if (!t) return;
    const Language mine = static_cast<Language>(language);
    t->SetIsOn(GlobalPersistanceData::GetCurrentLanguage() == mine);
    core::Ref<SelectLanguageItemCtrl> self(this);
    t->onValueChanged.AddListener([self, mine](bool on) {
        if (on && self) GlobalPersistanceData::SetCurrentLanguage(mine);
    });
}
