// Text drawing with SDL2_ttf (HarfBuzz shaping): runs of one script and direction, in reading order.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/render/FontLocator.h"
#include "platform/render/Image.h"

namespace render {

struct TextRun {
    Script script = Script::Latin;   ///< the font that draws it
    std::string scriptTag = "Latn";  ///< its Unicode script, ISO 15924 as HarfBuzz names it
    bool rightToLeft = false;
    std::string text;  ///< UTF-8 in logical order; bad bytes already U+FFFD
};

// Splits a line into runs of one script and one direction, in drawing order
// from left to right. The line's direction is that of its first letter; FriBidi
// resolves the levels and the order. Characters of no script (spaces, digits,
// punctuation, marks) join a run beside them at their level.
[[nodiscard]] std::vector<TextRun> SplitRuns(std::string_view utf8);
// The font of a character's script (HarfBuzz's Unicode data); none for
// characters that every script shares.
[[nodiscard]] std::optional<Script> ScriptOf(char32_t codepoint);

// The font faces, one per script, opened lazily per pixel size. A face is the
// one set, else fontconfig's, else the packaged file. Missing files are
// reported once and their runs draw nothing.
class Fonts {
public:
    static Fonts& Instance();

    void SetFontFile(Script script, std::string file);
    [[nodiscard]] const std::string& FontFile(Script script);
    // Look for faces only in these folders (empty: the system's fonts); forgets faces set or found.
    void SetFontSearchDirs(std::vector<std::string> dirs);

    // White glyphs on transparent, tinted when drawn; cached by (text, size). Lines split at '\n'.
    // Null for empty text or when no font could draw it.
    std::shared_ptr<Image> Rasterize(std::string_view utf8, int pixelSize);
    // Drops cached images unused for `frames` calls of Tick.
    void Tick(int keepFrames = 120);
    void CloseAll();

    ~Fonts();

private:
    Fonts() = default;
    struct FontKey {
        Script script;
        int size;
        bool operator<(const FontKey& o) const { return script != o.script ? script < o.script : size < o.size; }
    };
    struct Cached {
        std::shared_ptr<Image> image;
        uint64_t lastUsed = 0;
    };
    const FontFace& Face(Script script);
    void CloseFonts(std::optional<Script> only);
    void* Open(Script script, int size);  ///< TTF_Font*
    // The face that draws `cp` in a run of `script`, after `previous` (null at the run's start).
    void* FontFor(char32_t cp, Script script, int size, void* previous);  ///< TTF_Font*
    std::shared_ptr<Image> RasterizeLine(std::string_view line, int size);

    std::optional<FontFace> faces_[kScriptCount];
    bool reported_[kScriptCount] = {false, false, false, false};
    std::vector<std::string> searchDirs_;
    std::map<FontKey, void*> fonts_;
    std::map<std::pair<std::string, int>, Cached> cache_;
    uint64_t tick_ = 0;
    bool ttfReady_ = false;
};

}  // namespace render
