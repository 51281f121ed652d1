// The text widget: content, size, colour, alignment, wrapping, preferred size,
// rich-text colour tags and the escaping helper for untrusted text, and the
// outline effect.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"

namespace ui {

// A piece of text of one colour.
struct RichRun {
    std::string text;
    Color color;
    bool operator==(const RichRun&) const = default;
};

// Splits rich text into runs: <color=#RRGGBB[AA]> or <color=name> ... </color> nest;
// <b>, <i> and <size=N> are read and dropped; <noparse>...</noparse> is taken as it
// stands. A tag that is not closed, a closing tag without an opening one, or an
// unreadable colour stays as plain text.
[[nodiscard]] std::vector<RichRun> ParseRichText(std::string_view text, Color base);
// Text with no tags: what a person reads.
[[nodiscard]] std::string StripRichText(std::string_view text);
// Makes untrusted text (a player's name) read literally inside a rich text.
[[nodiscard]] std::string EscapeRichText(std::string_view text);

class Text : public Graphic {
public:
    enum class Overflow { Wrap = 0, Overflow = 1 };
    std::string text;
    std::string font;  ///< a font name from a template; drawing picks the font per script
    int fontSize = 14;
    int alignment = static_cast<int>(TextAnchor::UpperLeft);
    int horizontalOverflow = static_cast<int>(Overflow::Wrap);
    bool supportRichText = true;
    float lineSpacing = 1;
    // Shrinks the drawn size, one point at a time down to minFontSize, while the
    // text does not fit its rectangle (too many lines, or a word or an unwrapped
    // line wider than it). Localised labels turn it on: the longer languages fit.
    bool bestFit = false;
    int minFontSize = 10;

    [[nodiscard]] const std::string& GetText() const { return text; }
    void SetText(std::string t) { text = std::move(t); }

    // Width of the longest line unwrapped, height of all lines wrapped at the current width.
    [[nodiscard]] float preferredWidth() const;
    [[nodiscard]] float preferredHeight() const;
    [[nodiscard]] Vector2 PreferredSize() const override { return {preferredWidth(), preferredHeight()}; }

    // Lines as drawn at `width` (no wrapping when width < 0 or overflow is on), tags kept per run.
    // Kept until the next call with other text or width, so drawing an unchanged text builds nothing.
    struct Line {
        std::vector<RichRun> runs;
        float width = 0;
    };
    [[nodiscard]] const std::vector<Line>& LayoutLines(float width) const;
    [[nodiscard]] float lineHeight() const;
    // The size the text is drawn at in its rectangle: fontSize, or less with bestFit.
    [[nodiscard]] int DrawnSize() const;

    void Populate(MeshBuilder& mb) override;

private:
    [[nodiscard]] const std::vector<Line>& LayoutAt(float width, int size) const;
    [[nodiscard]] static float LineHeightAt(int size);
    void Emit(MeshBuilder& mb, const std::vector<Line>& lines, const Rect& r, Vector2 offset, const Color* tint,
              int size) const;
    // The keys hold everything but the text, which is kept beside them: comparing in place
    // keeps a frame's lookups from copying every label's text.
    struct CacheKey {
        int fontSize = 0;
        float width = 0;
        bool wrap = false;
        bool rich = false;
        Color color;
        bool operator==(const CacheKey&) const = default;
    };
    mutable CacheKey cacheKey_;
    mutable std::string cacheText_;
    mutable std::vector<Line> cacheLines_;
    mutable bool cached_ = false;
    struct FitKey {
        int fontSize = 0;
        int minFontSize = 0;
        Vector2 size;
        bool wrap = false;
        bool rich = false;
        float lineSpacing = 1;
        bool operator==(const FitKey&) const = default;
    };
    mutable FitKey fitKey_;
    mutable std::string fitText_;
    mutable int fitSize_ = 0;
};

// Draws the text of its object again, shifted, under it, in the effect colour.
class Outline : public core::Behaviour {
public:
    Color effectColor{0, 0, 0, 0.5f};
    Vector2 effectDistance{1, -1};
};

// Width of a single line of plain text at a pixel size; 0 when nothing can draw it.
[[nodiscard]] float MeasureText(std::string_view utf8, int pixelSize);
// The size of a text in the immediate-mode GUI's default label style: 12-pixel
// text with 3 pixels of padding on every side.
[[nodiscard]] Vector2 LabelStyleSize(std::string_view text);

}  // namespace ui
