#include "game/services/ShareScript.h"

#include "game/data/Config_Android.h"
#include "game/services/StoreLink.h"
#include "platform/core/Log.h"
#include "platform/native/NativeWrapper.h"

void ShareScript::OnStart() {
    if (!instance) instance = this;
    if (blnInitNativeShare) return;
    blnInitNativeShare = true;
    // The share sheet reports success and cancel only to the log.
}

void ShareScript::ShareWithNative() {
    core::Logger::Info("begain share");
    StartRoutine(ShareRoutine());
}

// Only the link goes out: no picture of the screen is taken or written.
core::Routine ShareScript::ShareRoutine() {
    co_await core::EndOfFrame{};
    co_await core::WaitSeconds{0.3f};
    if (std::optional<std::string> link = storelink::CheckedAddress(storelink::kShareLinkSetting)) {
        core::Logger::Info(core::Str("share: ", Config_Android::Get().SHARE_TEXT));
        if (native::NativeWrapper* wrapper = native::CurrentWrapper()) wrapper->Share(*link);
    }
    co_await core::WaitSeconds{1.0f};
}
