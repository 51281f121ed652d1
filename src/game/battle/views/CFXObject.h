// One effect request: what to spawn, where, and how it ranks against its neighbours.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "platform/core/Math.h"
#include "platform/core/Template.h"

class CFXObject {
public:
    CFXObject() = default;
    CFXObject(std::string effectName, core::Vector3 at, int32_t rank, std::shared_ptr<const core::TemplateAsset> go)
        : name(std::move(effectName)), position(at), weight(rank), VFXGO(std::move(go)) {}

    // Overwrites every field; a producer refills one record per entity it handles.
    void setCFXObject(const std::string& effectName, core::Vector3 at, int32_t rank,
                      std::shared_ptr<const core::TemplateAsset> go) {
        name = effectName;
        position = at;
        weight = rank;
        VFXGO = std::move(go);
    }

    std::string name;        ///< the producer's effect name; carried along, not read by the merge
    core::Vector3 position;  ///< world units
    int32_t weight = 0;      ///< of two requests too close together the lower one is dropped
    std::shared_ptr<const core::TemplateAsset> VFXGO;  ///< null: takes part in the merge, spawns nothing
};
