// An item's own life: it switches itself off once its seconds run out.
#include "game/battle/views/hv_Text.h"

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Counts real frame time, not placements: with frames of 0.5 s a fresh life of 3.0 reaches 0 on
// the sixth update.
void hv_Text::OnUpdate() {
    if (!gameObject()->activeSelf()) return;
    _t -= core::Time::deltaTime();
    // OnEnable and OnDisable both refill _t to kLife, so an item switched on again starts with its
    // full three seconds.
    if (_t <= 0) gameObject()->SetActive(false);
}

void RegisterHvTextType() {
    core::RegisterType<hv_Text>("hv_Text")
        .Field("LayoutRoot", &hv_Text::LayoutRoot)
        .Field("m_Text", &hv_Text::m_Text)
        .Field("Rect", &hv_Text::Rect)
        .Field("m_Images", &hv_Text::m_Images);
}
