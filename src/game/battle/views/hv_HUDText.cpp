// The floating-number layer: taking pooled items, filling their sign and digit slots, and
// the once-a-frame pass that fades, drifts and places them over their targets.
#include "game/battle/views/hv_HUDText.h"

#include <memory>

#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// The newest layer takes over `instance`, even while an older one still exists; OnDestroy is
// written to allow for that overlap.
void hv_HUDText::OnCreate() {
    instance = this;
    GameEvent::evtGameOver.AddListener(this, &hv_HUDText::OnGameOver);
}

void hv_HUDText::OnDestroy() {
    GameEvent::evtGameOver.RemoveListener(this, &hv_HUDText::OnGameOver);
    // Only this layer's items go: a scene load may build the next layer before this one is gone.
    const core::Transform* parent = CanvasParent ? static_cast<core::Transform*>(CanvasParent.Get()) : transform();
    // Returning true drops the entry: for references whose item is already gone, and for this
    // layer's own items after destroying them. Items under another parent return false and stay
    // listed for the layer that owns them.
    std::erase_if(images, [&](const core::Ref<hv_Text>& ref) {
        hv_Text* item = ref.Get();
        if (!item) return true;
        if (!item->transform()->IsChildOf(parent) && !item->transform()->IsChildOf(transform())) return false;
        core::Destroy(item->gameObject());
        return true;
    });
    // A newer layer may already have put itself here, and clearing without the test would
    // disconnect it.
    if (instance == this) instance.Reset();
}

// Also stores the projected point in `screenPosition` as a side effect. The borders are exclusive,
// so a point at x = 0 counts as outside, and without a main camera everything does.
bool hv_HUDText::isInScreen(core::Vector3 position) {
    render::Camera* camera = render::Camera::main();
    if (!camera) return false;
    screenPosition = camera->WorldToScreenPoint(position);
    // A point behind the camera projects mirrored into the screen; it is not on it.
    return screenPosition.z > 0 && screenPosition.x > 0 && screenPosition.x < render::Screen::width() &&
           screenPosition.y > 0 && screenPosition.y < render::Screen::height();
}

// Compares only the part after the last slash, so a path ending in "/-5" answers to "-5". The
// result refers to an entry of numSprits, or to a static empty text when none matches, so it must
// not be kept across a change of that list.
const std::string& hv_HUDText::GetNumImage(std::string_view numName) const {
    static const std::string none;
    for (const std::string& path : numSprits) {
        const size_t slash = path.rfind('/');
        const std::string_view name =
            slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
        if (name == numName) return path;
    }
    return none;
}

// Looks the main camera up only while MCamera is empty, so a camera set in the scene takes
// precedence and one that was destroyed is replaced at the next call.
render::Camera* hv_HUDText::PlacementCamera() {
    if (!MCamera) MCamera = render::Camera::main();
    return MCamera.Get();
}

// Height of the target's collider on screen in whole pixels: a top at 420.6 and a bottom at 300
// give 120. Without a camera or collider it is 0, which makes the drift computed in Place zero as
// well.
int hv_HUDText::ScreenPosition(const core::Transform& t) {
    render::Camera* camera = PlacementCamera();
    const auto* collider = t.gameObject()->GetComponent<physics::Collider>();
    if (!camera || !collider) return 0;
    const physics::Bounds b = collider->bounds();
    const core::Vector3 half = core::Vector3::Up() * b.extents.y;
    const float top = camera->WorldToScreenPoint(b.center + half).y;
    const float bottom = camera->WorldToScreenPoint(b.center - half).y;
    return static_cast<int>(top - bottom);
}

void hv_HUDText::ResetXYcountervail(hv_Text& text) {
    text.Xcountervail = 0;
    text.Ycountervail = 0;
    if (text.Rect) text.Rect->SetAnchoredPosition({0, 0});
}

// Reuses the first inactive item and makes a new one only when all are showing, so the list grows
// to the largest number shown at once. The item is handed back inactive, and the caller activates
// it once the text is accepted. Dead references are removed first because the search dereferences
// each entry.
hv_Text* hv_HUDText::TakeItem() {
    std::erase_if(images, [](const core::Ref<hv_Text>& ref) { return !ref; });
    for (const core::Ref<hv_Text>& ref : images)
        if (!ref->gameObject()->activeSelf()) return ref.Get();
    if (ImagePrefab.empty()) {
        core::ErrorChannel::Report("hv_HUDText: no item template is set");
        return nullptr;
    }
    std::shared_ptr<core::TemplateAsset> prefab = core::Resources::Load<core::TemplateAsset>(ImagePrefab);
    if (!prefab) {
        core::ErrorChannel::Report("hv_HUDText: the item template \"" + ImagePrefab + "\" cannot be loaded");
        return nullptr;
    }
    core::Transform* parent = CanvasParent ? static_cast<core::Transform*>(CanvasParent.Get()) : transform();
    core::GameObject* made = core::Instantiate(*prefab, parent);
    hv_Text* item = made ? made->GetComponent<hv_Text>() : nullptr;
    if (!item) {
        core::ErrorChannel::Report("hv_HUDText: the item template \"" + ImagePrefab + "\" carries no hv_Text");
        if (made) core::Destroy(made);
        return nullptr;
    }
    made->SetActive(false);  // shown below only once the text fits
    // Listed before the caller has checked the text length, so an item whose text is then rejected
    // stays inactive here and is found by the next call.
    images.emplace_back(item);
    return item;
}

// Shows one signed number over a target. Cheap refusals come first: no target, empty text, a
// target off screen or a missing sign all return before an item is touched. Afterwards the slots
// are filled and the motion values stored, from which Place moves the item.
void hv_HUDText::NewImage(const std::string& text, const core::Ref<core::Transform>& trans, const core::Color& color,
                          int size, float speed, float yAcceleration, float yAccelerationScaleFactor,
                          hv_Guidance movement) {
    core::Transform* target = trans.Get();
    if (!target || text.empty()) return;
    if (!isInScreen(target->position())) return;
    // The text is judged before an item is taken: a rejected number must not bring back an
    // item with the last number it showed, over the target it showed it for.
    const char sign = text[0];
    // The leading sign is required because it also selects the digit pictures further down.
    if (sign != '-' && sign != '+') {
        core::Logger::Error("没有-和+？？？？");
        return;
    }
    hv_Text* item = TakeItem();
    if (!item) return;
    // The limit is the item's own slot count, so it can be checked only after taking one.
    // Returning here leaves the item inactive and therefore available.
    if (text.size() > item->m_Images.size()) {
        core::Logger::Error("伤害字符长度超过图片长度了");
        return;
    }
    // A reused item starts on its target, not where its last number had drifted to.
    ResetXYcountervail(*item);
    item->gameObject()->SetActive(true);

    for (size_t j = 0; j < text.size(); ++j) {
        ui::Image* slot = item->m_Images[j].Get();
        if (!slot) continue;
        const char c = text[j];
        // Digits have separate pictures per sign: "-25" asks for "-", "-2" and "-5". The pair has
        // no terminating zero, so the view is given its length, and it is valid only within this
        // pass of the loop.
        const char pair[2] = {sign, c};
        const std::string_view name = c == '-' || c == '+' ? std::string_view(&c, 1) : std::string_view(pair, 2);
        const std::string& path = GetNumImage(name);
        if (path.empty()) core::Logger::Error("找不到对应图片");
        slot->sprite = path;  // copied into the slot's own buffer, which a number's digits reuse
        slot->SetNativeSize();
        slot->gameObject()->SetActive(true);
    }
    // A reused item may have shown a longer number. After "-125", the text "-7" fills two slots
    // and the last two must be hidden.
    for (size_t j = text.size(); j < item->m_Images.size(); ++j)
        if (ui::Image* slot = item->m_Images[j].Get()) slot->gameObject()->SetActive(false);

    item->m_Color = color;
    item->m_Speed = speed;
    item->m_Size = size;
    // Keeps the reference rather than a position, so the number follows a moving target and Place
    // can tell when that target is gone.
    item->m_Transform = trans;
    item->Yquickness = yAcceleration;
    item->YquicknessScaleFactor = yAccelerationScaleFactor;
    item->movement = movement;
    // The starting alpha also sets the lifetime, as Place subtracts from it until it reaches zero.
    if (item->LayoutRoot) item->LayoutRoot->SetAlpha(color.a);
    core::Transform* parent = CanvasParent ? static_cast<core::Transform*>(CanvasParent.Get()) : transform();
    item->transform()->SetParent(parent, false);
    if (item->Rect) item->Rect->SetAnchoredPosition({0, 0});
}

// Several GUI events can arrive in a frame, and only the repaint advances the items. Its time step
// is multiplied by kGuiEventsPerFrame, so that single pass covers the time of that many events.
void hv_HUDText::OnGui(const core::GuiEvent& event) {
    if (event.type == core::GuiEventType::Repaint) Place(core::Time::deltaTime() * kGuiEventsPerFrame);
}

namespace {

// Deactivating is what gives an item back: it stays in `images`, and TakeItem picks it up again by
// its inactive state.
void Retire(hv_Text& item) {
    item.gameObject()->SetActive(false);
    hv_HUDText::ResetXYcountervail(item);
}

}  // namespace

// For each visible item the order is fade, retire, drift, then placement. The fade comes first so
// that an expired item is not moved or placed again. Without a camera the whole pass is skipped
// and the numbers keep their alpha.
void hv_HUDText::Place(float dt) {
    render::Camera* camera = PlacementCamera();
    if (!camera) return;
    // By index, the count read again each step: a retire hook may add items.
    for (size_t i = 0; i < images.size(); ++i) {
        hv_Text* item = images[i].Get();
        if (!item || !item->gameObject()->activeSelf()) continue;
        core::Transform* target = item->m_Transform.Get();
        if (!target) {
            if (DestroyTextOnDeath) Retire(*item);
            continue;
        }
        // With FadeSpeed 50 and a step of 0.02 s the alpha falls by 0.01, so a number starting at
        // 1 lasts about two seconds.
        item->m_Color.a -= dt * FadeSpeed / 100.0f;
        if (item->LayoutRoot) item->LayoutRoot->SetAlpha(item->m_Color.a);
        if (item->m_Color.a <= 0) {
            Retire(*item);
            continue;
        }
        const int h = ScreenPosition(*target);
        item->Yquickness += dt * item->YquicknessScaleFactor;
        // Scaling by the target's height on screen makes numbers drift further over near targets
        // than over distant ones. With dt 0.02, FloatingSpeed 10 and a height of 100, k is 5; a
        // Yquickness of 2 then gives a rise of 10.
        const float k = dt * FloatingSpeed * static_cast<float>(h) * 0.25f;
        const float rise = k * item->Yquickness;
        // In the diagonal directions the vertical part uses `rise`, which changes with Yquickness,
        // while the sideways part uses the plain `k`. The offsets add up over the passes until the
        // item is retired or reused.
        switch (item->movement) {
            case hv_Guidance::Up:
                item->Ycountervail += rise;
                break;
            case hv_Guidance::Down:
                item->Ycountervail -= rise;
                break;
            case hv_Guidance::Left:
                item->Xcountervail -= k;
                break;
            case hv_Guidance::Right:
                item->Ycountervail += k;
                break;
            case hv_Guidance::LeftUp:
                item->Ycountervail += rise;
                item->Xcountervail -= k;
                break;
            case hv_Guidance::RightUp:
                item->Ycountervail += rise;
                item->Xcountervail += k;
                break;
            case hv_Guidance::LeftDown:
                item->Ycountervail -= rise;
                item->Xcountervail -= k;
                break;
            case hv_Guidance::RightDown:
                item->Ycountervail -= rise;
                item->Xcountervail += k;
                break;
        }

        // Anchor on the top centre of the target's collider (its position without one).
        core::Vector3 anchor = target->position();
        if (const auto* collider = target->gameObject()->GetComponent<physics::Collider>()) {
            const physics::Bounds b = collider->bounds();
            anchor = b.center + core::Vector3::Up() * b.extents.y;
        }
        const core::Transform* eye = camera->transform();
        const core::Vector3 toAnchor = anchor - eye->position();
        // A target too far away or too far off the viewing direction skips only the placement. The
        // fade and drift above have already been applied, so the item still expires on time.
        if (core::Vector3::Distance(eye->position(), anchor) > HideDistance ||
            core::Vector3::Angle(eye->forward(), toAnchor) > MaxViewAngle)
            continue;
        if (!item->Rect) continue;
        const core::Vector3 v = camera->WorldToViewportPoint(anchor);
        const core::Vector2 label = ui::LabelStyleSize(item->m_text);
        // Equal minimum and maximum anchors pin the item to a single point of its parent, given as
        // a fraction: a viewport point of (0.5, 0.5) is the parent's centre.
        item->Rect->SetAnchorMin({v.x, v.y});
        item->Rect->SetAnchorMax({v.x, v.y});
        item->Rect->SetAnchoredPosition({v.x - label.x / 2 + item->Xcountervail, label.y + item->Ycountervail - v.y});
    }
}

// Treats every kind of game end alike, and sets alpha to zero without deactivating or retiring an
// item.
void hv_HUDText::OnGameOver(GameOverOperationType) {
    std::vector<ui::CanvasGroup*> groups;
    gameObject()->GetComponentsInChildren(groups, false);
    for (ui::CanvasGroup* group : groups)
        if (group->enabled()) group->SetAlpha(0);
}

// Registers the item type along with the layer, since TakeItem expects an hv_Text on each object
// made from the template.
void RegisterHudTextTypes() {
    RegisterHvTextType();
    core::RegisterType<hv_HUDText>("hv_HUDText")
        .Field("CanvasParent", &hv_HUDText::CanvasParent)
        .Field("ImagePrefab", &hv_HUDText::ImagePrefab)
        .Field("numSprits", &hv_HUDText::numSprits)
        .Field("FadeSpeed", &hv_HUDText::FadeSpeed)
        .Field("FloatingSpeed", &hv_HUDText::FloatingSpeed)
        .Field("HideDistance", &hv_HUDText::HideDistance)
        .Field("MaxViewAngle", &hv_HUDText::MaxViewAngle)
        .Field("DestroyTextOnDeath", &hv_HUDText::DestroyTextOnDeath)
        .Field("MCamera", &hv_HUDText::MCamera);
}
