// Runs of script, each shaped with its own font, joined on one baseline.
#include "platform/render/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

#include "platform/core/Log.h"

namespace render {

namespace {

// Decodes one UTF-8 sequence at `i`; malformed bytes read as U+FFFD, one byte each.
uint32_t NextCodepoint(std::string_view s, size_t& i) {
    auto b0 = static_cast<unsigned char>(s[i]);
    int len = b0 < 0x80 ? 1 : (b0 >> 5) == 0x6 ? 2 : (b0 >> 4) == 0xE ? 3 : (b0 >> 3) == 0x1E ? 4 : 0;
    if (len == 0 || i + len > s.size()) {
        ++i;
        return 0xFFFD;
    }
    uint32_t cp = len == 1 ? b0 : len == 2 ? (b0 & 0x1F) : len == 3 ? (b0 & 0x0F) : (b0 & 0x07);
    for (int k = 1; k < len; ++k) {
        auto b = static_cast<unsigned char>(s[i + k]);
        if ((b >> 6) != 0x2) {
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (b & 0x3F);
    }
    i += len;
    return cp;
}

bool IsNeutral(uint32_t cp) {
    return cp < 0x80 ? !((cp >= 'A' && cp <= 'Z') || (cp >= 'a' && cp <= 'z')) : (cp >= 0x2000 && cp <= 0x206F);
}

constexpr int ScriptIndex(Script s) {
    return static_cast<int>(s);
}

}  // namespace

Script ScriptOf(uint32_t cp) {
    if ((cp >= 0x0600 && cp <= 0x06FF) || (cp >= 0x0750 && cp <= 0x077F) || (cp >= 0x08A0 && cp <= 0x08FF) ||
        (cp >= 0xFB50 && cp <= 0xFDFF) || (cp >= 0xFE70 && cp <= 0xFEFF))
        return Script::Arabic;
    if (cp >= 0x0E00 && cp <= 0x0E7F) return Script::Thai;
    if ((cp >= 0x1100 && cp <= 0x11FF) || (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xA960 && cp <= 0xA97F) ||
        (cp >= 0xAC00 && cp <= 0xD7FF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) ||
        (cp >= 0xFF00 && cp <= 0xFFEF) || cp >= 0x20000)
        return Script::Han;
    return Script::Latin;
}

std::vector<TextRun> SplitRuns(std::string_view utf8) {
    std::vector<TextRun> runs;
    std::string pending;     // neutral text before the first strong character
    size_t neutralTail = 0;  // bytes of neutral text ending the current run
    size_t i = 0;
    while (i < utf8.size()) {
        size_t start = i;
        uint32_t cp = NextCodepoint(utf8, i);
        std::string_view bytes = utf8.substr(start, i - start);
        if (IsNeutral(cp)) {
            if (runs.empty()) {
                pending.append(bytes);
            } else {
                runs.back().text.append(bytes);
                neutralTail += bytes.size();
            }
            continue;
        }
        Script s = ScriptOf(cp);
        if (runs.empty() || runs.back().script != s) {
            // Spaces and marks after a right-to-left run belong to what follows, or
            // shaping would put them on the run's left.
            if (!runs.empty() && runs.back().script == Script::Arabic && neutralTail > 0) {
                std::string& prev = runs.back().text;
                pending = prev.substr(prev.size() - neutralTail);
                prev.resize(prev.size() - neutralTail);
            }
            runs.push_back({s, std::move(pending)});
            pending.clear();
        }
        runs.back().text.append(bytes);
        neutralTail = 0;
    }
    if (runs.empty() && !pending.empty()) runs.push_back({Script::Latin, std::move(pending)});
    return runs;
}

Fonts& Fonts::Instance() {
    static Fonts fonts;
    return fonts;
}

Fonts::Fonts() {
    files_[ScriptIndex(Script::Latin)] = "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf";
    files_[ScriptIndex(Script::Han)] = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
    files_[ScriptIndex(Script::Thai)] = "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf";
    files_[ScriptIndex(Script::Arabic)] = "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf";
}

Fonts::~Fonts() {
    CloseAll();
}

void Fonts::CloseAll() {
    cache_.clear();
    if (ttfReady_) {
        for (auto& [key, font] : fonts_)
            if (font) TTF_CloseFont(static_cast<TTF_Font*>(font));
    }
    fonts_.clear();
    if (ttfReady_) TTF_Quit();
    ttfReady_ = false;
}

void Fonts::SetFontFile(Script script, std::string file) {
    int k = ScriptIndex(script);
    files_[k] = std::move(file);
    reported_[k] = false;
    for (auto it = fonts_.begin(); it != fonts_.end();) {
        if (it->first.script == script) {
            if (it->second) TTF_CloseFont(static_cast<TTF_Font*>(it->second));
            it = fonts_.erase(it);
        } else {
            ++it;
        }
    }
    cache_.clear();
}

const std::string& Fonts::FontFile(Script script) const {
    return files_[ScriptIndex(script)];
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
    TTF_Font* font = TTF_OpenFont(files_[k].c_str(), size);
    if (!font) {
        if (!reported_[k])
            core::ErrorChannel::Report(core::Str("cannot open the font \"", files_[k], "\": ", TTF_GetError()));
        reported_[k] = true;
    } else if (script == Script::Arabic) {
        TTF_SetFontDirection(font, TTF_DIRECTION_RTL);
        TTF_SetFontScriptName(font, "Arab");
    } else if (script == Script::Thai) {
        TTF_SetFontScriptName(font, "Thai");
    }
    fonts_[key] = font;
    return font;
}

std::shared_ptr<Image> Fonts::RasterizeLine(std::string_view line, int size) {
    struct Piece {
        SDL_Surface* surface;
        int ascent;
    };
    std::vector<Piece> pieces;
    int width = 0, maxAscent = 0, maxDescent = 0;
    for (const TextRun& run : SplitRuns(line)) {
        Script script = run.script;
        auto* font = static_cast<TTF_Font*>(Open(script, size));
        // A Latin-range character the Latin font lacks (symbols, rare letters) falls back to the broad Han font.
        if (font && script == Script::Latin) {
            size_t i = 0;
            while (i < run.text.size()) {
                uint32_t cp = NextCodepoint(run.text, i);
                if (!TTF_GlyphIsProvided32(font, cp)) {
                    if (auto* han = static_cast<TTF_Font*>(Open(Script::Han, size))) font = han;
                    break;
                }
            }
        }
        if (!font) continue;
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, run.text.c_str(), SDL_Color{255, 255, 255, 255});
        if (!s) continue;
        int ascent = TTF_FontAscent(font);
        pieces.push_back({s, ascent});
        width += s->w;
        maxAscent = std::max(maxAscent, ascent);
        maxDescent = std::max(maxDescent, s->h - ascent);
    }
    if (pieces.empty()) return nullptr;
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(maxAscent + maxDescent, 1), 32,
                                                      SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, 255, 255, 255, 0));
    int x = 0;
    for (const Piece& p : pieces) {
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
    if (auto it = cache_.find(key); it != cache_.end()) {
        it->second.lastUsed = tick_;
        return it->second.image;
    }
    std::vector<std::shared_ptr<Image>> lines;
    size_t start = 0;
    int width = 0, height = 0;
    while (start <= utf8.size()) {
        size_t nl = utf8.find('\n', start);
        if (nl == std::string_view::npos) nl = utf8.size();
        auto line = RasterizeLine(utf8.substr(start, nl - start), pixelSize);
        lines.push_back(line);
        if (line) width = std::max(width, line->width());
        height += line ? line->height() : pixelSize;
        start = nl + 1;
    }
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
            SDL_Rect dst{(width - line->width()) / 2, y, line->width(), line->height()};
            SDL_BlitSurface(line->surface(), nullptr, out, &dst);
            y += line->height();
        }
        image = std::make_shared<Image>(out);
    }
    cache_[key] = {image, tick_};
    return image;
}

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
