// Runs of script and direction, each shaped with its own font, joined on one baseline in reading order.
#include "platform/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <fribidi.h>
#include <hb.h>

#include <algorithm>
#include <numeric>

#include "platform/core/Log.h"
#include "platform/core/Utf8.h"

namespace render {

namespace {

// Turns UTF-8 text into white images with alpha, cached by text and pixel size. Rasterize cuts the
// text at newlines, SplitRuns divides a line into runs of one script and direction, FontFor picks
// a face for each character, and RasterizeLine joins the drawn stretches on one baseline. Fonts
// are opened on first use and kept per script and size. Changing a font file or the search folders
// closes the fonts concerned and empties the whole image cache, while Tick drops images that have
// gone unused.
constexpr int ScriptIndex(Script s) {
    return static_cast<int>(s);
}

// Spaces, digits, most punctuation and many combining marks belong to no single script, so
// SplitRuns gives them one from their neighbours.
bool IsShared(hb_script_t s) {
    return s == HB_SCRIPT_COMMON || s == HB_SCRIPT_INHERITED || s == HB_SCRIPT_UNKNOWN;
}

Script FontScriptOf(hb_script_t s) {
    switch (s) {
        case HB_SCRIPT_ARABIC:
            return Script::Arabic;
        case HB_SCRIPT_THAI:
            return Script::Thai;
        case HB_SCRIPT_HAN:
        case HB_SCRIPT_HIRAGANA:
        case HB_SCRIPT_KATAKANA:
        case HB_SCRIPT_HANGUL:
        case HB_SCRIPT_BOPOMOFO:
            return Script::Han;
        default:
            // Scripts without a case, such as Greek, Cyrillic or Hebrew, start with the Latin
            // face; FontFor looks further if it lacks the character.
            return Script::Latin;
    }
}

hb_script_t UnicodeScript(char32_t cp) {
    return hb_unicode_script(hb_unicode_funcs_get_default(), cp);
}

std::string TagOf(hb_script_t s) {
    // hb_tag_to_string writes four letters and no terminator; the fifth byte stays zero to end the
    // string.
    char tag[5] = {};
    hb_tag_to_string(hb_script_to_iso15924_tag(s), tag);
    return tag;
}

}  // namespace

std::optional<Script> ScriptOf(char32_t cp) {
    hb_script_t s = UnicodeScript(cp);
    if (IsShared(s)) return std::nullopt;
    return FontScriptOf(s);
}

std::vector<TextRun> SplitRuns(std::string_view utf8) {
    const std::u32string text = core::utf8::Decode(utf8);
    const auto n = static_cast<FriBidiStrIndex>(text.size());
    if (n == 0) return {};
    const std::vector<FriBidiChar> chars(text.begin(), text.end());
    std::vector<FriBidiCharType> types(n);
    std::vector<FriBidiBracketType> brackets(n);
    std::vector<FriBidiLevel> levels(n, 0);
    std::vector<FriBidiStrIndex> visual(n);
    std::iota(visual.begin(), visual.end(), 0);
    fribidi_get_bidi_types(chars.data(), n, types.data());
    fribidi_get_bracket_types(chars.data(), n, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_ON;  // from the first strong character
    if (!fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), n, &direction, levels.data()) ||
        !fribidi_reorder_line(0, types.data(), n, 0, direction, levels.data(), nullptr, visual.data())) {
        // Only an allocation failure gets here: draw the line as it is stored.
        std::fill(levels.begin(), levels.end(), 0);
        std::iota(visual.begin(), visual.end(), 0);
    }

    // A shared character takes the script before it at its level, else the one after it, else Latin.
    std::vector<hb_script_t> scripts(n);
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        hb_script_t s = UnicodeScript(text[i]);
        // One face draws Chinese, Kana and Hangul; shaping them apart gains nothing.
        if (!IsShared(s) && FontScriptOf(s) == Script::Han) s = HB_SCRIPT_HAN;
        scripts[i] = s;
    }
    // Going forward, a script spreads over several shared characters in a row. This pass comes
    // first, so a space between Latin and Thai at one level becomes Latin. Equal levels are
    // required, so a script is not carried across a change of direction.
    for (FriBidiStrIndex i = 1; i < n; ++i)
        if (IsShared(scripts[i]) && levels[i] == levels[i - 1]) scripts[i] = scripts[i - 1];
    // This reaches only what the forward pass left shared, such as an opening quote at the start
    // of a level: before a Thai word it becomes Thai.
    for (FriBidiStrIndex i = n - 1; i > 0; --i)
        if (IsShared(scripts[i - 1]) && levels[i - 1] == levels[i]) scripts[i - 1] = scripts[i];
    for (hb_script_t& s : scripts)
        if (IsShared(s)) s = HB_SCRIPT_LATIN;

    // Runs in logical order, then emitted as they first appear in visual order:
    // reordering never splits a run of one level.
    std::vector<TextRun> logical;
    // Maps each character's logical index to its run, so the visual order of characters can be
    // turned into an order of runs.
    std::vector<int> runOf(n);
    for (FriBidiStrIndex i = 0; i < n; ++i) {
        if (i == 0 || levels[i] != levels[i - 1] || scripts[i] != scripts[i - 1]) {
            TextRun run;
            run.script = FontScriptOf(scripts[i]);
            run.scriptTag = TagOf(scripts[i]);
            run.rightToLeft = FRIBIDI_LEVEL_IS_RTL(levels[i]);
            logical.push_back(std::move(run));
        }
        runOf[i] = static_cast<int>(logical.size()) - 1;
        core::utf8::Append(logical.back().text, text[i]);
    }
    // In an Arabic line with a Latin word in the middle, runs 0, 1, 2 have levels 1, 2, 1 and come
    // out as 2, 1, 0. The text inside a run stays in logical order, as shaping expects.
    std::vector<TextRun> runs;
    runs.reserve(logical.size());
    int last = -1;
    for (FriBidiStrIndex v : visual) {
        if (runOf[v] == last) continue;
        last = runOf[v];
        runs.push_back(std::move(logical[last]));
    }
    return runs;
}

Fonts& Fonts::Instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::~Fonts() {
    CloseAll();
}

// Closes one script's fonts, or all of them when no script is given. The image cache is emptied in
// both cases: its key does not say which faces drew an image, and a run of another script may have
// borrowed characters from the closed one.
void Fonts::CloseFonts(std::optional<Script> only) {
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (only && it->first.script != *only) {
            ++it;
            continue;
        }
        // A null entry records a font that failed to open, so there is nothing to close.
        if (it->second && ttfReady_) TTF_CloseFont(static_cast<TTF_Font*>(it->second));
        it = fonts_.erase(it);
    }
    cache_.clear();
}

void Fonts::CloseAll() {
    // The fonts must be closed before TTF_Quit shuts the library down.
    CloseFonts(std::nullopt);
    if (ttfReady_) TTF_Quit();
    ttfReady_ = false;
}

void Fonts::SetFontFile(Script script, std::string file) {
    int k = ScriptIndex(script);
    faces_[k] = FontFace{std::move(file), 0};
    // The new file gets its own error report if it fails to open.
    reported_[k] = false;
    CloseFonts(script);
}

void Fonts::SetFontSearchDirs(std::vector<std::string> dirs) {
    searchDirs_ = std::move(dirs);
    // Forgetting every face makes Face search again in the new folders; files chosen through
    // SetFontFile are dropped too.
    for (int k = 0; k < kScriptCount; ++k) {
        faces_[k].reset();
        reported_[k] = false;
    }
    CloseFonts(std::nullopt);
}

const FontFace& Fonts::Face(Script script) {
    std::optional<FontFace>& face = faces_[ScriptIndex(script)];
    // The search runs once per script, and its answer is kept, the fall-back included.
    if (!face) face = FindFont(script, searchDirs_).value_or(FallbackFont(script));
    return *face;
}

const std::string& Fonts::FontFile(Script script) {
    return Face(script).file;
}

void* Fonts::Open(Script script, int size) {
    if (!ttfReady_) {
        if (TTF_Init() != 0) {
            core::ErrorChannel::Report(core::Str("text drawing unavailable: ", TTF_GetError()));
            return nullptr;
        }
        ttfReady_ = true;
    }
    FontKey key{script, size};
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    int k = ScriptIndex(script);
    const FontFace& face = Face(script);
    TTF_Font* font = TTF_OpenFontIndex(face.file.c_str(), size, face.index);
    if (!font) {
        if (!reported_[k])
            core::ErrorChannel::Report(core::Str("cannot open the font \"", face.file, "\": ", TTF_GetError()));
        reported_[k] = true;
    }
    // A failure is stored as null, so later calls for this size return at the lookup above instead
    // of trying the file again. The report flag is per script, so other sizes that fail stay
    // quiet.
    fonts_[key] = font;
    return font;
}

void* Fonts::FontFor(char32_t cp, Script script, int size, void* previous) {
    // Marks and invisible controls stay with the character they belong to.
    if (previous) {
        hb_unicode_general_category_t c = hb_unicode_general_category(hb_unicode_funcs_get_default(), cp);
        if (c == HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK ||
            c == HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK || c == HB_UNICODE_GENERAL_CATEGORY_FORMAT)
            return previous;
    }
    auto* own = static_cast<TTF_Font*>(Open(script, size));
    if (own && TTF_GlyphIsProvided32(own, cp)) return own;
    // A character the script's face lacks (a symbol, a rare letter) is drawn by
    // the broad Latin face, else the broader Han one.
    for (Script other : {Script::Latin, Script::Han}) {
        if (other == script) continue;
        auto* font = static_cast<TTF_Font*>(Open(other, size));
        if (font && TTF_GlyphIsProvided32(font, cp)) return font;
    }
    // No face tried has the character, so the script's own face draws it as missing. If that face
    // did not open, this is null and RasterizeLine skips the stretch.
    return own;
}

std::shared_ptr<Image> Fonts::RasterizeLine(std::string_view line, int size) {
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, maxAscent = 0, maxDescent = 0;
    for (const TextRun& run : SplitRuns(line)) {
        // The run in stretches of one face, in logical order.
        std::vector<std::pair<TTF_Font*, std::string>> parts;
        for (size_t i = 0; i < run.text.size();) {
            const core::utf8::Sequence s = core::utf8::DecodeAt(run.text, i);
            auto* font = static_cast<TTF_Font*>(
                FontFor(s.codepoint, run.script, size, parts.empty() ? nullptr : parts.back().first));
            // A new part starts only when the face changes, so neighbouring letters of one face
            // are shaped together.
            if (parts.empty() || parts.back().first != font) parts.emplace_back(font, std::string());
            parts.back().second.append(run.text, i, s.length);
            i += s.length;
        }
        // Pieces are laid from left to right, so the parts of a right-to-left run are reversed:
        // logical A, B, C is placed as C, B, A. The characters within a part are left for SDL_ttf
        // to order.
        if (run.rightToLeft) std::reverse(parts.begin(), parts.end());
        for (const auto& [font, text] : parts) {
            if (!font) continue;
            // Faces are shared by runs, so each run sets its own direction and script.
            TTF_SetFontDirection(font, run.rightToLeft ? TTF_DIRECTION_RTL : TTF_DIRECTION_LTR);
            TTF_SetFontScriptName(font, run.scriptTag.c_str());
            SDL_Surface* s = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
            if (!s) continue;
            int ascent = TTF_FontAscent(font);
            pieces.push_back({s, ascent});
            width += s->w;
            // Ascent and descent are maximised apart, since the tallest piece need not reach
            // lowest. Pieces with ascents 20 and 24 and heights 28 and 30 have descents 8 and 6,
            // so the line is 24 + 8 = 32 high and the first piece is placed 4 pixels down.
            maxAscent = std::max(maxAscent, ascent);
            maxDescent = std::max(maxDescent, s->h - ascent);
        }
    }
    if (pieces.empty()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(maxAscent + maxDescent, 1), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    // The background is white with zero alpha, so colour stays even and only alpha marks the text;
    // AddLabel gives its colour through the vertices.
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (const Piece& p : pieces) {
        // Without blending, the blit copies the alpha values as they are.
        SDL_SetSurfaceBlendMode(p.surface, SDL_BLENDMODE_NONE);
        SDL_Rect dst{x, maxAscent - p.ascent, p.surface->w, p.surface->h};
        SDL_BlitSurface(p.surface, nullptr, out, &dst);
        x += p.surface->w;
        SDL_FreeSurface(p.surface);
    }
    return std::make_shared<Image>(out);
}

std::shared_ptr<Image> Fonts::Rasterize(std::string_view utf8, int pixelSize) {
    if (utf8.empty() || pixelSize < 1) return nullptr;
    auto key = std::make_pair(std::string(utf8), pixelSize);
    // A hit renews the entry's age, so text asked for regularly stays cached.
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = tick_;
        return it->second.image;
    }
    std::vector<std::shared_ptr<Image>> lines;
    size_t start = 0;
    int width = 0, height = 0;
    // The comparison includes the end, so a closing newline counts as one more empty line: "a\n"
    // gives "a" and "".
    while (start <= utf8.size()) {
        size_t nl = utf8.find('\n', start);
        if (nl == std::string_view::npos) nl = utf8.size();
        auto line = RasterizeLine(utf8.substr(start, nl - start), pixelSize);
        lines.push_back(line);
        if (line) width = std::max(width, line->width());
        // A line that drew nothing still takes pixelSize of height; the copy loop below must step
        // by the same amount.
        height += line ? line->height() : pixelSize;
        start = nl + 1;
    }
    // Stays null when no line drew anything. A single line is used as it is, without a copy.
    std::shared_ptr<Image> image;
    if (lines.size() == 1) {
        image = lines[0];
    } else if (width > 0) {
        SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
        int y = 0;
        for (const auto& line : lines) {
            if (!line) {
                y += pixelSize;
                continue;
            }
            SDL_SetSurfaceBlendMode(line->surface(), SDL_BLENDMODE_NONE);
            // Each line is centred in the widest one: 61 pixels in a width of 100 start at x = 19.
            SDL_Rect dst{(width - line->width()) / 2, y, line->width(), line->height()};
            SDL_BlitSurface(line->surface(), nullptr, out, &dst);
            y += line->height();
        }
        image = std::make_shared<Image>(out);
    }
    // A null result is cached too, so text that cannot be drawn is not shaped again at every
    // request.
    cache_[key] = {image, tick_};
    return image;
}

// With keepFrames 2, an image last used at tick 10 survives ticks 11 and 12 and is dropped at 13.
// Dropping releases only the cache's share, so an image someone still holds stays alive.
void Fonts::Tick(int keepFrames) {
    ++tick_;
    for (auto it = cache_.begin(); it != cache_.end();) {
        if (tick_ - it->second.lastUsed > static_cast<uint64_t>(keepFrames))
            it = cache_.erase(it);
        else
            ++it;
    }
}

}  // namespace render
