// Font lookup by family, language and coverage, with the packaged files as the fall-back.
#include "platform/render/FontLocator.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <memory>
#include <string_view>

namespace render {
namespace {

struct Wanted {
    const char* family;
    const char* lang;
    std::u32string_view samples;  ///< every one must be drawn by the face
    const char* fallback;
};

const Wanted& WantedFor(Script script) {
    static const Wanted kWanted[kScriptCount] = {
        {"Noto Sans", "en", U"Aa\u00E9\u0416\u03A9", "/usr/share/fonts/truetype/noto/NotoSans-Regular.ttf"},
        // One face draws Chinese, Kana and Hangul, so it must have all three.
        {"WenQuanYi Micro Hei", "zh-cn", U"\u5766\u6226\u3042\u30AB\uD0F1",
         "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc"},
        {"Noto Sans Thai", "th", U"\u0E01\u0E16\u0E31", "/usr/share/fonts/truetype/noto/NotoSansThai-Regular.ttf"},
        {"Noto Sans Arabic", "ar", U"\u0627\u0628\u0644\u0629",
         "/usr/share/fonts/truetype/noto/NotoSansArabic-Regular.ttf"},
    };
    return kWanted[static_cast<int>(script)];
}

struct ConfigDeleter {
    void operator()(FcConfig* c) const { FcConfigDestroy(c); }
};
struct PatternDeleter {
    void operator()(FcPattern* p) const { FcPatternDestroy(p); }
};
struct FontSetDeleter {
    void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
};

bool Covers(FcPattern* font, std::u32string_view samples) {
    FcCharSet* charset = nullptr;
    if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) return false;
    for (char32_t c : samples)
        if (!FcCharSetHasChar(charset, c)) return false;
    return true;
}

}  // namespace

std::optional<FontFace> FindFont(Script script, const std::vector<std::string>& onlyDirs) {
    if (!FcInit()) return std::nullopt;
    std::unique_ptr<FcConfig, ConfigDeleter> own;
    FcConfig* config = nullptr;  // the system's
    if (!onlyDirs.empty()) {
        own.reset(FcConfigCreate());
        if (!own) return std::nullopt;
        // File by file: adding a whole folder would try to write a cache this config has no place for.
        std::error_code ec;
        for (const std::string& dir : onlyDirs)
            for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec))
                if (entry.is_regular_file(ec))
                    FcConfigAppFontAddFile(own.get(), reinterpret_cast<const FcChar8*>(entry.path().c_str()));
        config = own.get();
    }
    const Wanted& wanted = WantedFor(script);
    std::unique_ptr<FcPattern, PatternDeleter> pattern(FcPatternCreate());
    if (!pattern) return std::nullopt;
    FcPatternAddString(pattern.get(), FC_FAMILY, reinterpret_cast<const FcChar8*>(wanted.family));
    FcPatternAddString(pattern.get(), FC_LANG, reinterpret_cast<const FcChar8*>(wanted.lang));
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern.get(), FC_SLANT, FC_SLANT_ROMAN);
    FcConfigSubstitute(config, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    std::unique_ptr<FcFontSet, FontSetDeleter> fonts(FcFontSort(config, pattern.get(), FcFalse, nullptr, &result));
    if (!fonts) return std::nullopt;
    // The sort ranks every face, covering or not: the best match may lack the script entirely.
    for (int i = 0; i < fonts->nfont; ++i) {
        FcPattern* font = fonts->fonts[i];
        FcBool scalable = FcFalse;
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetBool(font, FC_SCALABLE, 0, &scalable) != FcResultMatch || !scalable) continue;
        if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) continue;
        if (!Covers(font, wanted.samples)) continue;
        if (FcPatternGetInteger(font, FC_INDEX, 0, &index) != FcResultMatch) index = 0;
        return FontFace{reinterpret_cast<const char*>(file), index};
    }
    return std::nullopt;
}

FontFace FallbackFont(Script script) {
    return FontFace{WantedFor(script).fallback, 0};
}

}  // namespace render
