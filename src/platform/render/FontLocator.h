// Finding the font face that draws each script, through fontconfig.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace render {

// The font families text is drawn with; each Unicode script is drawn by one of them.
// Latin also draws Greek, Cyrillic and the rest; Han also draws Kana and Hangul.
enum class Script { Latin, Han, Thai, Arabic };
inline constexpr int kScriptCount = 4;

struct FontFace {
    std::string file;
    int index = 0;  ///< face inside a collection (.ttc)
    bool operator==(const FontFace&) const = default;
};

// The first scalable face fontconfig ranks for the script (our preferred
// family first) that has every sample character of it; none when no face does.
// With `onlyDirs` the search sees the fonts of those folders instead of the system's.
[[nodiscard]] std::optional<FontFace> FindFont(Script script, const std::vector<std::string>& onlyDirs = {});

// The file used when fontconfig finds nothing: the one the game ships against.
[[nodiscard]] FontFace FallbackFont(Script script);

}  // namespace render
