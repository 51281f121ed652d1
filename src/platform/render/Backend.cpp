// Painting draw lists with SDL_RenderGeometry, batched by texture.
#include "platform/render/Backend.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/core/Log.h"

namespace render {

// A derived destructor has to call DropTextures itself while its renderer still exists; by the
// time this one runs, the derived part that supplies renderer() is gone.
Backend::~Backend() = default;

void Backend::DropTextures() {
    for (auto& [id, t] : textures_)
        if (t.texture) SDL_DestroyTexture(t.texture);
    textures_.clear();
}

// Makes the texture at the first request for an image id and hands the same one back afterwards. A
// failed creation is cached as null too, so it is not retried at each draw, and Draw skips that
// image's commands.
SDL_Texture* Backend::TextureFor(const Image& image) {
    auto it = textures_.find(image.id());
    if (it == textures_.end()) {
        SDL_Texture* tex = image.surface() ? SDL_CreateTextureFromSurface(renderer(), image.surface()) : nullptr;
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        it = textures_.emplace(image.id(), CachedTexture{tex, 0}).first;
    }
    it->second.lastUsed = paints_;
    return it->second.texture;
}

void Backend::Paint(const DrawList& list) {
    SDL_Renderer* r = renderer();
    if (!r) return;
    core::Color c = list.clearColor();
    // Alpha is fixed at 255, so the cleared frame is opaque whatever alpha the clear colour
    // carries.
    SDL_SetRenderDrawColor(r, ToByte(c.r), ToByte(c.g), ToByte(c.b), 255);
    SDL_RenderClear(r);
    Draw(list);
}

void Backend::PaintOver(const DrawList& list) {
    if (renderer()) Draw(list);
}

// The list's indices count over its whole vertex array, so the vertices are converted once and
// each batch passes that same array with its own indices. Paint and PaintOver both come through
// here, and both advance the count that ages textures.
void Backend::Draw(const DrawList& list) {
    SDL_Renderer* r = renderer();
    ++paints_;
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    const auto& src = list.vertices();
    vertexBytes_.resize(src.size() * sizeof(SDL_Vertex));
    auto* verts = reinterpret_cast<SDL_Vertex*>(vertexBytes_.data());
    const float h = static_cast<float>(height_);
    // Logical screen is Y up from the bottom; SDL's is Y down from the top.
    for (size_t i = 0; i < src.size(); ++i) {
        const DrawVertex& v = src[i];
        // With a height of 720, a vertex at y 700 lands at SDL's y 20.
        verts[i].position = {v.x, h - v.y};
        verts[i].color = {v.r, v.g, v.b, v.a};
        verts[i].tex_coord = {v.u, v.v};
    }
    const auto& indices = list.indices();
    SDL_Texture* batchTexture = nullptr;
    bool batchOpaque = false;
    batch_.clear();
    // Sends out what was gathered under the current batchTexture and batchOpaque, so it has to run
    // before either changes, and before a rectangle is drawn directly, or the sorted order would
    // be lost.
    auto flush = [&] {
        // Opaque flat colour skips blending, which the software renderer does far more slowly.
        SDL_SetRenderDrawBlendMode(r, batchOpaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (!batch_.empty())
            SDL_RenderGeometry(r, batchTexture, verts, static_cast<int>(src.size()), batch_.data(),
                               static_cast<int>(batch_.size()));
        batch_.clear();
    };
    list.Sorted(sorted_);
    for (const DrawCommand* cmd : sorted_) {
        SDL_Texture* tex = cmd->image ? TextureFor(*cmd->image) : nullptr;
        if (cmd->image && !tex) continue;
        if (cmd->axisRect) {
            // Upright rectangles and labels: SDL's rectangle paths beat its triangle rasteriser by far.
            flush();
            // DrawList::IsAxisRect has checked that the four corners share one colour, so any
            // vertex can supply it, and that firstVertex is the bottom-left corner and firstVertex
            // + 2 the top-right.
            const DrawVertex& lo = src[indices[cmd->firstIndex]];
            const DrawVertex& bl = src[cmd->firstVertex];
            const DrawVertex& tr = src[cmd->firstVertex + 2];
            // SDL wants the top-left corner: on a height of 720, a rectangle from (10, 20) to
            // (110, 70) becomes x 10, y 650, width 100, height 50.
            SDL_FRect dst{bl.x, h - tr.y, tr.x - bl.x, tr.y - bl.y};
            if (tex) {
                SDL_SetTextureColorMod(tex, lo.r, lo.g, lo.b);
                SDL_SetTextureAlphaMod(tex, lo.a);
                SDL_RenderCopyF(r, tex, nullptr, &dst);
                // The modulation is stored on the cached texture, so it goes back to neutral for
                // the next use.
                SDL_SetTextureColorMod(tex, 255, 255, 255);
                SDL_SetTextureAlphaMod(tex, 255);
            } else {
                SDL_SetRenderDrawBlendMode(r, cmd->opaque ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
                SDL_SetRenderDrawColor(r, lo.r, lo.g, lo.b, lo.a);
                SDL_RenderFillRectF(r, &dst);
            }
            continue;
        }
        if (tex != batchTexture || cmd->opaque != batchOpaque) {
            flush();
            batchTexture = tex;
            batchOpaque = cmd->opaque;
        }
        for (uint32_t i = 0; i < cmd->indexCount; ++i) batch_.push_back(static_cast<int>(indices[cmd->firstIndex + i]));
    }
    flush();
    // Textures of images no longer drawn go after a few seconds.
    if (paints_ % 60 == 0) {
        for (auto it = textures_.begin(); it != textures_.end();) {
            // The sweep runs at every 60th draw. A texture last used at draw 59 survives draw 120
            // (61 draws old) and goes at draw 180 (121 draws old).
            if (paints_ - it->second.lastUsed > 120) {
                if (it->second.texture) SDL_DestroyTexture(it->second.texture);
                it = textures_.erase(it);
            } else {
                ++it;
            }
        }
    }
}

SoftwareBackend::SoftwareBackend(int width, int height) : Backend(width, height) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
    // If either step failed, renderer_ is still null, and Paint and PaintOver then do nothing.
    if (!renderer_) core::ErrorChannel::Report(core::Str("cannot create the software renderer: ", SDL_GetError()));
}

// Textures belong to the renderer and the renderer draws into the surface, so they are released in
// that order.
SoftwareBackend::~SoftwareBackend() {
    DropTextures();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

core::Color SoftwareBackend::PixelAt(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return core::Color::Clear();
    // Surface rows run from the top down: at height 720, y 0 reads row 719. The row offset uses
    // pitch because a row may take more bytes than its pixels do.
    int row = surface_->h - 1 - y;
    const auto* p = static_cast<const uint8_t*>(surface_->pixels) + row * surface_->pitch + x * 4;
    Uint8 r, g, b, a;
    SDL_GetRGBA(*reinterpret_cast<const Uint32*>(p), surface_->format, &r, &g, &b, &a);
    return core::Color::FromBytes(r, g, b, a);
}

bool SoftwareBackend::SavePng(const std::string& file) const {
    if (!surface_) return false;
    if (IMG_SavePNG(surface_, file.c_str()) != 0) {
        core::ErrorChannel::Report(core::Str("cannot write the screenshot \"", file, "\": ", IMG_GetError()));
        return false;
    }
    return true;
}

}  // namespace render
