/*
 * Builds one TankGameData from the manifest and the table files, and hands back the finished data,
 * a missing flag or an error text. LoadTankGameData reads the manifest first, checks its length,
 * then walks the tables in code order, deriving the file name it expects at each position.
 * ParseConfigTable handles one table, matching the file's columns to record members by name, so
 * the column order inside a file is free. ParseGameDataTable reaches the same parser for a single
 * table picked by field name.
 */
#include "game/data/GameDataLoader.h"

#include <nlohmann/json.hpp>

#include "platform/core/AssetPaths.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

using nlohmann::json;

std::optional<std::string> ReadGameAssetText(std::string_view relPath) {
    return core::ReadAssetText(relPath);
}

std::string GameDataTableFile(std::size_t position, std::string_view field) {
    // Pads by hand to two digits: position 7 starts the name with "07_", position 12 with "12_".
    std::string name = position < 10 ? "0" : "";
    name += std::to_string(position);
    name += '_';
    name += field;
    name += ".json";
    return name;
}

namespace {

const char* JsonKind(const json& value) {
    return value.type_name();
}

template <class Record>
std::string ParseConfigTable(std::string_view text, std::string_view fileName, std::vector<Record>& out) {
    // Old rows go first, but rows before a bad one stay in out, so a caller that gets an error
    // must not use the table.
    out.clear();
    json root;
    try {
        root = core::ParseJsonOrThrow(text);
    } catch (const json::parse_error& e) {
        return core::Str(fileName, ": not valid JSON (", e.what(), ")");
    }
    // Both keys are tested before the lookups below, because operator[] on a non-const json object
    // would insert a null for an absent key.
    if (!root.is_object() || !root.contains("fields") || !root.contains("rows")) {
        return core::Str(fileName, ": expected an object with \"fields\" and \"rows\"");
    }
    const json& fields = root["fields"];
    const json& rows = root["rows"];
    if (!fields.is_array()) return core::Str(fileName, ": \"fields\" is not a list");
    if (!rows.is_array()) return core::Str(fileName, ": \"rows\" is not a list");

    // Map each column of the file onto the record's member; every member must
    // appear exactly once and nothing else may.
    const auto& columns = ConfigSchema<Record>::Columns();
    // Entry c is the record member for file column c. With members a, b and a file listing "b",
    // "a", it holds b then a, so the first cell of a row goes to b.
    std::vector<const ConfigColumn<Record>*> byPosition;
    std::vector<bool> seen(columns.size(), false);
    for (std::size_t c = 0; c < fields.size(); ++c) {
        if (!fields[c].is_string()) return core::Str(fileName, ": field ", c + 1, " is not a text");
        const std::string name = fields[c].get<std::string>();
        const ConfigColumn<Record>* found = nullptr;
        for (std::size_t k = 0; k < columns.size(); ++k) {
            if (columns[k].name == name) {
                if (seen[k]) return core::Str(fileName, ": field \"", name, "\" appears twice");
                seen[k] = true;
                found = &columns[k];
            }
        }
        if (!found) {
            return core::Str(fileName, ": unknown field \"", name, "\" (not a column of ", ConfigSchema<Record>::kName,
                             ")");
        }
        byPosition.push_back(found);
    }
    // Unknown and repeated names are already refused, so this check makes the mapping one to one.
    for (std::size_t k = 0; k < columns.size(); ++k) {
        if (!seen[k]) return core::Str(fileName, ": missing field \"", columns[k].name, "\"");
    }

    out.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        const json& row = rows[r];
        if (!row.is_array()) return core::Str(fileName, ": row ", r + 1, " is not a list");
        // Equal lengths keep byPosition[c] in range in the cell loop.
        if (row.size() != byPosition.size()) {
            return core::Str(fileName, ": row ", r + 1, " has ", row.size(), " cells, expected ", byPosition.size());
        }
        Record record{};
        for (std::size_t c = 0; c < row.size(); ++c) {
            const json& cell = row[c];
            const ConfigColumn<Record>& column = *byPosition[c];
            // Called on failure only, so good cells build no message. Rows and columns count from
            // 1: r = 0, c = 2 reads "row 1, column 3".
            auto where = [&] {
                return core::Str(fileName, ": row ", r + 1, ", column ", c + 1, " \"", column.name, "\"");
            };
            // The member is a variant of two pointer kinds. If it is not the text kind, std::get
            // below takes the list kind and would throw on a third one.
            if (auto text = std::get_if<std::string Record::*>(&column.member)) {
                if (!cell.is_string()) return core::Str(where(), ": cell is ", JsonKind(cell), ", expected a text");
                record.*(*text) = cell.get<std::string>();
            } else {
                auto list = std::get<std::vector<std::string> Record::*>(column.member);
                if (!cell.is_array())
                    return core::Str(where(), ": cell is ", JsonKind(cell), ", expected a list of texts");
                for (std::size_t i = 0; i < cell.size(); ++i) {
                    if (!cell[i].is_string()) {
                        return core::Str(where(), ": entry ", i + 1, " is ", JsonKind(cell[i]), ", expected a text");
                    }
                    (record.*list).push_back(cell[i].get<std::string>());
                }
            }
        }
        out.push_back(std::move(record));
    }
    return {};
}

}  // namespace

std::string ParseGameDataTable(TankGameData& data, std::string_view field, std::string_view text,
                               std::string_view fileName) {
    // Preset to the failure text; a matching table overwrites it with its own result, which is
    // empty on success.
    std::string error = core::Str(fileName, ": no configuration table is named \"", field, "\"");
    data.ForEachTable([&](std::size_t, std::string_view name, auto& table) {
        if (name == field) error = ParseConfigTable(text, fileName, table);
    });
    return error;
}

GameDataLoadResult LoadTankGameData(const AssetTextReader& read) {
    GameDataLoadResult result;
    const std::optional<std::string> manifestText = read(kGameDataManifest);
    if (!manifestText) {
        result.missing = true;
        return result;
    }

    std::vector<std::string> listed;
    try {
        const json manifest = core::ParseJsonOrThrow(*manifestText);
        // On a const json, operator[] needs the key to exist, so contains comes first.
        if (!manifest.is_object() || !manifest.contains("tables") || !manifest["tables"].is_array()) {
            result.error = core::Str(kGameDataManifest, ": expected an object with a \"tables\" list");
            return result;
        }
        for (const json& entry : manifest["tables"]) {
            if (!entry.is_string()) {
                result.error = core::Str(kGameDataManifest, ": entry ", listed.size() + 1, " is not a text");
                return result;
            }
            listed.push_back(entry.get<std::string>());
        }
    } catch (const json::parse_error& e) {
        result.error = core::Str(kGameDataManifest, ": not valid JSON (", e.what(), ")");
        return result;
    }
    // Settled before the walk, so that listed[position - 1] is in range for positions 1 to
    // kTableCount.
    if (listed.size() != TankGameData::kTableCount) {
        result.error =
            core::Str(kGameDataManifest, ": lists ", listed.size(), " tables, expected ", TankGameData::kTableCount);
        return result;
    }

    auto data = std::make_shared<TankGameData>();
    data->ForEachTable([&](std::size_t position, std::string_view field, auto& table) {
        // The walk has no early exit, so later visits return at once and the first error is the
        // one kept.
        if (!result.error.empty()) return;
        const std::string expected = GameDataTableFile(position, field);
        // The manifest must agree with the code's table order; two swapped entries refuse the
        // asset.
        if (listed[position - 1] != expected) {
            result.error = core::Str(kGameDataManifest, ": entry ", position, " is \"", listed[position - 1],
                                     "\", expected \"", expected, "\"");
            return;
        }
        const std::string path = core::Str(kGameDataDir, expected);
        const std::optional<std::string> text = read(path);
        // result.error stays empty here, so the walk goes on to the next table.
        if (!text) {
            core::ErrorChannel::Report(core::Str("GameData: table file ", path, " is missing; ", field, " is empty"));
            return;
        }
        result.error = ParseConfigTable(*text, path, table);
    });
    // The data is attached last, so a refused load returns a null pointer even if earlier tables
    // parsed.
    if (!result.error.empty()) return result;
    result.data = std::move(data);
    return result;
}
