// One card of the level-up chooser: its picture, label, and the pick it raises.
#include "game/battle/hud/SkillToggleItem.h"

#include <array>
#include <utility>

#include "game/frame/GameEvent.h"
#include "game/frame/TipsCtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

// Turns a tap on a card into a skill choice and locks the cards once one is taken. setSkillInfo
// fills the card, OnEnable attaches its listeners, and switching the toggle on raises the lock for
// the listening cards before the chosen skillName and level go out. The id given to setSkillInfo
// selects the label and is kept in contentID for the tip.
std::string SkillToggleItem::LabelFor(const std::string& id) {
    static constexpr std::array<std::pair<const char*, const char*>, 23> kLabels = {{
        {"66", "215"}, {"67", "216"}, {"68", "217"}, {"69", "218"}, {"70", "219"}, {"71", "220"},
        {"72", "231"}, {"73", "221"}, {"74", "222"}, {"75", "223"}, {"76", "232"}, {"77", "233"},
        {"78", "224"}, {"79", "225"}, {"80", "226"}, {"81", "227"}, {"82", "228"}, {"83", "229"},
        {"84", "230"}, {"85", "85"},  {"86", "86"},  {"87", "87"},  {"88", "88"},
    }};
    // An id outside the table gives an empty string, and setSkillInfo then leaves the label text
    // as it was.
    for (const auto& [content, label] : kLabels)
        if (id == content) return label;
    return {};
}

void SkillToggleItem::OnEnable() {
    ui::Toggle* toggle = t.Get();
    // On a first enable the toggle is cleared before the listener is attached, so this does not
    // reach changedValueListener.
    if (toggle) toggle->SetIsOn(false);
    if (listening_) return;
    listening_ = true;
    TankUIEvent::evtSetToggleInteractable.AddListener(this, &SkillToggleItem::setToggleInteractable);
    if (toggle) toggle->onValueChanged.AddListener([this](bool on) { changedValueListener(on); });
}

void SkillToggleItem::OnDisable() {
    if (!listening_) return;
    listening_ = false;
    TankUIEvent::evtSetToggleInteractable.RemoveListener(this, &SkillToggleItem::setToggleInteractable);
    if (ui::Toggle* toggle = t.Get()) {
        // The listeners go before the toggle is cleared; otherwise switching it off would run
        // changedValueListener and make the card interactable again. All of the toggle's listeners
        // are removed, since no id of the lambda is kept.
        toggle->onValueChanged.RemoveAllListeners();
        toggle->SetIsOn(false);
    }
}

void SkillToggleItem::setSkillInfo(const std::string& name, const std::string& skillImg, int cardLevel,
                                   const std::string& id) {
    if (ui::Image* image = skillImage.Get()) {
        skillName = name;
        image->SetSprite(skillImg);
    }
    if (!id.empty())
        if (ui::Text* label = skillTxt.Get())
            if (const std::string textId = LabelFor(id); !textId.empty())
                label->SetText(MainMenuUICtrl::getContentTxt(textId));
    level = cardLevel;
    contentID = id;
}

void SkillToggleItem::changedValueListener(bool isOn) {
    ui::Toggle* toggle = t.Get();
    if (!isOn) {
        if (toggle) toggle->SetInteractable(true);
        return;
    }
    // The lock goes out before the choice, so the cards are already closed while handlers react to
    // it. This card hears the event too.
    TankUIEvent::evtSetToggleInteractable.Raise(false);
    TankUIEvent::evtCelectSkill.Raise(skillName, level);
    TipsCtrl::instance()->setTips(contentID);
    if (toggle) toggle->SetInteractable(false);
}

void SkillToggleItem::setToggleInteractable(bool istrue) {
    if (ui::Toggle* toggle = t.Get()) toggle->SetInteractable(istrue);
}

void RegisterSkillToggleItemType() {
    core::RegisterType<SkillToggleItem>("SkillToggleItem")
        .Field("t", &SkillToggleItem::t)
        .Field("skillImage", &SkillToggleItem::skillImage)
        .Field("skillTxt", &SkillToggleItem::skillTxt)
        .Field("skillName", &SkillToggleItem::skillName)
        .Field("level", &SkillToggleItem::level)
        .Field("contentID", &SkillToggleItem::contentID);
}
