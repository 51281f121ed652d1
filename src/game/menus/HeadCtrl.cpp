// The player-information panel: name edits saved at each keystroke, head choice
// with lock hints, level and experience, and its pop-up show and hide.
#include "game/menus/HeadCtrl.h"

#include <algorithm>

#include "game/data/PlayerInfoSystem.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/TipPanel.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/LevelRewardCtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Runs the player-information panel: Init wires the buttons, the name field and the head toggles,
// and subscribes to the profile's values, which then redraw the panel through the Update methods.
// Choosing a head only records selectID and refreshes the hint and the use button; the profile's
// picture changes when OnUseClick runs. Locks are read from the profile each time they are needed,
// and a head's ID is kFirstHead plus its child index in headBar. Callbacks that need the panel
// hold a Ref to it and do nothing once it is gone.
core::GameObject* HeadChild(core::GameObject* bar, int j, const char* path) {
    if (!bar || j < 0 || j >= bar->transform()->childCount()) return nullptr;
    core::Transform* t = bar->transform()->GetChild(j)->Find(path);
    return t ? t->gameObject() : nullptr;
}

}  // namespace

// Used both by LockHint and for lockTipDic. It supplies the hint's wording only: whether a head is
// locked is decided by IsLocked, so a new level here locks nothing.
std::map<int, int> HeadCtrl::LockLevels() {
    return {{10003, 5}, {10004, 15}, {10005, kNoLevel}};
}

bool HeadCtrl::IsLocked(int headId) {
    const auto& states = PlayerInfoSystem::Instance().headSkinState;
    auto it = states.find(headId);
    return it != states.end() && it->second;
}

// For a locked 10004 the table gives 15, and that number fills the placeholder of text "170". A
// locked 10005 maps to kNoLevel and gets the fixed text "214", with no number in it.
std::string HeadCtrl::LockHint(int headId, bool locked) {
    if (!locked) return {};
    const std::map<int, int> levels = LockLevels();
    auto it = levels.find(headId);
    if (it == levels.end()) return {};  // the head table keeps every other head unlocked
    if (it->second == kNoLevel) return MainMenuUICtrl::getContentTxt("214");
    return TipPanel::FillPlaceholder(MainMenuUICtrl::getContentTxt("170"), std::to_string(it->second));
}

// The early return avoids a division by zero, and the clamp keeps surplus experience from
// overfilling the bar: 30 of 120 gives 0.25, 150 of 120 gives 1.
float HeadCtrl::ExpFill(int exp, int need) {
    if (need <= 0) return 1.0f;
    return std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f);
}

void HeadCtrl::OnStart() {
    Init();
}

// Meant to run once per panel, from OnStart: it adds listeners without removing earlier ones, so a
// second run would make each click act twice.
void HeadCtrl::Init() {
    selectID = kFirstHead;
    if (ui::Text* t = lockTxt.Get()) t->text.clear();
    lockTipDic = LockLevels();
    core::Ref<HeadCtrl> self(this);
    if (ui::Button* b = closeBt.Get())
        b->onClick.AddListener([self] {
            if (HeadCtrl* me = self.Get()) me->Hide();
        });
    if (ui::Button* b = useBt.Get())
        b->onClick.AddListener([self] {
            if (HeadCtrl* me = self.Get()) me->OnUseClick();
        });
    if (ui::Text* t = nameTxt.Get()) t->horizontalOverflow = static_cast<int>(ui::Text::Overflow::Wrap);

    PlayerInfoSystem::playerCurrentLevelExp.Subscribe(this, [self](int exp) {
        if (HeadCtrl* me = self.Get()) me->UpdateExp(exp);
    });
    PlayerInfoSystem::playerLevel.Subscribe(this, [self](int level) {
        if (HeadCtrl* me = self.Get()) me->Updateleve(level);
    });
    if (ui::InputField* field = nameInputFile.Get()) {
        // The field's limit is the profile's own name limit, so the two stay in step when
        // kMaxNameLength changes.
        field->characterLimit = static_cast<int>(PlayerInfoSystem::kMaxNameLength);
        field->onValueChanged.AddListener([](const std::string& text) {
            GameAnalysticCtrl::Instance().GA_EditName();
            PlayerInfoSystem::SetMyName(text);
            GA_Ctrl::EditName();
        });
    }
    if (ui::Button* b = openLevelRewardBt.Get())
        b->onClick.AddListener([] { PanelMgr::Instance().OpenPanel<LevelRewardCtrl>(LevelRewardCtrl::kResource); });

    PlayerInfoSystem::MyHeadSp.Subscribe(this, [self](const std::string& head) {
        HeadCtrl* me = self.Get();
        if (ui::Image* img = me ? me->headImg.Get() : nullptr) img->SetSprite(head);
    });
    PlayerInfoSystem::MyName.Subscribe(this, [self](const std::string& name) {
        HeadCtrl* me = self.Get();
        if (ui::InputField* field = me ? me->nameInputFile.Get() : nullptr) field->SetText(name);
    });

    core::GameObject* bar = headBar.Get();
    const int heads = bar ? bar->transform()->childCount() : 0;
    ui::ToggleGroup* group = bar ? bar->GetComponent<ui::ToggleGroup>() : nullptr;
    for (int j = 0; j < heads; ++j) {
        core::GameObject* child = bar->transform()->GetChild(j)->gameObject();
        auto* toggle = child->GetComponent<ui::Toggle>();
        if (toggle && group) toggle->SetGroup(group);
        // A toggle also reports being switched off, as the previously chosen head does in a toggle
        // group; that report is ignored so that only the newly chosen head reaches OnHeadSelected.
        // The index j is captured by value because the loop variable is gone by then.
        if (toggle)
            toggle->onValueChanged.AddListener([self, j](bool on) {
                if (!on) return;
                if (HeadCtrl* me = self.Get()) me->OnHeadSelected(j);
            });
        if (core::GameObject* shade = HeadChild(bar, j, "bk/shadow")) shade->SetActive(IsLocked(kFirstHead + j));
        if (core::GameObject* pic = HeadChild(bar, j, "bk/head"))
            if (auto* img = pic->GetComponent<ui::Image>()) img->SetSprite("UI/head/" + std::to_string(kFirstHead + j));
    }
}

// Child 3 makes selectID 10004. An index outside the bar leaves the earlier selection as it was,
// so selectID keeps naming a head that the bar holds.
void HeadCtrl::OnHeadSelected(int child) {
    core::GameObject* bar = headBar.Get();
    if (!bar || child < 0 || child >= bar->transform()->childCount()) return;
    selectTraget = core::Ref<core::GameObject>(bar->transform()->GetChild(child)->gameObject());
    selectID = kFirstHead + child;
    const bool locked = IsLocked(selectID);
    if (ui::Button* b = useBt.Get()) b->gameObject()->SetActive(!locked);
    core::Logger::Info(std::to_string(selectID) + "    -----------toggleID");
    if (ui::Text* t = lockTxt.Get()) t->text = LockHint(selectID, locked);
}

void HeadCtrl::OnUseClick() {
    core::Logger::Info(std::to_string(selectID) + "    -----------useId");
    if (IsLocked(selectID)) return;  // the button hides for a locked head; a stray call changes nothing
    PlayerInfoSystem::SetMyHeadSp("UI/head/" + std::to_string(selectID));
}

// Redraws the lock shades from the profile. Show calls it because Init sets them just once, and a
// head may be unlocked between two openings.
void HeadCtrl::UpdateHeadState() {
    core::GameObject* bar = headBar.Get();
    const int heads = bar ? bar->transform()->childCount() : 0;
    for (int j = 0; j < heads; ++j)
        if (core::GameObject* shade = HeadChild(bar, j, "bk/shadow")) shade->SetActive(IsLocked(kFirstHead + j));
}

void HeadCtrl::Updateleve(int level) {
    if (ui::Text* t = levelTxt.Get()) t->text = std::to_string(level);
}

// The event carries the experience alone; the amount needed is read from the profile at this
// moment, so it has to be up to date before the experience value is raised.
void HeadCtrl::UpdateExp(int exp) {
    const int need = PlayerInfoSystem::playerCurrentFillExp;
    if (ui::Image* fill = expFillImg.Get()) fill->SetFillAmount(ExpFill(exp, need));
    if (ui::Text* t = expTxt.Get()) t->text = std::to_string(exp) + "/" + std::to_string(need);
}

void HeadCtrl::Show() {
    GameAnalysticCtrl::Instance().GA_Level();
    UITweenTool::Instance().UIShow(transform(), nullptr, true);
    ui::CanvasGroup* group = canvasGroup.Get();
    if (group) {
        // A fade still running on the group would go on changing the alpha after it is set to 1,
        // so it is killed first.
        tween::Kill(group);
        group->SetAlpha(1.0f);
        group->interactable = true;
        group->blocksRaycasts = true;
        core::Ref<HeadCtrl> self(this);
        // Registers Hide for the back button, so leaving that way takes the same path as closeBt.
        if (AndroidBack* back = AndroidBack::instance.Get())
            back->PushBackStack(group, [self] {
                if (HeadCtrl* me = self.Get()) me->Hide();
            });
    }
    UpdateHeadState();
}

void HeadCtrl::Hide() {
    UITweenTool::FadeOutGroup(transform(), canvasGroup.Get());
}
