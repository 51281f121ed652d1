// The quality defaults, asset "GameDataSet": what a fresh profile starts with
// for tank shadows and effects.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/GameDataLoader.h"

enum class VFXEnum { none = 0, high = 1, medium = 2, low = 3 };

[[nodiscard]] std::optional<VFXEnum> ParseVFXEnum(std::string_view name);

class GameData {
public:
    bool useTankMeshShadow = true;
    VFXEnum vfxEnum = VFXEnum::high;
};

inline constexpr std::string_view kGameDataSetAsset = "gamedata/GameDataSet.json";

struct GameDataSetLoadResult {
    std::shared_ptr<const GameData> data;  // null when missing or refused
    bool missing = false;
    std::string error;
};

// {"useTankMeshShadow": true|false, "vfxEnum": "none"|"high"|"medium"|"low"}.
// Both fields are required; anything else refuses the asset with a message.
[[nodiscard]] GameDataSetLoadResult LoadGameDataSet(const AssetTextReader& read = ReadGameAssetText);
