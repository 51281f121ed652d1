// Layer masks (bit sets of the 32 layers) and the layer collision matrix.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace physics {

using LayerMask = uint32_t;

inline constexpr int kLayerCount = 32;
inline constexpr LayerMask kAllLayers = 0xFFFFFFFFu;
inline constexpr int kIgnoreRaycastLayer = 2;  ///< the built-in "Ignore Raycast" layer
inline constexpr LayerMask kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

// The mask with only `layer` set; 0 for a layer outside 0..31.
[[nodiscard]] constexpr LayerMask MaskOf(int layer) {
    return layer >= 0 && layer < kLayerCount ? (1u << layer) : 0u;
}
[[nodiscard]] constexpr bool MaskContains(LayerMask mask, int layer) {
    return (mask & MaskOf(layer)) != 0;
}
// The union of the named layers; an unknown name is reported and adds nothing.
[[nodiscard]] LayerMask GetMask(std::initializer_list<std::string_view> names);

// Which layers meet in triggers, contacts and character moves (queries use masks
// only). Every pair meets unless ignored; the shipped layer table may list
// pairs to ignore under "collisions": {"ignore": [["A", "B"], ...]}.
class CollisionMatrix {
public:
    CollisionMatrix();
    [[nodiscard]] bool Collides(int a, int b) const;
    void SetIgnore(int a, int b, bool ignore);
    // Clears the matrix, then applies the shipped layer table's ignored pairs.
    void LoadShipped();
    // Bumped by every change.
    [[nodiscard]] uint64_t version() const { return version_; }

private:
    uint32_t rows_[kLayerCount];  ///< bit b of row a: a and b meet
    uint64_t version_ = 0;
};

}  // namespace physics
