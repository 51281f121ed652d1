// Masks by layer name and the layer collision matrix read from the layer table.
#include "platform/physics/LayerMask.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace physics {

LayerMask GetMask(std::initializer_list<std::string_view> names) {
    LayerMask mask = 0;
    for (std::string_view name : names) {
        int layer = core::Layers::NameToLayer(name);
        // A negative index is how the layer table says that it does not know the name.
        if (layer < 0)
            core::ErrorChannel::Report(core::Str("layer mask: unknown layer \"", name, "\""));
        else
            mask |= MaskOf(layer);
    }
    return mask;
}

CollisionMatrix::CollisionMatrix() {
    // Every bit set means that every pair of layers meets.
    for (uint32_t& row : rows_) row = 0xFFFFFFFFu;
}

bool CollisionMatrix::Collides(int a, int b) const {
    // A layer outside the table meets nothing; the check also keeps the row index and the shift in
    // range.
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return false;
    return (rows_[a] >> b) & 1u;
}

void CollisionMatrix::SetIgnore(int a, int b, bool ignore) {
    if (a < 0 || a >= kLayerCount || b < 0 || b >= kLayerCount) return;
    // Goes up even if the bit already had this value; the physics step compares versions and files
    // its pairs again after a change.
    ++version_;
    if (ignore) {
        // Both rows are written so that Collides(a, b) and Collides(b, a) agree.
        rows_[a] &= ~(1u << b);
        rows_[b] &= ~(1u << a);
    } else {
        rows_[a] |= 1u << b;
        rows_[b] |= 1u << a;
    }
}

void CollisionMatrix::LoadShipped() {
    // The reset and the version bump come before any reading, so a missing or malformed table
    // leaves every layer meeting and still counts as a change.
    for (uint32_t& row : rows_) row = 0xFFFFFFFFu;
    ++version_;
    auto text = core::ReadAssetText("layers.json");
    if (!text) return;
    // A text that does not parse becomes a null value, which the next check turns away.
    nlohmann::json j = core::ParseJson(*text).tree.value_or(nlohmann::json());
    if (!j.is_object()) return;  // the layer table's own reader reports it
    auto it = j.find("collisions");
    if (it == j.end()) return;
    const nlohmann::json* ignore = it->is_object() && it->contains("ignore") ? &(*it)["ignore"] : nullptr;
    if (!ignore || !ignore->is_array()) {
        core::ErrorChannel::Report(
            "layers.json: \"collisions\" must be {\"ignore\": [[\"A\", \"B\"], ...]}; all layers meet");
        return;
    }
    for (const nlohmann::json& pair : *ignore) {
        if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
            core::ErrorChannel::Report(core::Str("layers.json: ignored pair ", pair.dump(), " is not two layer names"));
            // Only this entry is skipped; the pairs after it still apply.
            continue;
        }
        int a = core::Layers::NameToLayer(pair[0].get<std::string>());
        int b = core::Layers::NameToLayer(pair[1].get<std::string>());
        if (a < 0 || b < 0) {
            core::ErrorChannel::Report(core::Str("layers.json: ignored pair ", pair.dump(), " names an unknown layer"));
            continue;
        }
        SetIgnore(a, b, true);
    }
}

}  // namespace physics
