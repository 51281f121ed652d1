// The frame's draw list: coloured and textured triangles in logical screen
// pixels, by layer, built from the scene's drawables and painted by a back end.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/Image.h"

namespace render {

enum class DrawLayer { Ground = 0, World = 1, WorldOverlay = 2, Screen = 3 };

// One corner: logical screen pixels (origin bottom-left, Y up), colour, texture coordinate.
struct DrawVertex {
    float x = 0, y = 0;
    uint8_t r = 255, g = 255, b = 255, a = 255;
    float u = 0, v = 0;
};

struct DrawCommand {
    DrawLayer layer = DrawLayer::World;
    int order = 0;    ///< within a layer, lower first
    float depth = 0;  ///< world layers: farther first at equal order
    uint64_t sequence = 0;
    std::shared_ptr<Image> image;  ///< null for flat colour
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
    uint32_t firstVertex = 0;
    bool opaque = false;    ///< flat colour, every corner fully opaque: no blending needed
    bool axisRect = false;  ///< one screen-aligned quad of one colour (texture upright): a fast path
};

// What a drawable adds: its axis-aligned screen bounds, for tests and hit checks.
struct ScreenRect {
    float x = 0, y = 0, width = 0, height = 0;  ///< bottom-left corner, logical pixels
    [[nodiscard]] bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
};

class DrawList {
public:
    void Clear();
    void SetClearColor(core::Color c) { clearColor_ = c; }
    [[nodiscard]] core::Color clearColor() const { return clearColor_; }

    // Starts a command; vertices and triangles added next belong to it.
    void Begin(DrawLayer layer, int order, float depth = 0, std::shared_ptr<Image> image = nullptr);
    // Returns the index of the vertex within the list.
    uint32_t AddVertex(const DrawVertex& v);
    uint32_t AddVertex(float x, float y, core::Color c, float u = 0, float v = 0);
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
    void AddQuad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        AddTriangle(a, b, c);
        AddTriangle(a, c, d);
    }
    void End();

    // Commands in paint order (layer, order, then depth for world layers, then sequence).
    [[nodiscard]] std::vector<const DrawCommand*> Sorted() const;
    void Sorted(std::vector<const DrawCommand*>& out) const;  ///< reuses `out`'s storage
    [[nodiscard]] const std::vector<DrawCommand>& commands() const { return commands_; }
    [[nodiscard]] const std::vector<DrawVertex>& vertices() const { return vertices_; }
    [[nodiscard]] const std::vector<uint32_t>& indices() const { return indices_; }
    [[nodiscard]] size_t triangleCount() const { return indices_.size() / 3; }

private:
    [[nodiscard]] bool IsAxisRect(const DrawCommand& cmd) const;
    std::vector<DrawCommand> commands_;
    std::vector<DrawVertex> vertices_;
    std::vector<uint32_t> indices_;
    core::Color clearColor_ = core::Color(0.11f, 0.16f, 0.13f, 1.0f);
    bool open_ = false;
};

[[nodiscard]] inline uint8_t ToByte(float channel) {
    float c = channel < 0 ? 0 : (channel > 1 ? 1 : channel);
    return static_cast<uint8_t>(c * 255.0f + 0.5f);
}

}  // namespace render
