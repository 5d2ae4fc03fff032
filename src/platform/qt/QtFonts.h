#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
#include <QString>
#include <memory>
#include <string>
#include <unordered_map>

namespace qtbackend {

// Maps toolkit fonts to Qt fonts (the system family falls back to the CJK
// font for Chinese) and measures with Qt. Needs a QGuiApplication.
class QtFonts final : public ui::TextMeasurer {
public:
    static QFont toQFont(const ui::Font& font);

    double width(const std::string& text, const ui::Font& font) override;
    double lineHeight(const ui::Font& font) override;
    double ascender(const ui::Font& font) override;
    void caretPositions(std::u16string_view text, const ui::Font& font, std::vector<double>& out) override;

    void setReadsGlyphRunsForTesting(bool on) { readsGlyphRuns_ = on; }

private:
    struct FontEntry {
        QFont font;
        std::unique_ptr<QFontMetricsF> metrics;
        // Widths already measured in this font, by text; labels ask for the
        // same texts on every layout pass.
        std::unordered_map<std::string, double> widths;
        // The font with the colour emoji font first, for the emoji of a line.
        std::unique_ptr<QFontMetricsF> emojiMetrics;
    };
    FontEntry& entry(const ui::Font& font);
    const QFontMetricsF& metricsFor(FontEntry& e, bool emoji);
    // The advance of a line drawn in runs of the text and the emoji fonts,
    // with its caret positions in `carets` when asked for.
    double runsWidth(std::u16string_view text, FontEntry& e, std::vector<double>* carets);
    // `text` in UTF-16, held in `utf16_` until the next call.
    std::u16string_view utf16(const std::string& text);
    // Shapes `text` once as one line and fills `out` with its caret positions
    // and `end` with the line's advance. With `glyphsOnly`, false unless the
    // carets could be read off the glyphs.
    bool shapeOnce(std::u16string_view text, FontEntry& e, bool glyphsOnly, std::vector<double>& out, double& end);

    // Texts from this many UTF-16 units are shaped as a line when measured.
    static constexpr std::size_t kWrappedLength = 24;
    std::unordered_map<std::string, FontEntry> cache_;
    std::string key_;
    ui::Font lastFont_;
    FontEntry* last_ = nullptr;
    bool readsGlyphRuns_ = true;
    QString utf16_;
    // The last text measured as a line, with its caret positions, for the
    // wrapping that follows.
    struct Shaped {
        std::u16string text;
        const FontEntry* font = nullptr;
        std::vector<double> carets;
        double end = 0;
    } shaped_;
};

} // namespace qtbackend
