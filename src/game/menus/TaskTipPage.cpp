/*
 * Shows one task kind's text and picture in a pop-up and closes it after a fixed time. Awake finds
 * the two widgets, and Active reads the kind from the page data, fills them and schedules the
 * close. The kind lookups are static and hold no state, so the task panel uses them for its rows
 * and both places show the same text and picture.
 */
#include "game/menus/TaskTipPage.h"

#include <any>
#include <array>
#include <map>

#include "game/data/TaskMgr.h"
#include "game/frame/MonoCtl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

// Indexed by kind, so the order must match kTextIds.
constexpr std::array<const char*, 8> kPictures = {
    "UI/task/击杀坦克总数", "UI/task/在游戏中升到xx级", "UI/task/使用不同的皮肤游戏", "UI/task/游戏局数",
    "UI/task/升级xx次",     "UI/task/一共发射炮弹",     "UI/task/看x次视频",          "UI/task/进行x次试玩",
};

// Text ids of the kinds other than 2, by kind.
constexpr std::array<int, 8> kTextIds = {255, 256, -1, 257, 258, 259, 260, 261};

}  // namespace

TaskTipPage::TaskTipPage() : TTUIPage(UIType::PopUp, UIMode::DoNothing, UICollider::None) {
    uiPath = "taskTipPanel";
}

std::optional<int> TaskTipPage::KindTextId(int kind, std::string_view tankModle) {
    if (kind < 0 || kind >= static_cast<int>(kTextIds.size())) return std::nullopt;
    // Kind 2 leaves this path before its -1 entry in the table could be returned.
    if (kind != 2) return kTextIds[static_cast<std::size_t>(kind)];
    static constexpr std::array<std::string_view, 7> kModels = {"tank1", "tank2", "tank3", "tank4",
                                                                "tank5", "tank6", "tank7"};
    // The text id follows the model's position: "tank3" is index 2 and gives 264. An unknown model
    // gives nothing.
    for (std::size_t i = 0; i < kModels.size(); ++i)
        if (tankModle == kModels[i]) return 262 + static_cast<int>(i);
    return std::nullopt;
}

std::optional<std::string> TaskTipPage::KindPicture(int kind) {
    if (kind < 0 || kind >= static_cast<int>(kPictures.size())) return std::nullopt;
    return std::string(kPictures[static_cast<std::size_t>(kind)]);
}

// A child that is not found leaves its reference empty, and Active then skips that widget.
void TaskTipPage::Awake(core::GameObject* go) {
    if (core::GameObject* txt = Find(go, "tipTxt")) tipText = txt->GetComponent<ui::Text>();
    if (core::GameObject* img = Find(go, "tipImg")) tipImg = img->GetComponent<ui::Image>();
}

void TaskTipPage::Active() {
    TTUIPage::Active();
    // The pointer form of any_cast gives null instead of throwing when the data holds another
    // type. The page then keeps its old content but still closes on time.
    const auto* data = std::any_cast<std::map<std::string, int>>(&m_data);
    const auto id = data ? data->find("id") : std::map<std::string, int>::const_iterator{};
    if (data && id != data->end()) {
        if (auto textId = KindTextId(id->second, TaskMgr::Instance().tankModle))
            if (ui::Text* text = tipText.Get()) text->SetText(MainMenuUICtrl::getContentTxt(std::to_string(*textId)));
        if (auto picture = KindPicture(id->second))
            if (ui::Image* image = tipImg.Get()) image->SetSprite(*picture);
    }
    MonoCtl::Instance().InvokeEvent([] { TTUIPage::ClosePage<TaskTipPage>(); }, kShowSeconds);
}
