// Static events that single classes own. Each owner derives from its holder
// below, so `LoadingTxt::loadingFinishEvent` exists before the owner's own code
// (and before any listener's) runs.
#pragma once

#include "game/frame/GameEvent.h"
#include "game/frame/Language.h"

// class LoadingTxt : public core::Behaviour, public LoadingTxtEvents
struct LoadingTxtEvents {
    class LoadingFinishEvent : public GameEventBus<> {};
    static inline constinit LoadingFinishEvent loadingFinishEvent{};  ///< the loading counter completed
};

// class LoadingUICtrl : public core::Behaviour, public LoadingUICtrlEvents
struct LoadingUICtrlEvents {
    static inline constinit StartGameEvent startGameEvt{};  ///< false holds the match systems, true runs them
};

// class JoystickCtrl : public core::Behaviour, public JoystickCtrlEvents
struct JoystickCtrlEvents {
    class JoyStickShow : public GameEventBus<bool> {};
    static inline constinit JoyStickShow joyStickShow{};  ///< show or hide; nothing in the game raises it
};

// class SpikeWeedTimeCtrl : public core::Behaviour, public SpikeWeedTimeCtrlEvents
struct SpikeWeedTimeCtrlEvents {
    class SpikeStatusEvent : public GameEventBus<bool> {};  ///< true: spikes up
    static inline constinit SpikeStatusEvent spikeStatusEvt{};
};

// class GlobalPersistanceData : public GlobalPersistanceDataEvents
struct GlobalPersistanceDataEvents {
    class CurrentLanguageChange : public GameEventBus<Language> {};
    static inline constinit CurrentLanguageChange CurrentLanguageChangeEvent{};  ///< the player changed the language
};
