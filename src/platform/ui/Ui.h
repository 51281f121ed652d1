// The user-interface module's registration with core.
#pragma once

namespace ui {

// Registers the template types, the "rect" node key and the animatable properties.
void RegisterTypes();

}  // namespace ui
