/*
 * Picks a canvas scaler's match value from height over width and applies it to the scaler on the
 * same object; without one, only the ratio is logged.
 */
#include "game/frame/FitSCreen.h"

#include "platform/core/Log.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace {
float ScreenRatio() {
    return static_cast<float>(render::Screen::height()) / static_cast<float>(render::Screen::width());
}
}  // namespace

float CanvasMatchFor(int screenWidth, int screenHeight) {
    // The casts matter, as integer division would drop the fraction. 1080 by 1920 gives 1.78 and
    // so 0.3; 1920 by 1080 gives exactly 0.5625, which is not above the limit, and so 1.
    const float ratio = static_cast<float>(screenHeight) / static_cast<float>(screenWidth);
    return ratio > 0.5625f ? 0.3f : 1.0f;
}

void FitCanvasScaler(ui::CanvasScaler& scaler) {
    scaler.matchWidthOrHeight = CanvasMatchFor(render::Screen::width(), render::Screen::height());
}

void FitSCreen::Fit() {
    if (auto* scaler = GetComponent<ui::CanvasScaler>()) FitCanvasScaler(*scaler);
    core::Logger::Info(core::Str(ScreenRatio(), "bizhi1"));
}
