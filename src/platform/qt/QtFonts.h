#pragma once

#include "platform/ui/Font.h"
#include "platform/ui/TextMetrics.h"

#include <QFont>
#include <QFontMetricsF>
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
    };
    FontEntry& entry(const ui::Font& font);
    std::unordered_map<std::string, FontEntry> cache_;
    std::string key_;
    ui::Font lastFont_;
    FontEntry* last_ = nullptr;
    bool readsGlyphRuns_ = true;
};

} // namespace qtbackend
