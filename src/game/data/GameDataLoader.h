// Reads the configuration asset "GameData" from the table files under
// gamedata/: a manifest naming the 94 tables in order, then one JSON file per
// table, {"fields":[...],"rows":[[...],...]}, every cell a text.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/TankGameData.h"

// Reads one asset's text by resource path; nothing when it does not exist.
using AssetTextReader = std::function<std::optional<std::string>(std::string_view relPath)>;

// The game's one path to asset texts (swap here for the typed resource loader).
[[nodiscard]] std::optional<std::string> ReadGameAssetText(std::string_view relPath);

inline constexpr std::string_view kGameDataDir = "gamedata/";
inline constexpr std::string_view kGameDataManifest = "gamedata/manifest.json";

// "01__LogicData.json": the two-digit position, "_", then the field name.
[[nodiscard]] std::string GameDataTableFile(std::size_t position, std::string_view field);

struct GameDataLoadResult {
    std::shared_ptr<const TankGameData> data;  // null when missing or refused
    bool missing = false;                      // no manifest: the asset is absent
    std::string error;                         // why the asset was refused
};

// Loads every table. A malformed manifest or table (bad JSON, a missing or
// extra field, a row of the wrong length, a cell that is not text) refuses the
// whole asset with a message naming the file, row and column. A table file that
// is missing is an empty table and one line on the error channel.
[[nodiscard]] GameDataLoadResult LoadTankGameData(const AssetTextReader& read = ReadGameAssetText);

// Fills the table named by field (e.g. "_LogicData") from a file's text;
// returns the error message, empty on success. fileName is used in messages.
[[nodiscard]] std::string ParseGameDataTable(TankGameData& data, std::string_view field, std::string_view text,
                                             std::string_view fileName);
