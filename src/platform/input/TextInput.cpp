// Typed text between frames.
#include "platform/input/TextInput.h"

#include <SDL.h>

#include <mutex>

namespace input {

namespace {
// Typed text waits in gQueued under gMutex until BeginFrame makes it the frame's text in gFrame,
// so text arriving during a frame is first seen in the next one.
std::mutex gMutex;
std::string gQueued;
std::string gFrame;
bool gActive = false;
}  // namespace

void TextInput::Queue(std::string_view utf8) {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueued.append(utf8);
}

bool TextInput::QueueSdlEvent(const SDL_Event& event) {
    if (event.type != SDL_TEXTINPUT) return false;
    Queue(event.text.text);
    return true;
}

void TextInput::BeginFrame() {
    std::lock_guard<std::mutex> lock(gMutex);
    // The swap hands the queued text over without copying. It also leaves the last frame's text in
    // gQueued, so without the clear that text would come back a frame later.
    gFrame.swap(gQueued);
    gQueued.clear();
}

const std::string& TextInput::frameText() {
    return gFrame;
}

void TextInput::SetActive(bool active) {
    if (active == gActive) return;
    gActive = active;
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;  // headless: nothing to ask
    if (active)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

bool TextInput::active() {
    return gActive;
}

void TextInput::Reset() {
    std::lock_guard<std::mutex> lock(gMutex);
    gQueued.clear();
    gFrame.clear();
}

}  // namespace input
