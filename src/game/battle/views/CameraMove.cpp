// Pan and zoom of a player-moved camera.
#include "game/battle/views/CameraMove.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/ui/EventSystem.h"

namespace {

// Turns touches into camera motion in two stages. Each frame OnUpdate compares the finger count
// with flags kept from earlier frames, then lets Pan shift the pan point or Zoom change the size
// or distance. These two only set goals; the easing at the end of OnUpdate moves the camera, so it
// keeps gliding after the fingers lift. The flags must be updated after Pan and the pinch start
// check have read them, since both need the earlier state.
bool OverUi(const input::Touch& touch) {
    const ui::EventSystem* events = ui::EventSystem::current();
    return events != nullptr && events->RaycastTop(touch.position) != nullptr;
}

bool Moved(const input::Touch& touch) {
    return touch.phase == input::TouchPhase::Moved;
}

}  // namespace

// The first goal lies `distance` behind the placed position, so at the default of 10 the camera
// glides back 10 units after the start.
void CameraMove::OnStart() {
    camera_ = core::Ref<render::Camera>(gameObject()->GetComponent<render::Camera>());
    m_CameraOffset = transform()->position();
}

bool CameraMove::MainIsOrthographic() const {
    const render::Camera* main = render::Camera::main();
    return main != nullptr && main->orthographic;
}

void CameraMove::OnUpdate() {
    render::Camera* camera = camera_.Get();
    if (camera == nullptr) return;
    const float seconds = core::Engine::Current().deltaTime();
    const int touches = input::Input::touchCount();
    if (touches == 1) {
        const input::Touch touch = input::Input::GetTouch(0);
        // With no touches m_IsSingleFinger keeps its value, so a fresh tap is recognised by its
        // Began phase and a finger left over from a pinch by the flag. isOnUI stays set until all
        // fingers are up.
        if (touch.phase == input::TouchPhase::Began || !m_IsSingleFinger) {
            lastSingleTouchPosition = touch.position;
            if (OverUi(touch)) isOnUI = true;
        }
        if (Moved(touch) && !isOnUI) Pan(touch.position);
        m_IsSingleFinger = true;
        twoFingers_ = false;
    } else if (touches >= 2) {
        const input::Touch first = input::Input::GetTouch(0);
        const input::Touch second = input::Input::GetTouch(1);
        // The pinch is measured from where it began, also when both fingers came down together.
        if (m_IsSingleFinger || !twoFingers_) {
            oldPosition1 = first.position;
            oldPosition2 = second.position;
        }
        if (Moved(first) || Moved(second)) Zoom(first.position, second.position);
        m_IsSingleFinger = false;
        twoFingers_ = true;
    } else {
        isOnUI = false;
        twoFingers_ = false;
    }

    core::Transform* t = transform();
    targetPos = m_CameraOffset - t->forward() * distance;
    // At speed 10 a frame of 0.02 s covers 0.2 of the remaining way. The clamp makes frames of 0.1
    // s or longer land on the goal instead of overshooting it.
    const float step = core::Mathf::Clamp01(seconds * speed);
    if (MainIsOrthographic()) {
        if (std::abs(camera->orthographicSize - size) <= 0.001f) camera->orthographicSize = size;
        camera->orthographicSize += (size - camera->orthographicSize) * step;
    }
    const core::Vector3 at = t->position();
    // The limit is squared, so the camera snaps within 0.01 units; the Lerp below then starts at
    // its goal and changes nothing.
    if ((targetPos - at).SqrMagnitude() <= 0.0001f) t->SetPosition(targetPos);
    t->SetPosition(core::Vector3::Lerp(t->position(), targetPos, step));
}

void CameraMove::Pan(core::Vector2 p) {
    // The first single-finger frame after a pinch only takes its starting point.
    if (!m_IsSingleFinger) return;
    render::Camera* camera = camera_.Get();
    const core::Vector3 w0 = camera->ScreenToWorldPoint({lastSingleTouchPosition.x, lastSingleTouchPosition.y, -1.0f});
    const core::Vector3 w1 = camera->ScreenToWorldPoint({p.x, p.y, -1.0f});
    const float dx = w1.x - w0.x;
    const float dz = w1.z - w0.z;
    const float h = transform()->position().y;
    // A point behind a perspective camera moves mirrored, so the signs turn with the projection.
    const float sign = MainIsOrthographic() ? -1.0f : 1.0f;
    // Scaled by camera height: at sensitivity 0.2, dx 0.5 and height 10 the pan point shifts by 1
    // unit.
    m_CameraOffset.x += sign * sensitivity * dx * h;
    m_CameraOffset.z += sign * sensitivity * dz * h;
    // Clamping the stored pan point, not the camera, means a drag past the edge builds up no
    // excess, and dragging back responds at once.
    m_CameraOffset.x = core::Mathf::Clamp(m_CameraOffset.x, xMin, xMax);
    m_CameraOffset.z = core::Mathf::Clamp(m_CameraOffset.z, zMin, zMax);
    lastSingleTouchPosition = p;
}

void CameraMove::Zoom(core::Vector2 p1, core::Vector2 p2) {
    const float seconds = core::Engine::Current().deltaTime();
    // Fingers spreading from 100 to 150 in 0.02 s give a change of 1 at scaleFactor 1, so distance
    // goes from 10 to 9.
    const float change =
        (core::Vector2::Distance(p1, p2) - core::Vector2::Distance(oldPosition1, oldPosition2)) * scaleFactor * seconds;
    if (MainIsOrthographic()) {
        size = core::Mathf::Clamp(size - change, minSize, maxSize);
    } else {
        distance = core::Mathf::Clamp(distance - change, minDistance, maxDistance);
    }
    oldPosition1 = p1;
    oldPosition2 = p2;
}

void RegisterCameraMoveType() {
    core::RegisterType<CameraMove>("CameraMove")
        .Field("sensitivity", &CameraMove::sensitivity)
        .Field("speed", &CameraMove::speed)
        .Field("distance", &CameraMove::distance)
        .Field("size", &CameraMove::size)
        .Field("scaleFactor", &CameraMove::scaleFactor)
        .Field("maxDistance", &CameraMove::maxDistance)
        .Field("minDistance", &CameraMove::minDistance)
        .Field("maxSize", &CameraMove::maxSize)
        .Field("minSize", &CameraMove::minSize)
        .Field("xMin", &CameraMove::xMin)
        .Field("xMax", &CameraMove::xMax)
        .Field("zMin", &CameraMove::zMin)
        .Field("zMax", &CameraMove::zMax);
}
