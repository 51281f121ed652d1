// Render phase, presenting and screenshots.
#include "platform/render/RenderSystem.h"

#include <algorithm>

#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"
#include "platform/render/Drawable.h"
#include "platform/render/Image.h"
#include "platform/render/Text.h"

namespace render {

// Runs the render phase: gathers the scene's drawables into a draw list, then paints it for the
// window or into an offscreen software back end for screenshots. The handler installed by Attach
// fills frame_, and Present paints that stored list again whenever the host asks, with the overlay
// on top. Screenshot requests wait in shots_ until their frame comes, and FinishScreenshots counts
// those left over as failures.
RenderSystem& RenderSystem::Instance() {
    static RenderSystem system;
    return system;
}

void RenderSystem::Attach(core::Engine& engine) {
    if (engine_ == &engine && handler_) return;
    engine_ = &engine;
    handler_ = engine.AddPhaseHandler(core::Phase::Render, "render", [this] { OnRender(); });
}

void RenderSystem::Detach() {
    // The pointers are compared before engine_ is followed: when another engine or none is
    // current, it is dropped without being dereferenced.
    if (engine_ && handler_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
    engine_ = nullptr;
    handler_ = 0;
    frame_.Clear();
}

void RenderSystem::Build(DrawList& out) const {
    out.Clear();
    const Camera* camera = Camera::main();
    DrawContext ctx(out);
    ctx.camera = camera;
    if (camera) {
        ctx.pose = camera->pose();
        out.SetClearColor(camera->backgroundColor);
    }
    core::Engine* engine = core::Engine::HasCurrent() ? &core::Engine::Current() : nullptr;
    for (Drawable* d : Drawable::All()) {
        // Reset before the checks below, so a skipped drawable does not keep the last frame's
        // rectangle.
        d->drawn_ = false;
        d->lastRect_ = {};
        if (!d->gameObject() || !d->isActiveAndEnabled()) continue;
        // Without a camera there is no pose to place the world by, so only the screen layer is
        // drawn.
        if (!camera && d->drawLayer() != DrawLayer::Screen) continue;
        if (engine) {
            engine->Guard(d, "drawing", [&] { d->Emit(ctx); });
            out.End();  // a drawable that threw leaves its command closed
        } else {
            d->Emit(ctx);
        }
    }
    DebugDraw::Emit(out, camera);
}

void RenderSystem::OnRender() {
    // The debug layer holds one frame's items, drawn or not.
    struct ClearDebug {
        // Done in a destructor so that the early returns below clear the items too.
        ~ClearDebug() { DebugDraw::Clear(); }
    } clearDebug;
    // Ticked ahead of the early return, so cached text also ages in frames that build nothing.
    Fonts::Instance().Tick();
    int64_t frameNo = engine_ ? engine_->frameCount() : 0;
    bool shotDue = std::any_of(shots_.begin(), shots_.end(), [&](const Shot& s) { return s.frame == frameNo; });
    if (!window_ && !shotDue && !alwaysBuild_) return;
    Build(frame_);
    if (!shotDue) return;
    // The offscreen back end is kept between shots and made anew only when the logical screen size
    // changes.
    if (!offscreen_ || offscreen_->width() != Screen::width() || offscreen_->height() != Screen::height())
        offscreen_ = std::make_unique<SoftwareBackend>(Screen::width(), Screen::height());
    PaintInto(*offscreen_);
    for (auto it = shots_.begin(); it != shots_.end();) {
        if (it->frame != frameNo) {
            ++it;
            continue;
        }
        if (!offscreen_->ok() || !offscreen_->SavePng(it->file)) ++failed_;
        // A failed shot is removed as well, so it is counted once and not tried again.
        it = shots_.erase(it);
    }
}

void RenderSystem::PaintInto(Backend& backend) {
    backend.Paint(frame_);
    if (overlay_) {
        // The overlay has its own list, refilled at each paint, so frame_ keeps only the scene.
        overlayList_.Clear();
        overlay_(overlayList_);
        backend.PaintOver(overlayList_);
    }
}

void RenderSystem::Present(Backend& backend) {
    PaintInto(backend);
}

void RenderSystem::RequestScreenshot(int64_t frame, std::string file) {
    shots_.push_back({frame, std::move(file)});
}

int RenderSystem::FinishScreenshots() {
    for (const Shot& s : shots_) {
        core::ErrorChannel::Report(
            core::Str("screenshot \"", s.file, "\" not written: the run ended before frame ", s.frame));
        ++failed_;
    }
    shots_.clear();
    return failed_;
}

void RegisterTypes() {
    RegisterCameraType();
    RegisterDrawableTypes();
    RegisterSpriteLoader();
    core::FlagRegistry& flags = core::CommandLineFlags();
    // The check lets RegisterTypes run again without adding the flag twice.
    if (!flags.Has("--screenshot")) {
        core::FlagSpec spec;
        spec.name = "--screenshot";
        spec.kind = core::FlagKind::FrameFile;
        spec.valueName = "FRAME:FILE.png";
        spec.help = "write a PNG of what the window shows once frame FRAME has rendered (repeatable)";
        spec.apply = [](const core::FlagValue& v) {
            const auto& ff = std::get<core::FlagFrameFile>(v);
            RenderSystem::Instance().RequestScreenshot(ff.frame, ff.file);
        };
        flags.Add(std::move(spec));
    }
}

}  // namespace render
