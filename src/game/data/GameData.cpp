/*
 * Loads the quality defaults from a small JSON asset. The text comes through the caller's reader,
 * is parsed, and is then checked field by field. The object reaches the result only when the whole
 * asset has passed, so a caller that finds data null looks at missing first and at error next.
 */
#include "game/data/GameData.h"

#include <nlohmann/json.hpp>

#include "platform/core/Json.h"
#include "platform/core/Log.h"

std::optional<VFXEnum> ParseVFXEnum(std::string_view name) {
    if (name == "none") return VFXEnum::none;
    if (name == "high") return VFXEnum::high;
    if (name == "medium") return VFXEnum::medium;
    if (name == "low") return VFXEnum::low;
    return std::nullopt;
}

GameDataSetLoadResult LoadGameDataSet(const AssetTextReader& read) {
    GameDataSetLoadResult result;
    const std::optional<std::string> text = read(kGameDataSetAsset);
    if (!text) {
        result.missing = true;
        return result;
    }
    nlohmann::json root;
    try {
        root = core::ParseJsonOrThrow(*text);
    } catch (const nlohmann::json::parse_error& e) {
        result.error = core::Str(kGameDataSetAsset, ": not valid JSON (", e.what(), ")");
        return result;
    }
    if (!root.is_object()) {
        result.error = core::Str(kGameDataSetAsset, ": expected an object");
        return result;
    }
    auto data = std::make_shared<GameData>();
    const auto shadow = root.find("useTankMeshShadow");
    // The type is tested before get<bool>, which throws on another kind of value; the catch above
    // covers parsing alone.
    if (shadow == root.end() || !shadow->is_boolean()) {
        result.error = core::Str(kGameDataSetAsset, ": \"useTankMeshShadow\" must be true or false");
        return result;
    }
    data->useTankMeshShadow = shadow->get<bool>();
    const auto vfx = root.find("vfxEnum");
    std::optional<VFXEnum> value;
    // A missing field, a value that is no string and an unknown name leave value empty, so one
    // message serves the three.
    if (vfx != root.end() && vfx->is_string()) value = ParseVFXEnum(vfx->get<std::string>());
    if (!value) {
        result.error = core::Str(kGameDataSetAsset, ": \"vfxEnum\" must be \"none\", \"high\", \"medium\" or \"low\"");
        return result;
    }
    data->vfxEnum = *value;
    for (const auto& [key, unused] : root.items()) {
        if (key != "useTankMeshShadow" && key != "vfxEnum") {
            result.error = core::Str(kGameDataSetAsset, ": unknown field \"", key, "\"");
            return result;
        }
    }
    result.data = std::move(data);
    return result;
}
