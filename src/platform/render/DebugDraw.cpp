/*
 * Gathers lines, boxes and labels in one queue shared by the whole process and turns them into
 * quads on a draw list. Line, Box and Label only append. Emit reads the queue without emptying it,
 * so the same items would be drawn again by a second Emit unless Clear runs in between. Lines stay
 * in world space until Emit projects them with a single camera pose, while boxes and labels are
 * already in logical pixels. The queue has no lock, so its callers must share one thread.
 */
#include "platform/render/DebugDraw.h"

#include <cmath>

#include "platform/render/Camera.h"
#include "platform/render/Text.h"

namespace render {

namespace {
struct Queue {
    std::vector<DebugDraw::WorldLine> lines;
    std::vector<DebugDraw::ScreenBox> boxes;
    std::vector<DebugDraw::ScreenLabel> labels;
};
// Built at the first call, so it is ready however early something is queued.
Queue& Items() {
    static Queue queue;
    return queue;
}
}  // namespace

void DebugDraw::Line(core::Vector3 from, core::Vector3 to, core::Color color) {
    Items().lines.push_back({from, to, color});
}
void DebugDraw::Box(ScreenRect rect, core::Color color) {
    Items().boxes.push_back({rect, color});
}
void DebugDraw::Label(float x, float y, std::string text, int fontSize, core::Color color) {
    Items().labels.push_back({x, y, std::move(text), fontSize, color});
}
// This is the live queue: it grows with later Line calls and is empty after Clear.
const std::vector<DebugDraw::WorldLine>& DebugDraw::lines() {
    return Items().lines;
}
const std::vector<DebugDraw::ScreenBox>& DebugDraw::boxes() {
    return Items().boxes;
}
const std::vector<DebugDraw::ScreenLabel>& DebugDraw::labels() {
    return Items().labels;
}

void DebugDraw::Clear() {
    Items().lines.clear();
    Items().boxes.clear();
    Items().labels.clear();
}

void DebugDraw::Emit(DrawList& out, const Camera* camera) {
    const Queue& q = Items();
    const float w = static_cast<float>(Screen::width());
    const float h = static_cast<float>(Screen::height());
    if (camera && !q.lines.empty()) {
        const Camera::Pose pose = camera->pose();
        // All lines share one command; if each of them is skipped below, End drops it.
        out.Begin(DrawLayer::WorldOverlay, kOrder);
        for (const WorldLine& line : q.lines) {
            core::Vector3 a = camera->ProjectToViewport(pose, line.from);
            core::Vector3 b = camera->ProjectToViewport(pose, line.to);
            // A segment that reaches behind the camera is left out rather than clipped.
            if (!camera->orthographic && (a.z < camera->nearClipPlane || b.z < camera->nearClipPlane)) continue;
            const float ax = a.x * w, ay = a.y * h, bx = b.x * w, by = b.y * h;
            const float dx = bx - ax, dy = by - ay;
            const float len = std::sqrt(dx * dx + dy * dy);
            // A line pointing straight at the camera projects to a single point and has no
            // direction to widen.
            if (len <= 0) continue;
            // Half the width, at right angles to the line: from (100, 200) to (300, 200) the
            // offset is (0, 1), so the quad covers y 199 to 201.
            const float nx = -dy / len * kLineWidth * 0.5f, ny = dx / len * kLineWidth * 0.5f;
            uint32_t v0 = out.AddVertex(ax + nx, ay + ny, line.color);
            uint32_t v1 = out.AddVertex(bx + nx, by + ny, line.color);
            uint32_t v2 = out.AddVertex(bx - nx, by - ny, line.color);
            uint32_t v3 = out.AddVertex(ax - nx, ay - ny, line.color);
            out.AddQuad(v0, v1, v2, v3);
        }
        out.End();
    }
    for (const ScreenBox& box : q.boxes) {
        // A command for each box lets DrawList::End recognise an upright rectangle, which needs
        // exactly four vertices in the command.
        out.Begin(DrawLayer::Screen, kOrder);
        const ScreenRect& r = box.rect;
        uint32_t v0 = out.AddVertex(r.x, r.y, box.color);
        uint32_t v1 = out.AddVertex(r.x, r.y + r.height, box.color);
        uint32_t v2 = out.AddVertex(r.x + r.width, r.y + r.height, box.color);
        uint32_t v3 = out.AddVertex(r.x + r.width, r.y, box.color);
        out.AddQuad(v0, v1, v2, v3);
        out.End();
    }
    for (const ScreenLabel& label : q.labels) {
        std::shared_ptr<Image> image = Fonts::Instance().Rasterize(label.text, label.fontSize);
        if (!image) continue;
        const float iw = static_cast<float>(image->width()), ih = static_cast<float>(image->height());
        // Whole-pixel edges keep the text image aligned with the screen's pixels: y 100 with a
        // height of 21 gives 89.5, rounded to 90.
        const float left = std::round(label.x), bottom = std::round(label.y - ih * 0.5f);
        // The higher order puts labels above boxes, whichever was queued first.
        out.Begin(DrawLayer::Screen, kOrder + 1, 0, image);
        uint32_t v0 = out.AddVertex(left, bottom, label.color, 0, 1);
        uint32_t v1 = out.AddVertex(left, bottom + ih, label.color, 0, 0);
        uint32_t v2 = out.AddVertex(left + iw, bottom + ih, label.color, 1, 0);
        uint32_t v3 = out.AddVertex(left + iw, bottom, label.color, 1, 1);
        out.AddQuad(v0, v1, v2, v3);
        out.End();
    }
}

}  // namespace render
