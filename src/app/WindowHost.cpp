// Window host: an SDL window, a fixed 30 Hz frame, focus pauses the game.
#include <SDL.h>

#include <chrono>

#include "app/Host.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/render/RenderSystem.h"

namespace app {

int RunWindow(core::Engine& engine, const HostOptions& options, RunSummary& summary) {
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        core::ErrorChannel::Report(core::Str("cannot open a window: ", SDL_GetError()));
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Tank Arena", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          options.screenWidth, options.screenHeight,
                                          SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!window) {
        core::ErrorChannel::Report(core::Str("cannot open a window: ", SDL_GetError()));
        SDL_Quit();
        return 1;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        core::ErrorChannel::Report(core::Str("cannot draw in the window: ", SDL_GetError()));
        SDL_DestroyWindow(window);
        SDL_Quit();
        return 1;
    }
    // The game sees the logical screen; the window scales it to fit, letterboxed.
    SDL_RenderSetLogicalSize(renderer, options.screenWidth, options.screenHeight);
    render::WindowBackend backend(renderer, options.screenWidth, options.screenHeight);
    render::RenderSystem::Instance().SetWindowBackend(&backend);

    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto tick = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / kFramesPerSecond));
    engine.SetRealClock([start] { return std::chrono::duration<double>(Clock::now() - start).count(); });
    const std::int64_t frames0 = engine.frameCount();
    auto next = Clock::now();
    bool running = true;
    bool focused = true;
    while (running) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) running = false;
            input::Input::QueueSdlEvent(event, options.screenWidth, options.screenHeight);
            input::TextInput::QueueSdlEvent(event);  // typed text for input fields
            if (event.type == SDL_WINDOWEVENT) {
                if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && focused) {
                    focused = false;
                    input::Input::Reset();  // keys released while away would stay held
                    engine.DeliverFocus(false);
                } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED && !focused) {
                    focused = true;
                    engine.DeliverFocus(true);
                }
            }
        }
        if (!running || core::CurrentDevice().QuitRequested()) break;

        auto now = Clock::now();
        if (now >= next) {
            // A fixed 30 Hz host tick whatever the display does; if far behind, skip ahead.
            if (now - next > tick * 5) next = now;
            // Ticks go on while the game is paused (no focus, or an advert holding
            // it, as a phone holds it), so --frames counts them as headless does.
            bool released = !options.advertGate || options.advertGate(1.0f / kFramesPerSecond);
            if (focused && released) engine.RunFrame(1.0f / kFramesPerSecond);
            next += tick;
            ++summary.ticks;
        }
        // Paused or not, the last frame (and any overlay) is shown again.
        render::RenderSystem::Instance().Present(backend);
        SDL_RenderPresent(renderer);
        if (options.ticks && summary.ticks >= *options.ticks) break;
        auto wait = next - Clock::now();
        if (wait > Clock::duration::zero())
            SDL_Delay(static_cast<Uint32>(std::chrono::duration_cast<std::chrono::milliseconds>(wait).count()));
    }
    engine.DeliverQuit();
    summary.gameFrames = engine.frameCount() - frames0;
    summary.gameSeconds = engine.time();
    summary.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
    render::RenderSystem::Instance().SetWindowBackend(nullptr);
    SDL_DestroyRenderer(renderer);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

}  // namespace app
