// The entry of the application: brings up every process-wide manager once, in
// a fixed order, saves the collection holders on focus loss and quit, and stops
// and restarts game time with focus.
#pragma once

#include <functional>
#include <string_view>

#include "game/frame/Singleton.h"

class Init : public MonoSingleton<Init> {
public:
    // Set by the first first-frame hook of the process, never cleared.
    static inline bool isInit = false;

    void OnCreate() override;
    void OnStart() override;
    void OnFocus(bool hasFocus) override;
    void OnQuit() override;

    void PauseOtherMusic();
    // Asks the native side to drop its splash; bound by scene data if at all.
    void Load();

    // Told the name of each manager just before start-up or saving reaches it.
    using StepObserver = std::function<void(std::string_view)>;
    static void SetStepObserver(StepObserver observer) { observer_ = std::move(observer); }
    // Back to a fresh process (tests).
    static void ResetForTests();

private:
    static void Step(std::string_view manager);
    void SaveCollections(bool quitting);

    // The start-up's own guard: a second Init made in the same frame as the first
    // must not run it again, and setting isInit here would skip usage step "a".
    static inline bool startupRan_ = false;
    static inline StepObserver observer_;
};
