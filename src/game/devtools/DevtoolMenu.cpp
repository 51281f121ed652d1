/*
 * Draws a button per entry of `methods` and, on a click, hands the entry's index to Call. Call
 * splits the entry into a name and an optional text, finds the target object by name, and runs the
 * first bound method or routine of that name among its behaviours.
 */
#include "game/devtools/DevtoolMenu.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/ImmediateGui.h"

void DevtoolMenu::OnGui(const core::GuiEvent& event) {
    for (std::size_t i = 0; i < methods.size(); ++i) {
        const ui::GuiRect rect{kLeft, kTop + static_cast<float>(i) * (kHeight + kGap), kWidth, kHeight};
        if (ui::Gui::Button(event, rect, methods[i])) Call(i);
    }
}

bool DevtoolMenu::Call(std::size_t index) {
    if (index >= methods.size()) return false;
    const std::string& entry = methods[index];
    const std::string::size_type colon = entry.find(':');
    // Without a colon, substr up to npos keeps the whole entry and `arg` stays empty.
    // "LoadExample:Ball" gives "LoadExample" and the text "Ball"; later colons stay in the text.
    const std::string name = entry.substr(0, colon);
    core::Value arg;
    if (colon != std::string::npos) arg = entry.substr(colon + 1);
    core::GameObject* go = core::GameObject::Find(target);
    if (go) {
        for (core::Behaviour* b : go->GetComponents<core::Behaviour>()) {
            const core::ComponentTypeInfo* info = core::TypeRegistry::Of(*b);
            if (!info) continue;
            if (const auto* fn = info->FindMethod(name)) {
                (*fn)(*b, arg);
                return true;
            }
            // Methods win over routines within one behaviour, and an earlier behaviour wins over a
            // later one.
            if (info->FindRoutine(name)) {
                b->StartRoutine(name, arg);
                return true;
            }
        }
    }
    core::ErrorChannel::Report(core::Str("debug menu: nothing on \"", target, "\" answers to \"", name, "\""));
    return false;
}
