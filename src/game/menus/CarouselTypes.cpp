// Template types of the main menu's tank carousel and its small pieces.
#include "game/menus/CarouselTypes.h"

#include "game/menus/BufferBar.h"
#include "game/menus/GemPartical.h"
#include "game/menus/GetNewTankUICtrl.h"
#include "game/menus/Hexagram.h"
#include "game/menus/LoadCircle.h"
#include "game/menus/TankCommodityBTN.h"
#include "game/menus/TankSwipeArea.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

// Registers the carousel's component classes with the type registry, pairing each class and its
// listed fields with text names. Every registration is a chain that starts with the type's name
// and adds one name and member pointer per field. A static flag lets the first call do the work
// and turns later calls into no-ops, so callers needn't coordinate. A field left out of its chain
// stays unknown to the registry.
void RegisterCarouselTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // The strings are separate from the C++ identifiers: renaming a member doesn't change the name
    // it is registered under, so the two have to be kept in step by hand.
    core::RegisterType<TankCommodityBTN>("TankCommodityBTN")
        .Field("TankID", &TankCommodityBTN::TankID)
        .Field("CostValue", &TankCommodityBTN::CostValue)
        .Field("costType", &TankCommodityBTN::costType)
        .Field("ThisToggle", &TankCommodityBTN::ThisToggle)
        .Field("LockImage", &TankCommodityBTN::LockImage)
        .Field("lockSprite", &TankCommodityBTN::lockSprite)
        .Field("videoSprite", &TankCommodityBTN::videoSprite)
        .Field("CostText", &TankCommodityBTN::CostText);
    core::RegisterType<Hexagram>("Hexagram")
        .Field("fullStrength", &Hexagram::fullStrength)
        .Field("circle", &Hexagram::circle)
        .Field("startDirection", &Hexagram::startDirection);
    // Registered by name alone, with no fields listed.
    core::RegisterType<TankSwipeArea>("TankSwipeArea");
    core::RegisterType<LoadCircle>("LoadCircle").Field("speed", &LoadCircle::speed);
    // Field names repeat the members' spelling exactly, "traget" and "sanTimmer" included.
    core::RegisterType<GemPartical>("GemPartical")
        .Field("_obj", &GemPartical::_obj)
        .Field("traget", &GemPartical::traget)
        .Field("dis", &GemPartical::dis)
        .Field("sanTimmer", &GemPartical::sanTimmer)
        .Field("disTimer", &GemPartical::disTimer)
        .Field("quTimmer", &GemPartical::quTimmer)
        .Field("scal", &GemPartical::scal);
    // preBuffer is listed like the rest, although the bar's own code never reads it.
    core::RegisterType<BufferBar>("BufferBar")
        .Field("bufferGold", &BufferBar::bufferGold)
        .Field("bufferGem", &BufferBar::bufferGem)
        .Field("bufferExp", &BufferBar::bufferExp)
        .Field("goldTxt", &BufferBar::goldTxt)
        .Field("gemTxt", &BufferBar::gemTxt)
        .Field("expTxt", &BufferBar::expTxt)
        .Field("horizontal", &BufferBar::horizontal)
        .Field("preBuffer", &BufferBar::preBuffer);
    core::RegisterType<GetNewTankUICtrl>("GetNewTankUICtrl")
        .Field("canvasGroup", &GetNewTankUICtrl::canvasGroup)
        .Field("tankImg", &GetNewTankUICtrl::tankImg)
        .Field("BGBtn", &GetNewTankUICtrl::BGBtn)
        .Field("returnBtn", &GetNewTankUICtrl::returnBtn)
        .Field("ShareBtn", &GetNewTankUICtrl::ShareBtn)
        .Field("glowPartical", &GetNewTankUICtrl::glowPartical)
        .Field("EffectImg", &GetNewTankUICtrl::EffectImg);
}
