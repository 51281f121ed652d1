// Text drawing with SDL2_ttf (HarfBuzz shaping) and font fallback per run of script.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/Image.h"

namespace render {

// The scripts that pick a font. Latin covers Latin, Greek, Cyrillic and neutral marks.
enum class Script { Latin, Han, Thai, Arabic };

struct TextRun {
    Script script = Script::Latin;
    std::string text;  ///< UTF-8
};

// Splits a line into runs of one script; spaces, digits and punctuation stay in
// the run they sit in (a leading one joins the run that follows).
[[nodiscard]] std::vector<TextRun> SplitRuns(std::string_view utf8);
[[nodiscard]] Script ScriptOf(uint32_t codepoint);

// The font files, one per script, opened lazily per pixel size. Missing files
// are reported once and their runs draw nothing.
class Fonts {
public:
    static Fonts& Instance();

    // Defaults: wqy-microhei for Han (and Kana, Hangul), Noto Sans, Noto Sans Thai, Noto Sans Arabic.
    void SetFontFile(Script script, std::string file);
    [[nodiscard]] const std::string& FontFile(Script script) const;

    // White glyphs on transparent, tinted when drawn; cached by (text, size). Lines split at '\n'.
    // Null for empty text or when no font could draw it.
    std::shared_ptr<Image> Rasterize(std::string_view utf8, int pixelSize);
    // Drops cached images unused for `frames` calls of Tick.
    void Tick(int keepFrames = 120);
    void CloseAll();

    ~Fonts();

private:
    Fonts();
    struct FontKey {
        Script script;
        int size;
        bool operator<(const FontKey& o) const { return script != o.script ? script < o.script : size < o.size; }
    };
    struct Cached {
        std::shared_ptr<Image> image;
        uint64_t lastUsed = 0;
    };
    void* Open(Script script, int size);  ///< TTF_Font*
    std::shared_ptr<Image> RasterizeLine(std::string_view line, int size);

    std::string files_[4];
    bool reported_[4] = {false, false, false, false};
    std::map<FontKey, void*> fonts_;
    std::map<std::pair<std::string, int>, Cached> cache_;
    uint64_t tick_ = 0;
    bool ttfReady_ = false;
};

}  // namespace render
