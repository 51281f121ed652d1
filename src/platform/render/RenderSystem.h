// The renderer's part of the frame: builds the draw list from the scene's
// drawables in the render phase, paints it, and writes requested screenshots.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/render/Backend.h"
#include "platform/render/DrawList.h"

namespace render {

class RenderSystem {
public:
    static RenderSystem& Instance();

    // Adds the render-phase handler to `engine`; once per engine.
    void Attach(core::Engine& engine);
    void Detach();

    // Builds the scene's draw list now (the render phase does this when a back end or a screenshot wants it).
    void Build(DrawList& out) const;
    [[nodiscard]] const DrawList& frame() const { return frame_; }
    // Build in every render phase even with nothing to paint (tests, tools).
    void SetAlwaysBuild(bool always) { alwaysBuild_ = always; }

    // The window's back end: the host calls Present every loop, paused or not.
    void SetWindowBackend(Backend* backend) { window_ = backend; }
    // Paints the last built frame and the overlay; the host then shows the window.
    void Present(Backend& backend);

    // Drawn over the game in the window and in screenshots (the advert stand-in's overlay).
    using Overlay = std::function<void(DrawList&)>;
    void SetOverlay(Overlay overlay) { overlay_ = std::move(overlay); }

    // Writes a PNG of what the window shows once engine frame `frame` has rendered.
    void RequestScreenshot(int64_t frame, std::string file);
    // Reports screenshots whose frame never came; returns how many failed overall.
    int FinishScreenshots();
    [[nodiscard]] int failedScreenshots() const { return failed_; }

private:
    RenderSystem() = default;
    void OnRender();
    void PaintInto(Backend& backend);

    struct Shot {
        int64_t frame;
        std::string file;
    };
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
    DrawList frame_;
    DrawList overlayList_;
    Backend* window_ = nullptr;
    std::unique_ptr<SoftwareBackend> offscreen_;
    Overlay overlay_;
    std::vector<Shot> shots_;
    int failed_ = 0;
    bool alwaysBuild_ = false;
};

// Registers the renderer's types, the sprite loader and --screenshot.
void RegisterTypes();

}  // namespace render
