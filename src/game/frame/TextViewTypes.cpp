// Registration of the text views, font fitters and font-size fitters.
#include "game/frame/TextViewTypes.h"

#include "game/frame/FontFiit.h"
#include "game/frame/FontMgr.h"
#include "game/frame/TextAutoFit.h"
#include "game/frame/TextFit.h"
#include "game/frame/TextView.h"
#include "platform/core/TypeRegistry.h"

void RegisterTextViewTypes() {
    // The flag is set before the first registration, so a repeated call returns at once and no
    // type is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TextView>("TextView").Field("String2Ids", &TextView::String2Ids);
    core::RegisterType<FontMgr>("FontMgr")
        .Field("cnTrade", &FontMgr::cnTrade)
        .Field("en", &FontMgr::en)
        .Field("th", &FontMgr::th);
    core::RegisterType<FontFiit>("FontFiit");
    core::RegisterType<TextAutoFit>("TextAutoFit");
    // Names TextAutoFit as the base, matching the class declaration, and comes after that type's
    // own registration.
    core::RegisterType<TextFit, TextAutoFit>("TextFit");
}
