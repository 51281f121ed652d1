// Pixels a drawable can show: sprites from PNG files and rasterised text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct SDL_Surface;

namespace render {

// An RGBA surface with an identity that back ends key their textures by.
class Image {
public:
    explicit Image(SDL_Surface* surface);  ///< takes ownership
    ~Image();
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    [[nodiscard]] SDL_Surface* surface() const { return surface_; }
    [[nodiscard]] uint64_t id() const { return id_; }
    [[nodiscard]] int width() const;
    [[nodiscard]] int height() const;

private:
    SDL_Surface* surface_;
    uint64_t id_;
};

// A sprite resource: "resources/<path>.png" in the asset roots, loaded with
// core::Resources::Load<Sprite>("UI/coin").
class Sprite {
public:
    std::string path;
    std::shared_ptr<Image> image;
    [[nodiscard]] int width() const { return image ? image->width() : 0; }
    [[nodiscard]] int height() const { return image ? image->height() : 0; }
};

// Loads a PNG into 32-bit RGBA; null with `error` set when it cannot.
std::shared_ptr<Image> LoadPng(const std::string& file, std::string& error);

void RegisterSpriteLoader();

}  // namespace render
