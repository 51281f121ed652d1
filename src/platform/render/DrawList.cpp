// Building and ordering the frame's draw list.
#include "platform/render/DrawList.h"

#include <algorithm>

namespace render {

// Vertex indices and the pointers handed out by Sorted are void after this.
void DrawList::Clear() {
    commands_.clear();
    vertices_.clear();
    indices_.clear();
    open_ = false;
}

void DrawList::Begin(DrawLayer layer, int order, float depth, std::shared_ptr<Image> image) {
    if (open_) End();
    DrawCommand cmd;
    cmd.layer = layer;
    cmd.order = order;
    cmd.depth = depth;
    // End may remove the last command, and its number is then used again; the numbers still rise
    // in list order.
    cmd.sequence = commands_.size();
    cmd.image = std::move(image);
    cmd.firstIndex = static_cast<uint32_t>(indices_.size());
    cmd.firstVertex = static_cast<uint32_t>(vertices_.size());
    commands_.push_back(std::move(cmd));
    open_ = true;
}

// The returned index counts over the whole list, not from the command's first vertex, and goes to
// AddTriangle as it is.
uint32_t DrawList::AddVertex(const DrawVertex& v) {
    vertices_.push_back(v);
    return static_cast<uint32_t>(vertices_.size() - 1);
}

uint32_t DrawList::AddVertex(float x, float y, core::Color c, float u, float v) {
    return AddVertex(DrawVertex{x, y, ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a), u, v});
}

void DrawList::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

// Only one command is open at a time, so everything from firstVertex and firstIndex to the end of
// the arrays belongs to it. A command without triangles is removed, though its vertices stay,
// which leaves the indices already handed out unchanged.
void DrawList::End() {
    if (!open_) return;
    DrawCommand& cmd = commands_.back();
    cmd.indexCount = static_cast<uint32_t>(indices_.size()) - cmd.firstIndex;
    if (cmd.indexCount == 0) {
        commands_.pop_back();
    } else {
        // Opaque means no image and alpha 255 at each vertex; a single 254 makes the whole command
        // blend.
        cmd.opaque = !cmd.image;
        for (size_t i = cmd.firstVertex; i < vertices_.size() && cmd.opaque; ++i) cmd.opaque = vertices_[i].a == 255;
        cmd.axisRect = IsAxisRect(cmd);
    }
    open_ = false;
}

// Four corners as AddQuad leaves them (bottom-left, top-left, top-right,
// bottom-right), one colour, texture coordinates upright and whole.
bool DrawList::IsAxisRect(const DrawCommand& cmd) const {
    if (cmd.indexCount != 6 || vertices_.size() - cmd.firstVertex != 4) return false;
    const DrawVertex* v = &vertices_[cmd.firstVertex];
    for (int i = 1; i < 4; ++i)
        if (v[i].r != v[0].r || v[i].g != v[0].g || v[i].b != v[0].b || v[i].a != v[0].a) return false;
    if (v[0].x != v[1].x || v[2].x != v[3].x || v[0].y != v[3].y || v[1].y != v[2].y) return false;
    // Strict comparisons turn away empty and flipped rectangles, which stay ordinary triangles.
    if (!(v[0].x < v[2].x && v[0].y < v[1].y)) return false;
    // The back end copies the whole image upright into the rectangle, so a partial or flipped
    // mapping must not pass.
    if (cmd.image) {
        if (v[0].u != 0 || v[0].v != 1 || v[1].u != 0 || v[1].v != 0 || v[2].u != 1 || v[2].v != 0 || v[3].u != 1 ||
            v[3].v != 1)
            return false;
    }
    return true;
}

std::vector<const DrawCommand*> DrawList::Sorted() const {
    std::vector<const DrawCommand*> out;
    Sorted(out);
    return out;
}

// The pointers lead into commands_, so they hold only until the next Begin or Clear. On the world
// layer, equal orders at depths 30 and 10 draw 30 first; other layers ignore depth.
void DrawList::Sorted(std::vector<const DrawCommand*>& out) const {
    out.clear();
    out.reserve(commands_.size());
    for (const auto& c : commands_) out.push_back(&c);
    std::stable_sort(out.begin(), out.end(), [](const DrawCommand* a, const DrawCommand* b) {
        if (a->layer != b->layer) return a->layer < b->layer;
        if (a->order != b->order) return a->order < b->order;
        // Painter's order on the world layer: what is farther from the camera goes first.
        if (a->layer == DrawLayer::World && a->depth != b->depth) return a->depth > b->depth;
        // Commands equal so far keep the order in which they were begun.
        return a->sequence < b->sequence;
    });
}

}  // namespace render
