// Back ends that paint a draw list: a window's SDL renderer, or a software
// renderer on an SDL surface for headless runs and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawList.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;

namespace render {

// Paints onto any SDL renderer whose logical size is the logical screen; keeps
// one texture per image it has seen, dropped when unused for a while.
class Backend {
public:
    Backend(int width, int height) : width_(width), height_(height) {}
    virtual ~Backend();
    Backend(const Backend&) = delete;
    Backend& operator=(const Backend&) = delete;

    [[nodiscard]] virtual SDL_Renderer* renderer() const = 0;
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }

    // Clears to the list's clear colour and draws every command in order.
    void Paint(const DrawList& list);
    // Draws on top of what is there (overlays).
    void PaintOver(const DrawList& list);
    [[nodiscard]] size_t textureCount() const { return textures_.size(); }

protected:
    void DropTextures();

private:
    struct CachedTexture {
        SDL_Texture* texture = nullptr;
        uint64_t lastUsed = 0;
    };
    SDL_Texture* TextureFor(const Image& image);
    void Draw(const DrawList& list);

    int width_, height_;
    std::unordered_map<uint64_t, CachedTexture> textures_;
    std::vector<uint8_t> vertexBytes_;  ///< SDL_Vertex array, reused
    std::vector<int> batch_;
    std::vector<const DrawCommand*> sorted_;
    uint64_t paints_ = 0;
};

class SoftwareBackend : public Backend {
public:
    SoftwareBackend(int width, int height);
    ~SoftwareBackend() override;

    [[nodiscard]] SDL_Renderer* renderer() const override { return renderer_; }
    [[nodiscard]] bool ok() const { return renderer_ != nullptr; }
    [[nodiscard]] SDL_Surface* surface() const { return surface_; }
    // The pixel at logical (x, y), origin bottom-left.
    [[nodiscard]] core::Color PixelAt(int x, int y) const;
    // Writes the surface as PNG; false (and a reported error) when it cannot.
    bool SavePng(const std::string& file) const;

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// The window's renderer, not owned; its logical size must be set to the logical screen.
class WindowBackend : public Backend {
public:
    WindowBackend(SDL_Renderer* renderer, int width, int height) : Backend(width, height), renderer_(renderer) {}
    ~WindowBackend() override { DropTextures(); }
    [[nodiscard]] SDL_Renderer* renderer() const override { return renderer_; }

private:
    SDL_Renderer* renderer_;
};

}  // namespace render
