// PNG sprites through SDL2_image, converted once to RGBA.
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <atomic>

#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"

namespace render {

namespace {
// Turns PNG files into RGBA images with process-wide ids and hooks them into the resource system
// as sprites. The sprite loader resolves a resource path to an asset file, passes it to LoadPng
// and wraps the image; a failure at either step returns null with the error text set. Ids start at
// 1 and only count up, so a new image does not take over the id of a freed one.
std::atomic<uint64_t> gNextImageId{1};
}

Image::Image(SDL_Surface* surface) : surface_(surface), id_(gNextImageId++) {}
Image::~Image() {
    if (surface_) SDL_FreeSurface(surface_);
}
int Image::width() const {
    return surface_ ? surface_->w : 0;
}
int Image::height() const {
    return surface_ ? surface_->h : 0;
}

std::shared_ptr<Image> LoadPng(const std::string& file, std::string& error) {
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (!loaded) {
        error = core::Str("cannot read the image \"", file, "\": ", IMG_GetError());
        return nullptr;
    }
    // The conversion makes a second surface, so the loaded one is freed whether or not it
    // succeeds.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!rgba) {
        error = core::Str("cannot convert the image \"", file, "\": ", SDL_GetError());
        return nullptr;
    }
    return std::make_shared<Image>(rgba);
}

void RegisterSpriteLoader() {
    core::Resources::RegisterLoader<Sprite>([](std::string_view path, std::string& error) -> std::shared_ptr<Sprite> {
        std::string rel = core::Str("resources/", path, ".png");
        auto file = core::FindAsset(rel);
        if (!file) {
            error = core::Str("sprite not found: \"", path, "\"");
            return nullptr;
        }
        auto image = LoadPng(file->string(), error);
        if (!image) return nullptr;
        auto sprite = std::make_shared<Sprite>();
        sprite->path = std::string(path);
        sprite->image = std::move(image);
        return sprite;
    });
}

}  // namespace render
