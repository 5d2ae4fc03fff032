#include "TextMetrics.h"

#include "Toolkit.h"

#include "platform/os/Environment.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool isWide(UChar32 c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0xA4CF) || (c >= 0xAC00 && c <= 0xD7A3)
        || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFF60)
        || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x1F300 && c <= 0x1FAFF) || c >= 0x20000;
}

// Half an em for narrow characters, a full em for wide (CJK) ones.
class DeterministicMeasurer final : public TextMeasurer {
public:
    double width(const std::string& text, const Font& font) override
    {
        double em = font.pointSize();
        double w = 0;
        std::int32_t i = 0, n = std::int32_t(text.size());
        while (i < n) {
            UChar32 c;
            U8_NEXT(text.data(), i, n, c);
            if (c < 0 || c == '\n' || (c >= 0x300 && c < 0x370) || c == 0x200B || c == 0xFE0F)
                continue;
            w += isWide(c) ? em : em * 0.5;
        }
        return w;
    }
    double lineHeight(const Font& font) override { return std::ceil(font.pointSize() * 1.2); }
    double ascender(const Font& font) override { return std::round(font.pointSize() * 0.95); }
};

// ICU break iterators are costly to make, so each environment keeps one.
struct Breakers {
    std::unique_ptr<icu::BreakIterator> line;
    std::unique_ptr<icu::BreakIterator> character;
    Breakers()
    {
        UErrorCode status = U_ZERO_ERROR;
        line.reset(icu::BreakIterator::createLineInstance(icu::Locale("zh"), status));
        status = U_ZERO_ERROR;
        character.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }
};

std::shared_ptr<Breakers> breakers()
{
    if (os::Environment::exists())
        return os::Environment::current().singleton<Breakers>();
    return std::make_shared<Breakers>();
}

std::string utf8(const icu::UnicodeString& s, int32_t start, int32_t end)
{
    std::string out;
    s.tempSubStringBetween(start, end).toUTF8String(out);
    return out;
}

std::string trimTrailingSpace(std::string s)
{
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t'))
        s.pop_back();
    return s;
}

// Greedy wrapping of one paragraph (no newlines) at `maxWidth`.
void wrapParagraph(const std::string& para, const Font& font, double maxWidth, TextMeasurer& m, Breakers& b,
    std::vector<TextLine>& out)
{
    if (maxWidth <= 0 || para.empty()) {
        out.push_back({ para, m.width(trimTrailingSpace(para), font) });
        return;
    }
    if (const double whole = m.width(trimTrailingSpace(para), font); whole <= maxWidth) {
        out.push_back({ para, whole });
        return;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(para);
    b.line->setText(u);
    std::vector<int32_t> breaks;
    for (int32_t p = b.line->first(); p != icu::BreakIterator::DONE; p = b.line->next())
        breaks.push_back(p);

    int32_t lineStart = 0;
    std::size_t i = 1;
    while (lineStart < u.length()) {
        // The furthest break whose line still fits. A line only grows as it
        // takes more of the paragraph, so the break is searched for, doubling
        // the step and then halving it, rather than measured break by break:
        // in Chinese every character is a break, and measuring each longer
        // prefix made long posts cost the square of their line length.
        int32_t fitEnd = -1;
        double fitWidth = 0;
        auto widthTo = [&](std::size_t k) { return m.width(trimTrailingSpace(utf8(u, lineStart, breaks[k])), font); };
        if (i < breaks.size()) {
            const double first = widthTo(i);
            if (first <= maxWidth) {
                std::size_t good = i, bad = breaks.size();
                double goodWidth = first;
                for (std::size_t step = 1; good + step < breaks.size(); step *= 2) {
                    const double w = widthTo(good + step);
                    if (w > maxWidth) {
                        bad = good + step;
                        break;
                    }
                    good += step;
                    goodWidth = w;
                }
                while (bad - good > 1) {
                    const std::size_t mid = good + (bad - good) / 2;
                    const double w = widthTo(mid);
                    if (w > maxWidth) {
                        bad = mid;
                    } else {
                        good = mid;
                        goodWidth = w;
                    }
                }
                fitEnd = breaks[good];
                fitWidth = goodWidth;
                i = bad;
            }
        }
        if (fitEnd < 0) {
            // One segment wider than the line: cut it between characters.
            int32_t end = breaks[i];
            b.character->setText(u.tempSubStringBetween(lineStart, end));
            int32_t cut = 0;
            for (int32_t p = b.character->next(); p != icu::BreakIterator::DONE; p = b.character->next()) {
                double w = m.width(utf8(u, lineStart, lineStart + p), font);
                if (w > maxWidth && cut > 0)
                    break;
                cut = p;
                fitWidth = w;
                if (w > maxWidth)
                    break;
            }
            fitEnd = lineStart + cut;
        }
        out.push_back({ utf8(u, lineStart, fitEnd), fitWidth });
        lineStart = fitEnd;
        while (i < breaks.size() && breaks[i] <= lineStart)
            ++i;
    }
}

} // namespace

TextMeasurer& TextMetrics::measurer()
{
    return Toolkit::current().measurer();
}

void TextMetrics::setMeasurer(std::shared_ptr<TextMeasurer> m)
{
    Toolkit::current().setMeasurer(std::move(m));
}

std::shared_ptr<TextMeasurer> TextMetrics::deterministicMeasurer()
{
    return std::make_shared<DeterministicMeasurer>();
}

double TextMetrics::width(const std::string& text, const Font& font)
{
    return measurer().width(text, font);
}

double TextMetrics::lineHeight(const Font& font)
{
    return measurer().lineHeight(font);
}

double TextMetrics::ascender(const Font& font)
{
    return measurer().ascender(font);
}

Size TextMetrics::size(const std::string& text, const Font& font)
{
    return layout(text, font, 0, 0).size;
}

TextLayout TextMetrics::layout(const std::string& text, const Font& font, double maxWidth, int maxLines)
{
    TextMeasurer& m = measurer();
    auto b = breakers();
    std::vector<TextLine> lines;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        if (!para.empty() && para.back() == '\r')
            para.pop_back();
        wrapParagraph(para, font, maxWidth, m, *b, lines);
        if (nl == std::string::npos)
            break;
        start = nl + 1;
    }
    TextLayout out;
    out.totalLineCount = text.empty() ? 0 : int(lines.size());
    if (text.empty())
        lines.clear();
    if (maxLines > 0 && int(lines.size()) > maxLines) {
        lines.resize(std::size_t(maxLines));
        out.truncated = true;
    }
    out.lineCount = int(lines.size());
    double w = 0;
    for (auto& l : lines)
        w = std::max(w, l.width);
    out.size = { w, out.lineCount * m.lineHeight(font) };
    out.lines = std::move(lines);
    return out;
}

Size TextMetrics::boundingSize(const std::string& text, const Font& font, double maxWidth, int maxLines)
{
    return layout(text, font, maxWidth, maxLines).size;
}

std::string TextMetrics::truncateTail(const std::string& text, const Font& font, double width)
{
    TextMeasurer& m = measurer();
    if (m.width(text, font) <= width)
        return text;
    const std::string ellipsis = "\xE2\x80\xA6";
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(text);
    auto b = breakers();
    b->character->setText(u);
    std::string best = ellipsis;
    for (int32_t p = b->character->next(); p != icu::BreakIterator::DONE; p = b->character->next()) {
        std::string candidate = trimTrailingSpace(utf8(u, 0, p)) + ellipsis;
        if (m.width(candidate, font) > width)
            break;
        best = candidate;
    }
    return best;
}

} // namespace ui
