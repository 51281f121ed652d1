// Rich-text runs, word wrapping by measured widths, and text quads per run.
#include "platform/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Utf8.h"
#include "platform/render/Text.h"

namespace ui {

namespace {

// Matches the whole name exactly, case included, so "Red" is not found. On failure `out` is left
// untouched.
bool NamedColor(std::string_view name, Color& out) {
    struct Named {
        const char* name;
        Color color;
    };
    static const Named kNames[] = {
        {"red", Color::Red()},
        {"green", Color(0, 0.5f, 0, 1)},
        {"blue", Color::Blue()},
        {"white", Color::White()},
        {"black", Color::Black()},
        {"yellow", Color(1, 1, 0, 1)},
        {"grey", Color::Gray()},
        {"gray", Color::Gray()},
        {"orange", Color(1, 0.647f, 0, 1)},
        {"cyan", Color(0, 1, 1, 1)},
        {"lime", Color(0, 1, 0, 1)},
        {"magenta", Color(1, 0, 1, 1)},
        {"purple", Color(0.5f, 0, 0.5f, 1)},
    };
    for (const auto& n : kNames)
        if (name == n.name) return out = n.color, true;
    return false;
}

bool ParseColorValue(std::string_view value, Color& out) {
    // The size test keeps a lone quote character from being taken as both the opening and the
    // closing quote.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
        value = value.substr(1, value.size() - 2);
    if (!value.empty() && value[0] == '#') {
        // Only the full forms: a short or odd hex string is not a colour.
        if (value.size() != 7 && value.size() != 9) return false;
        return Color::ParseHtml(std::string(value).c_str(), out);
    }
    return NamedColor(value, out);
}

// Scripts written without spaces break between any two characters.
// Korean is written with spaces between words and, like a Latin word, a
// Korean word is not split.
bool BreaksAnywhere(uint32_t cp) {
    // Hangul syllables, from U+AC00 on, lie outside these ranges, which is what keeps Korean words
    // whole. Thai is included, so the wrapping loop has to hold its marks and leading vowels to
    // their letters itself.
    return (cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFF00 && cp <= 0xFFEF) ||
           (cp >= 0x0E00 && cp <= 0x0E7F);
}

// Thai vowel and tone marks sit on the letter before them, and the vowels
// written before a letter belong to it: a line never breaks between them.
bool ThaiMark(uint32_t cp) {
    return cp == 0x0E31 || (cp >= 0x0E34 && cp <= 0x0E3A) || (cp >= 0x0E47 && cp <= 0x0E4E);
}
bool ThaiLeadingVowel(uint32_t cp) {
    return cp >= 0x0E40 && cp <= 0x0E44;
}

}  // namespace

// Scans once, collecting literal text in `buffer` and cutting a run where a colour tag takes
// effect. `stack` holds the open colours, its top being the current one and `base` applying when
// it is empty. The dropped tags do not cut a run: "a<b>b</b>c" comes out as the single run "abc".
std::vector<RichRun> ParseRichText(std::string_view text, Color base) {
    std::vector<RichRun> runs;
    std::vector<Color> stack;
    std::string buffer;
    auto current = [&] { return stack.empty() ? base : stack.back(); };
    // Must run before the stack changes, because it colours the buffered text with the current
    // top. Text that follows a run of the same colour is joined to it, so neighbouring runs differ
    // in colour.
    auto flush = [&] {
        if (buffer.empty()) return;
        if (!runs.empty() && runs.back().color == current())
            runs.back().text += buffer;
        else
            runs.push_back({buffer, current()});
        buffer.clear();
    };
    // Depth of colour tags still to close after position `from`.
    auto hasClosing = [&](size_t from) {
        int depth = 0;
        for (size_t p = text.find('<', from); p != std::string_view::npos; p = text.find('<', p + 1)) {
            if (text.compare(p, 8, "</color>") == 0) {
                if (depth == 0) return true;
                --depth;
            } else if (text.compare(p, 7, "<color=") == 0) {
                ++depth;
            }
        }
        return false;
    };
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '<') {
            buffer += text[i++];
            continue;
        }
        size_t close = text.find('>', i);
        // With no '>' left, no further tag can be complete, so the rest is literal.
        if (close == std::string_view::npos) {
            buffer += text.substr(i);
            break;
        }
        std::string_view tag = text.substr(i + 1, close - i - 1);
        if (tag == "noparse") {
            size_t end = text.find("</noparse>", close + 1);
            if (end != std::string_view::npos) {
                buffer += text.substr(close + 1, end - close - 1);
                // 10 is the length of "</noparse>".
                i = end + 10;
                continue;
            }
        } else if (tag.substr(0, 6) == "color=") {
            Color c;
            if (ParseColorValue(tag.substr(6), c) && hasClosing(close + 1)) {
                flush();
                stack.push_back(c);
                i = close + 1;
                continue;
            }
        } else if (tag == "/color") {
            if (!stack.empty()) {
                flush();
                stack.pop_back();
                i = close + 1;
                continue;
            }
        } else if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size" ||
                   (tag.substr(0, 5) == "size=" && tag.size() > 5 &&
                    std::all_of(tag.begin() + 5, tag.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))) {
            i = close + 1;
            continue;
        }
        // Only the '<' becomes text and scanning resumes right after it, so a real tag inside the
        // rejected stretch is still seen: "<<b>x" yields "<x".
        buffer += '<';
        ++i;
    }
    flush();
    return runs;
}

std::string StripRichText(std::string_view text) {
    std::string out;
    for (const RichRun& r : ParseRichText(text, Color::White())) out += r.text;
    return out;
}

std::string EscapeRichText(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // The parser copies what lies between the noparse tags without reading it, so each '<'
        // comes back as one literal character and cannot start a tag.
        if (c == '<')
            out += "<noparse><</noparse>";
        else
            out += c;
    }
    return out;
}

// Rasterises the whole string and takes the image width, the same source Emit uses for the size of
// its quads.
float MeasureText(std::string_view utf8, int pixelSize) {
    if (utf8.empty() || pixelSize <= 0) return 0;
    auto img = render::Fonts::Instance().Rasterize(utf8, pixelSize);
    return img ? static_cast<float>(img->width()) : 0.0f;
}

Vector2 LabelStyleSize(std::string_view text) {
    constexpr int kSize = 12;
    constexpr float kPadding = 3;
    float lineHeight = static_cast<float>(kSize);
    if (auto img = render::Fonts::Instance().Rasterize("Ag", kSize)) lineHeight = static_cast<float>(img->height());
    int lines = 1;
    float widest = 0;
    size_t start = 0;
    while (true) {
        size_t nl = text.find('\n', start);
        // On the last line `nl` is npos, and substr cuts the oversized count at the end of the
        // text. An empty text still counts as one line, giving a size of 6 by the line height plus
        // 6.
        widest = std::max(widest, MeasureText(text.substr(start, nl - start), kSize));
        if (nl == std::string_view::npos) break;
        ++lines;
        start = nl + 1;
    }
    return {widest + 2 * kPadding, lineHeight * static_cast<float>(lines) + 2 * kPadding};
}

float Text::lineHeight() const {
    return LineHeightAt(fontSize);
}

// "Ag" has both a tall letter and a descender, so the height does not depend on which letters the
// text holds. The size itself stands in when no image can be made.
float Text::LineHeightAt(int size) {
    if (size <= 0) return 0;
    if (auto img = render::Fonts::Instance().Rasterize("Ag", size)) return static_cast<float>(img->height());
    return static_cast<float>(size);
}

const std::vector<Text::Line>& Text::LayoutLines(float width) const {
    return LayoutAt(width, fontSize);
}

// Lays the text out at falling sizes until it fits, and remembers the answer under `fitKey_` and
// `fitText_`. The key includes lineSpacing because the height test uses it, and leaves out the
// colour, which cannot change the fit.
int Text::DrawnSize() const {
    RectTransform* rt = rectTransform();
    if (!bestFit || !rt || text.empty() || fontSize <= minFontSize) return fontSize;
    const Rect r = rt->rect();
    if (r.width <= 0 || r.height <= 0) return fontSize;
    const bool wrap = horizontalOverflow == static_cast<int>(Overflow::Wrap);
    const FitKey key{fontSize, minFontSize, {r.width, r.height}, wrap, supportRichText, lineSpacing};
    // `fitSize_` starts at 0, which marks that no result is stored yet.
    if (fitSize_ > 0 && key == fitKey_ && fitText_ == text) return fitSize_;
    int size = fontSize;
    // The smallest size is accepted without a test. With fontSize 14 and minFontSize 10, the sizes
    // 14, 13, 12 and 11 are tried, and 10 is used if none of them fits.
    for (; size > std::max(1, minFontSize); --size) {
        const std::vector<Line>& lines = LayoutAt(r.width, size);
        const float height = static_cast<float>(lines.size()) * LineHeightAt(size) * lineSpacing;
        // Needed even when wrapping, since a word wider than the rectangle is left whole on its
        // own line. The half unit of slack matches the one used for wrapping.
        const bool narrow =
            std::all_of(lines.begin(), lines.end(), [&](const Line& l) { return l.width <= r.width + 0.5f; });
        if (narrow && height <= r.height + 0.5f) break;
    }
    fitKey_ = key;
    fitText_ = text;
    fitSize_ = size;
    return size;
}

// Returns a reference into the single cached layout. A call with another key or text overwrites
// those lines, so the result must not be held across such a call.
const std::vector<Text::Line>& Text::LayoutAt(float width, int size) const {
    bool wrap = width >= 0 && horizontalOverflow == static_cast<int>(Overflow::Wrap);
    // Alpha is applied when drawing, so fades do not lay the text out again.
    const CacheKey key{size, wrap ? width : -1, wrap, supportRichText, Color(color.r, color.g, color.b, 1)};
    if (cached_ && key == cacheKey_ && cacheText_ == text) return cacheLines_;

    struct Unit {
        std::string bytes;
        Color color;
        uint32_t cp;
    };
    // One unit per code point, each with its bytes and colour, so that line breaks can ignore
    // where the colour runs begin and end.
    std::vector<Unit> units;
    // Runs carry opaque colours; the text's own alpha fades every run alike when drawn.
    Color opaque = key.color;
    std::vector<RichRun> runs = supportRichText ? ParseRichText(text, opaque) : std::vector<RichRun>{{text, opaque}};
    for (const RichRun& run : runs)
        for (size_t i = 0; i < run.text.size();) {
            const core::utf8::Sequence s = core::utf8::DecodeAt(run.text, i);
            units.push_back({run.text.substr(i, s.length), run.color, s.codepoint});
            i += s.length;
        }

    auto textOf = [&](size_t from, size_t to) {
        std::string s;
        for (size_t i = from; i < to; ++i) s += units[i].bytes;
        return s;
    };
    // Joins neighbouring units of one colour again, so a run is rasterised as one image rather
    // than letter by letter.
    auto makeLine = [&](size_t from, size_t to) {
        Line line;
        for (size_t i = from; i < to; ++i) {
            if (!line.runs.empty() && line.runs.back().color == units[i].color)
                line.runs.back().text += units[i].bytes;
            else
                line.runs.push_back({units[i].bytes, units[i].color});
        }
        line.width = MeasureText(textOf(from, to), size);
        return line;
    };

    std::vector<Line> lines;
    size_t lineStart = 0;
    // Runs one step past the last unit so that the end of the text closes a line just as '\n'
    // does. An empty text therefore gives one empty line, and a final '\n' adds another.
    for (size_t i = 0; i <= units.size(); ++i) {
        if (i < units.size() && units[i].cp != '\n') continue;
        // One hard line [lineStart, i): wrap it greedily at spaces and between CJK characters.
        size_t from = lineStart;
        if (!wrap) {
            lines.push_back(makeLine(from, i));
        } else {
            while (from < i) {
                size_t best = from;  // end of the longest fitting prefix that ends at a break
                size_t j = from;
                // Grows the line one piece at a time and measures the whole prefix each time. At
                // width 50, with "aa" 30 wide and "aa bb" 66 wide, `best` moves past "aa" and then
                // past the space. "bb" overflows, the line becomes "aa", and the next one starts
                // at "bb".
                while (j < i) {
                    // The next break opportunity after j.
                    size_t k = j;
                    if (units[k].cp == ' ') {
                        while (k < i && units[k].cp == ' ') ++k;
                    } else if (BreaksAnywhere(units[k].cp)) {
                        while (k + 1 < i && ThaiLeadingVowel(units[k].cp)) ++k;
                        // Takes the character itself after any leading vowels, then the marks that
                        // follow it, so the three stay on one line.
                        ++k;
                        while (k < i && ThaiMark(units[k].cp)) ++k;
                    } else {
                        while (k < i && units[k].cp != ' ' && !BreaksAnywhere(units[k].cp)) ++k;
                    }
                    size_t end = k;
                    while (end > from && units[end - 1].cp == ' ') --end;  // trailing spaces do not count
                    // `best > from` lets the first piece through however wide it is, so an
                    // overlong word overflows instead of being split. A prefix of nothing but
                    // spaces has `end == from` and is not measured.
                    if (end > from && MeasureText(textOf(from, end), size) > width + 0.5f && best > from) break;
                    best = k;
                    j = k;
                }
                if (best == from) best = std::min(i, from + 1);
                size_t end = best;
                while (end > from && units[end - 1].cp == ' ') --end;
                lines.push_back(makeLine(from, end));
                from = best;
                while (from < i && units[from].cp == ' ') ++from;  // a wrapped line starts with no space
            }
            // An empty hard line never enters the loop above, so its row is added here: "a\n\nb"
            // keeps its blank middle line.
            if (lineStart == i) lines.push_back(Line{});
        }
        lineStart = i + 1;
    }
    cacheKey_ = key;
    cacheText_ = text;
    cacheLines_ = std::move(lines);
    cached_ = true;
    return cacheLines_;
}

float Text::preferredWidth() const {
    float w = 0;
    for (const Line& l : LayoutLines(-1)) w = std::max(w, l.width);
    return w;
}

// Measures at fontSize, not at the reduced size bestFit may draw. Without a rectangle the width is
// -1, which turns wrapping off. Three lines of height 16 at lineSpacing 1.5 give 72.
float Text::preferredHeight() const {
    RectTransform* r = rectTransform();
    float width = r ? r->rect().width : -1;
    size_t n = LayoutLines(width).size();
    return static_cast<float>(n) * lineHeight() * lineSpacing;
}

void Text::Emit(MeshBuilder& mb, const std::vector<Line>& lines, const Rect& r, Vector2 offset, const Color* tint,
                int size) const {
    float lh = LineHeightAt(size) * lineSpacing;
    float total = lh * static_cast<float>(lines.size());
    // Alignment counts row by row from the upper left, so 5 is row 1, column 2: middle right.
    int row = std::clamp(alignment, 0, 8) / 3, col = std::clamp(alignment, 0, 8) % 3;
    // y grows upwards, and `top` is the upper edge of the text block. In a rectangle from 0 to 100
    // with a total of 40, the middle row gives 70, so the block spans 70 down to 30.
    float top = row == 0 ? r.y + r.height : row == 1 ? r.y + (r.height + total) * 0.5f : r.y + total;
    for (size_t li = 0; li < lines.size(); ++li) {
        const Line& line = lines[li];
        float x = col == 0 ? r.x : col == 1 ? r.x + (r.width - line.width) * 0.5f : r.x + r.width - line.width;
        float lineTop = top - lh * static_cast<float>(li);
        for (const RichRun& run : line.runs) {
            auto img = render::Fonts::Instance().Rasterize(run.text, size);
            if (!img) continue;
            float w = static_cast<float>(img->width()), h = static_cast<float>(img->height());
            // Only the quad's corner is rounded; `x` keeps its fraction, so rounding errors do not
            // add up along the line.
            Rect q{std::round(x + offset.x), std::round(lineTop - h + offset.y), w, h};
            Color c = tint ? *tint : run.color;
            // A tint comes from Populate with the text's alpha already in it, so multiplying again
            // would fade the outline twice.
            if (!tint) c.a *= color.a;
            mb.Quad(img, q, c);
            x += w;
        }
    }
}

void Text::Populate(MeshBuilder& mb) {
    RectTransform* rt = rectTransform();
    if (!rt || text.empty()) return;
    Rect r = rt->rect();
    // The size must be settled before the lines are fetched: DrawnSize may lay the text out at
    // several sizes, replacing the cached lines that `lines` refers to.
    const int size = DrawnSize();
    const std::vector<Line>& lines = LayoutAt(r.width, size);
    if (auto* outline = GetComponent<Outline>(); outline && outline->enabled()) {
        Color c = outline->effectColor;
        c.a *= color.a;
        Vector2 d = outline->effectDistance;
        // One copy for each diagonal; they are emitted before the text itself so that they lie
        // under it.
        const Vector2 shifts[4] = {{d.x, d.y}, {d.x, -d.y}, {-d.x, d.y}, {-d.x, -d.y}};
        for (Vector2 s : shifts) Emit(mb, lines, r, s, &c, size);
    }
    Emit(mb, lines, r, {0, 0}, nullptr, size);
}

}  // namespace ui
