// Shared by the generators: reading descriptions, variants and colours.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace assetgen {

using Json = nlohmann::json;

// An entry with "each" (a list of variable sets) or "cross" (lists whose sets
// are combined) becomes one entry per set, "{name}" replaced in every text.
std::vector<Json> ExpandVariants(const Json& entry);

struct Rgba {
    unsigned char r = 255, g = 255, b = 255, a = 255;
};
// "#RRGGBB" or "#RRGGBBAA"; false otherwise.
bool ParseColor(const std::string& text, Rgba& out);

bool ReadJsonFile(const std::string& file, Json& out, std::string& error);
// Creates the folders of `file`; false when it cannot.
bool MakeParentDirs(const std::string& file);
// Refuses absolute paths and "." or ".." segments.
bool IsSafeOutputPath(const std::string& path);

}  // namespace assetgen
