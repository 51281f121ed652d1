// SkillToggleItem: one card of the level-up chooser.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace ui {
class Image;
class Text;
class Toggle;
}  // namespace ui

// A card names one upgrade for one level. Turning its toggle on locks every card (the chooser's
// lock event), raises the pick with the card's name and level, queues the upgrade's description
// as a floating tip and keeps this card locked; the chooser unlocks them on its next slide-in.
class SkillToggleItem : public core::Behaviour {
public:
    core::Ref<ui::Toggle> t;
    core::Ref<ui::Image> skillImage;
    core::Ref<ui::Text> skillTxt;
    std::string skillName;
    int level = 0;
    std::string contentID;

    void setSkillInfo(const std::string& name, const std::string& skillImg, int cardLevel, const std::string& id);
    void changedValueListener(bool isOn);
    void setToggleInteractable(bool istrue);

    // The label's text ID for an upgrade's content ID; empty for an ID the table does not know.
    [[nodiscard]] static std::string LabelFor(const std::string& id);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    bool listening_ = false;
};

void RegisterSkillToggleItemType();
