#include "QtFonts.h"

#include "EmojiRuns.h"

#include <QGlyphRun>
#include <QString>
#include <QStringList>
#include <QTextLayout>
#include <QTextLine>
#include <QTextOption>
#include <algorithm>
#include <cmath>

namespace qtbackend {

namespace {

// Characters that stand alone when shaped: each is a grapheme of its own,
// takes one glyph left to right without marks, joiners, selectors or
// modifiers, and never reorders (Latin, CJK, kana, punctuation, pictographs).
bool standsAlone(char32_t c)
{
    if (c < 0x80)
        return c >= 0x20 && c < 0x7F;
    if (c < 0x250)
        return c >= 0xA0 && c != 0xAD;
    if (c >= 0x2010 && c <= 0x2027)
        return true;
    if (c >= 0x2030 && c <= 0x205E)
        return true;
    if (c >= 0x20A0 && c <= 0x20BF)
        return true;
    if (c >= 0x2100 && c <= 0x2BFF)
        return true;
    if (c >= 0x2E80 && c <= 0x2FDF)
        return true;
    if (c >= 0x3000 && c <= 0x30FF)
        return !(c >= 0x302A && c <= 0x302F) && c != 0x3099 && c != 0x309A;
    if (c >= 0x3100 && c <= 0x9FFF)
        return !(c >= 0x3130 && c <= 0x318F);
    if (c >= 0xFE30 && c <= 0xFE4F)
        return true;
    if (c >= 0xFF01 && c <= 0xFF9D)
        return true;
    if (c >= 0xFFE0 && c <= 0xFFEE)
        return true;
    if (c >= 0x1F300 && c <= 0x1F64F)
        return !(c >= 0x1F3FB && c <= 0x1F3FF);
    if (c >= 0x1F680 && c <= 0x1F6FF)
        return true;
    if (c >= 0x1F900 && c <= 0x1F9FF)
        return true;
    return c >= 0x20000 && c <= 0x2FA1F;
}

// The caret positions read off the shaped glyphs in one pass: when every
// character stands alone and the line holds exactly one glyph for each, the
// caret before a character is where its glyph starts. False when the text or
// its glyphs do not allow that (the caller then asks Qt caret by caret).
// The characters of `text` when each stands alone, else 0.
std::size_t standaloneCharacters(std::u16string_view text)
{
    std::size_t characters = 0;
    for (std::size_t k = 0; k < text.size(); ++characters) {
        char32_t c = text[k];
        if (QChar::isHighSurrogate(c) && k + 1 < text.size() && QChar::isLowSurrogate(text[k + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), text[k + 1]);
            k += 2;
        } else {
            ++k;
        }
        if (!standsAlone(c))
            return 0;
    }
    return characters;
}

bool caretsFromGlyphs(
    std::u16string_view text, std::size_t characters, QTextLine& line, std::vector<double>& out, double& end)
{
    if (characters == 0)
        return false;
    std::vector<double> starts;
    starts.reserve(characters);
    for (const QGlyphRun& run : line.glyphRuns()) {
        if (run.isRightToLeft())
            return false;
        for (const QPointF& p : run.positions())
            starts.push_back(p.x());
    }
    if (starts.size() != characters || !std::is_sorted(starts.begin(), starts.end()))
        return false;
    std::size_t g = 0;
    for (std::size_t k = 0; k < text.size(); ++g) {
        const std::size_t units = QChar::isHighSurrogate(text[k]) && k + 1 < text.size() ? 2 : 1;
        if (g > 0)
            out[k] = starts[g];
        if (units == 2)
            out[k + 1] = g + 1 < starts.size() ? starts[g + 1] : -1;
        k += units;
    }
    end = line.cursorToX(int(text.size()));
    out[text.size()] = end;
    if (text.size() >= 2 && out[text.size() - 1] < 0)
        out[text.size() - 1] = out[text.size()];
    // One caret asked of Qt in the middle confirms the reading.
    std::size_t mid = text.size() / 2;
    if (mid > 0 && QChar::isLowSurrogate(text[mid]))
        ++mid;
    if (mid > 0 && mid < text.size() && line.cursorToX(int(mid)) != out[mid])
        return false;
    for (std::size_t k = 1; k <= text.size(); ++k)
        out[k] = std::max(out[k - 1], out[k]);
    return true;
}

} // namespace

QFont QtFonts::toQFont(const ui::Font& font)
{
    QFont f;
    // Emoji come last, so their font draws only what the text fonts lack
    // (digits and "#" keep the text's look), in colour.
    if (font.isSystem())
        f.setFamilies(QStringList() << QStringLiteral("DejaVu Sans") << QStringLiteral("WenQuanYi Micro Hei")
                                    << QStringLiteral("Noto Color Emoji"));
    else
        f.setFamilies(QStringList() << QString::fromStdString(font.family()) << QStringLiteral("DejaVu Sans")
                                    << QStringLiteral("WenQuanYi Micro Hei") << QStringLiteral("Noto Color Emoji"));
    f.setPixelSize(std::max(1, int(std::lround(font.pointSize()))));
    f.setWeight(font.weight() == ui::Font::Weight::Bold ? QFont::Bold
            : font.weight() == ui::Font::Weight::Medium ? QFont::Medium
                                                        : QFont::Normal);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

QtFonts::FontEntry& QtFonts::entry(const ui::Font& font)
{
    // Layout asks for one font many times in a row.
    if (last_ && lastFont_ == font)
        return *last_;
    key_.assign(font.name());
    key_ += '|';
    key_ += std::to_string(font.pointSize());
    key_ += '|';
    key_ += char('0' + int(font.weight()));
    auto it = cache_.find(key_);
    if (it == cache_.end()) {
        FontEntry e;
        e.font = toQFont(font);
        e.metrics = std::make_unique<QFontMetricsF>(e.font);
        it = cache_.emplace(key_, std::move(e)).first;
    }
    lastFont_ = font;
    last_ = &it->second;
    return it->second;
}

const QFontMetricsF& QtFonts::metricsFor(FontEntry& e, bool emoji)
{
    if (!emoji)
        return *e.metrics;
    if (!e.emojiMetrics)
        e.emojiMetrics = std::make_unique<QFontMetricsF>(emojiFont(e.font));
    return *e.emojiMetrics;
}

double QtFonts::runsWidth(std::u16string_view text, FontEntry& e, std::vector<double>* carets)
{
    const auto runs = emojiRuns(text);
    if (carets)
        carets->assign(text.size() + 1, 0.0);
    double x = 0;
    for (const EmojiRun& run : runs) {
        const QString part(reinterpret_cast<const QChar*>(text.data() + run.from), qsizetype(run.to - run.from));
        if (carets) {
            QTextLayout layout(part, run.emoji ? emojiFont(e.font) : e.font);
            QTextOption option;
            option.setWrapMode(QTextOption::NoWrap);
            layout.setTextOption(option);
            layout.beginLayout();
            QTextLine line = layout.createLine();
            layout.endLayout();
            for (std::size_t k = 1; line.isValid() && k < run.to - run.from; ++k)
                (*carets)[run.from + k] = x + line.cursorToX(int(k));
        }
        x += metricsFor(e, run.emoji).horizontalAdvance(part);
        if (carets)
            (*carets)[run.to] = x;
    }
    if (carets)
        for (std::size_t k = 1; k < carets->size(); ++k)
            (*carets)[k] = std::max((*carets)[k - 1], (*carets)[k]);
    return x;
}

double QtFonts::width(const std::string& text, const ui::Font& font)
{
    FontEntry& e = entry(font);
    if (auto it = e.widths.find(text); it != e.widths.end())
        return it->second;
    // Kept texts are bounded: a long session's labels do not grow it for ever.
    constexpr std::size_t kMaxWidths = 8192;
    if (e.widths.size() >= kMaxWidths)
        e.widths.clear();
    double w = 0;
    // A text this long is likely wrapped next: it is shaped as a line whose
    // caret positions are kept, so wrapping does not shape it again. Its
    // last caret is the advance Qt's metrics give.
    const std::u16string_view units = utf16(text);
    if (!emojiRuns(units).empty()) {
        shaped_.font = nullptr;
        w = runsWidth(units, e, nullptr);
    } else if (units.size() >= kWrappedLength && shapeOnce(units, e, true, shaped_.carets, shaped_.end)) {
        shaped_.font = &e;
        shaped_.text.assign(units);
        w = shaped_.end;
    } else {
        shaped_.font = nullptr;
        w = e.metrics->horizontalAdvance(utf16_);
    }
    e.widths.emplace(text, w);
    return w;
}

std::u16string_view QtFonts::utf16(const std::string& text)
{
    utf16_ = QString::fromUtf8(text.data(), qsizetype(text.size()));
    return { reinterpret_cast<const char16_t*>(utf16_.utf16()), std::size_t(utf16_.size()) };
}

bool QtFonts::shapeOnce(std::u16string_view text, FontEntry& e, bool glyphsOnly, std::vector<double>& out, double& end)
{
    out.assign(text.size() + 1, 0.0);
    end = 0;
    if (text.empty())
        return true;
    const std::size_t characters = readsGlyphRuns_ ? standaloneCharacters(text) : 0;
    if (glyphsOnly && characters == 0)
        return false;
    QTextLayout layout(QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size())), e.font);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    // Keeps the shaped glyphs after the line is laid out; without it the
    // first caret position would shape the paragraph a second time.
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    layout.endLayout();
    if (!line.isValid())
        return !glyphsOnly;
    if (caretsFromGlyphs(text, characters, line, out, end))
        return true;
    if (glyphsOnly)
        return false;
    out.assign(text.size() + 1, 0.0);
    for (std::size_t k = 1; k <= text.size(); ++k)
        out[k] = std::max(out[k - 1], line.cursorToX(int(k)));
    return true;
}

void QtFonts::caretPositions(std::u16string_view text, const ui::Font& font, std::vector<double>& out)
{
    FontEntry& e = entry(font);
    if (shaped_.font == &e && shaped_.text == text) {
        out = shaped_.carets;
        return;
    }
    if (!emojiRuns(text).empty()) {
        runsWidth(text, e, &out);
        return;
    }
    double end = 0;
    shapeOnce(text, e, false, out, end);
}

double QtFonts::lineHeight(const ui::Font& font)
{
    return std::ceil(entry(font).metrics->height());
}

double QtFonts::ascender(const ui::Font& font)
{
    return entry(font).metrics->ascent();
}

} // namespace qtbackend
