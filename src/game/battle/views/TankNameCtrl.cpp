// A tank's name label: name, outline colour, flag, level and visibility.
#include "game/battle/views/TankNameCtrl.h"

#include <array>

#include "game/data/MyInfoData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

// Both views point at string literals in the table below, so an entry owns nothing and its text
// lives as long as the program.
struct ShippedFlagEntry {
    std::string_view country;
    std::string_view sprite;
};

// The flags the sprite descriptions ship (assets/art/sprites.json), one per country of the
// name table.
constexpr std::array<ShippedFlagEntry, 20> kFlags{{
    {"美国", "UI/Resources/flag/美国"},
    {"英国", "UI/Resources/flag/英国"},
    {"德国", "UI/Resources/flag/德国"},
    {"日本", "UI/Resources/flag/日本"},
    {"法国", "UI/Resources/flag/法国"},
    {"韩国", "UI/Resources/flag/韩国"},
    {"巴西", "UI/Resources/flag/巴西"},
    {"俄罗斯", "UI/Resources/flag/俄罗斯"},
    {"土耳其", "UI/Resources/flag/土耳其"},
    {"越南", "UI/Resources/flag/越南"},
    {"泰国", "UI/Resources/flag/泰国"},
    {"瑞典", "UI/Resources/flag/瑞典"},
    {"丹麦", "UI/Resources/flag/丹麦"},
    {"葡萄牙", "UI/Resources/flag/葡萄牙"},
    {"沙特阿拉伯", "UI/Resources/flag/沙特阿拉伯"},
    {"西班牙", "UI/Resources/flag/西班牙"},
    {"意大利", "UI/Resources/flag/意大利"},
    {"加拿大", "UI/Resources/flag/加拿大"},
    {"墨西哥", "UI/Resources/flag/墨西哥"},
    {"中国", "UI/Resources/flag/中国"},
}};

}  // namespace

// Compares whole names one by one, so a partial or differently spelled country finds nothing. The
// empty result is the signal on which SetFlag falls back to another flag.
std::string_view TankNameCtrl::ShippedFlag(std::string_view country) {
    for (const ShippedFlagEntry& flag : kFlags)
        if (flag.country == country) return flag.sprite;
    return {};
}

// Subscribes first and then paints the present state by hand. The groups cover every tank, not
// just this label's, so the handlers filter with Mine, which needs `id` to be set before this
// runs.
void TankNameCtrl::OnStart() {
    GameContext& game = Contexts::sharedInstance().game();
    using On = ecs::GroupListeners::On;
    ecs::Group& rendered = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Render()}));
    listeners_.Listen(game, rendered, On::Added, [this](ecs::Entity* e) { RenderName(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, rendered, On::Updated, [this](ecs::Entity* e) { RenderName(static_cast<GameEntity*>(e)); });
    ecs::Group& levels = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Level()}));
    listeners_.Listen(game, levels, On::Added, [this](ecs::Entity* e) { LevelAdd(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, levels, On::Updated, [this](ecs::Entity* e) { LevelUpdate(static_cast<GameEntity*>(e)); });

    GameEntity* entity = tank.Get();
    // The level it already has, so the label never shows the template's text.
    if (entity) LevelUpdate(entity);
    if (ui::Text* name = nameText.Get()) {
        // Without a name the label keeps its template's text, flag and outline.
        if (!entity || !entity->hasName()) return;
        // A player types their name: it must read as itself, never as colour tags.
        const std::string& typed = entity->name().name;
        // Escaping is applied only when the label parses rich text; a plain label takes the typed
        // characters as they are.
        name->SetText(name->supportRichText ? ui::EscapeRichText(typed) : typed);
    }
    if (ui::Image* flag = flagImg.Get()) {
        // A tank without a flag component is passed on as kNoFlag, which keeps the image active
        // but transparent. An entity that is gone or is no tank has its flag object switched off
        // instead.
        const bool isTank = entity && entity->isTank();
        flag->gameObject()->SetActive(isTank);
        if (isTank) SetFlag(entity->hasFlag() ? entity->flag().flagName : std::string(kNoFlag));
    }
    if (ui::Outline* outline = NameOutline.Get())
        outline->effectColor = id == MyInfoData::ID ? MyNameColor : OtherNameColor;
}

void TankNameCtrl::OnDestroy() {
    // The listeners capture `this`, so they must be dropped before the label goes away.
    listeners_.Clear();
}

void TankNameCtrl::SetFlag(const std::string& flagName) {
    ui::Image* flag = flagImg.Get();
    if (!flag) return;
    // Only the alpha changes here and the old sprite stays in place; a later call with a country
    // must therefore set the alpha back to 1 first.
    if (flagName == kNoFlag) {
        flag->color = core::Color(1, 1, 1, 0);
        return;
    }
    flag->color = core::Color(1, 1, 1, 1);
    std::string_view sprite = ShippedFlag(flagName);
    if (sprite.empty()) {
        // Reported as a missing flag resource is, then the fall-back is shown.
        core::ErrorChannel::Report("UI/Resources/flag/" + flagName + ".png");
        // This lookup relies on kFallbackCountry having a row in kFlags; without that row an empty
        // path would reach SetSprite.
        sprite = ShippedFlag(kFallbackCountry);
    }
    flag->SetSprite(std::string(sprite));
}

// Hides through the group's alpha rather than by deactivating the object, so the label goes on
// receiving level and visibility events while hidden.
void TankNameCtrl::Render(bool isRender) {
    if (ui::CanvasGroup* group = cg.Get()) group->SetAlpha(isRender ? 1.0f : 0.0f);
}

void TankNameCtrl::RenderName(GameEntity* e) {
    if (Mine(e) && e->hasRender()) Render(e->render().isRender);
}

void TankNameCtrl::LevelAdd(GameEntity* e) {
    LevelUpdate(e);
}

// Mine reads through `e`, so it must not be null; OnStart checks its handle before calling. Level
// 7 gives "Lv.7".
void TankNameCtrl::LevelUpdate(GameEntity* e) {
    if (!Mine(e) || !e->hasLevel()) return;
    if (ui::Text* level = LvText.Get()) level->SetText("Lv." + std::to_string(e->level().Level));
}

void RegisterTankNameCtrlType() {
    // `tank` is left out of the fields because the overlay writes it at run time.
    core::RegisterType<TankNameCtrl>("TankNameCtrl")
        .Field("id", &TankNameCtrl::id)
        .Field("nameText", &TankNameCtrl::nameText)
        .Field("NameOutline", &TankNameCtrl::NameOutline)
        .Field("MyNameColor", &TankNameCtrl::MyNameColor)
        .Field("OtherNameColor", &TankNameCtrl::OtherNameColor)
        .Field("LvText", &TankNameCtrl::LvText)
        .Field("flagImg", &TankNameCtrl::flagImg)
        .Field("cg", &TankNameCtrl::cg);
}
