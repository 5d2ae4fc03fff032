/*
 * Measures text and breaks it into lines. Bounding sizes and layouts are read from a full wrapping
 * that is looked up in the toolkit's layout cache; on a miss the text is split at line breaks and
 * each paragraph is wrapped with advances from the current measurer and break places from ICU.
 * Line limits are applied afterwards, so one cached wrapping serves callers with different limits.
 * The wrapping is handed around as a reference into the cache, so it has to be read before another
 * layout is asked for.
 */
#include "TextMetrics.h"

#include "TextLayoutCache.h"
#include "Toolkit.h"

#include "platform/os/Environment.h"

#include <unicode/brkiter.h>
#include <unicode/unistr.h>
#include <unicode/utf16.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

bool isWide(UChar32 c)
{
    // The range that ends at 0xFF60 stops short of the half-width Katakana and Hangul forms, which
    // therefore count as narrow.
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
            // Ill-formed bytes (a negative c), line breaks, combining marks, the zero-width space
            // and the emoji variation selector take no room. At 10 points "a中" is 5 + 10 = 15.
            if (c < 0 || c == '\n' || (c >= 0x300 && c < 0x370) || c == 0x200B || c == 0xFE0F)
                continue;
            w += isWide(c) ? em : em * 0.5;
        }
        return w;
    }
    // Uses the same rules as width(), and has to: wrapParagraph tests the whole paragraph with
    // width() but chooses its breaks from these positions.
    void caretPositions(std::u16string_view text, const Font& font, std::vector<double>& out) override
    {
        const double em = font.pointSize();
        out.assign(text.size() + 1, 0.0);
        double x = 0;
        std::size_t k = 0;
        while (k < text.size()) {
            std::size_t next = k;
            UChar32 c;
            U16_NEXT(text.data(), next, text.size(), c);
            if (!(c == '\n' || (c >= 0x300 && c < 0x370) || c == 0x200B || c == 0xFE0F))
                x += isWide(c) ? em : em * 0.5;
            // Both units of a surrogate pair get the position after the character. One emoji at 10
            // points gives 0, 10, 10.
            for (std::size_t j = k + 1; j <= next; ++j)
                out[j] = x;
            k = next;
        }
    }
    // Rounded up to whole points: a 13 point font gives 15.6, so 16.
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
        // ICU calls do nothing when handed a status that already holds a failure, so it is reset
        // to let the second iterator be made whatever happened to the first.
        status = U_ZERO_ERROR;
        character.reset(icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
    }
};

// Without an environment the caller holds the only reference to a fresh pair, so the returned
// pointer has to be kept for as long as the iterators are used.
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

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

// Greedy wrapping of one paragraph (no newlines) at `maxWidth`. The paragraph
// is shaped once; a line's width is the difference of two caret positions,
// so laying out a long post costs one shaping and a walk over its breaks.
void wrapParagraph(const std::string& para, const Font& font, double maxWidth, TextMeasurer& m, Breakers& b,
    std::vector<TextLine>& out)
{
    // An empty paragraph still yields a line, which is what gives a blank line between two breaks
    // its height.
    if (maxWidth <= 0 || para.empty()) {
        out.push_back({ para, m.width(trimTrailingSpace(para), font) });
        return;
    }
    if (const double whole = m.width(trimTrailingSpace(para), font); whole <= maxWidth) {
        out.push_back({ para, whole });
        return;
    }
    icu::UnicodeString u = icu::UnicodeString::fromUTF8(para);
    // The view points into the buffer of `u`, so `u` must stay unchanged while `units` and `span`
    // are in use.
    const std::u16string_view units(reinterpret_cast<const char16_t*>(u.getBuffer()), std::size_t(u.length()));
    std::vector<double> x;
    m.caretPositions(units, font, x);
    // A measurer may hand back a different number of entries. Padding with the last position keeps
    // each index up to the paragraph's length valid.
    if (x.size() != units.size() + 1)
        x.resize(units.size() + 1, x.empty() ? 0.0 : x.back());
    // The width of [from, to) as a line shows it: trailing blanks hang.
    auto span = [&](int32_t from, int32_t to) {
        while (to > from && isBlank(units[std::size_t(to - 1)]))
            --to;
        return std::max(0.0, x[std::size_t(to)] - x[std::size_t(from)]);
    };

    b.line->setText(u);
    std::vector<int32_t> breaks;
    // The first entry is position 0, the start of the paragraph, which is why the walk below
    // begins at index 1.
    for (int32_t p = b.line->first(); p != icu::BreakIterator::DONE; p = b.line->next())
        breaks.push_back(p);

    int32_t lineStart = 0;
    std::size_t i = 1;
    // At 10 points and a width of 30, "aa bb cccc" has breaks at 3, 6 and 10. From 0 they measure
    // 10, 25 and 50, so the first line is "aa bb " with width 25, and the next starts at 6.
    while (lineStart < u.length()) {
        // The furthest break whose line still fits.
        int32_t fitEnd = -1;
        double fitWidth = 0;
        while (i < breaks.size()) {
            const double w = span(lineStart, breaks[i]);
            if (w > maxWidth)
                break;
            fitEnd = breaks[i];
            fitWidth = w;
            ++i;
        }
        if (fitEnd < 0) {
            // One segment wider than the line: cut it between characters.
            int32_t end = i < breaks.size() ? breaks[i] : u.length();
            // The iterator sees just this segment, so its positions count from lineStart and have
            // to be shifted before they index `x`.
            b.character->setText(u.tempSubStringBetween(lineStart, end));
            int32_t cut = 0;
            for (int32_t p = b.character->next(); p != icu::BreakIterator::DONE; p = b.character->next()) {
                double w = std::max(0.0, x[std::size_t(lineStart + p)] - x[std::size_t(lineStart)]);
                // A first character wider than the line is taken all the same; otherwise the cut
                // would stay at 0 and the outer loop would not advance. At 10 points and a width
                // of 22, "abcdefgh" is cut after "abcd", 20 wide.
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
        // Breaks the line has already passed are skipped. After a cut the segment's own end is
        // still ahead, so its remainder is tried first for the next line.
        while (i < breaks.size() && breaks[i] <= lineStart)
            ++i;
    }
}

} // namespace

void TextMeasurer::caretPositions(std::u16string_view text, const Font& font, std::vector<double>& out)
{
    out.assign(text.size() + 1, 0.0);
    double x = 0;
    std::size_t k = 0;
    while (k < text.size()) {
        std::size_t next = k + 1;
        // A surrogate pair is measured as one character, since neither half has a width of its
        // own.
        if (next < text.size() && U16_IS_LEAD(text[k]) && U16_IS_TRAIL(text[next]))
            ++next;
        std::string ch;
        icu::UnicodeString(false, text.data() + k, int32_t(next - k)).toUTF8String(ch);
        x += width(ch, font);
        for (std::size_t j = k + 1; j <= next; ++j)
            out[j] = x;
        k = next;
    }
}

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

namespace {

// Every line of `text` wrapped at `maxWidth`, laid out once per text, font and
// width and kept for the next caller.
const TextLayoutCache::Wrapped& wrapped(const std::string& text, const Font& font, double maxWidth)
{
    // Every width below one point wraps nothing; they share one layout.
    if (maxWidth < 0)
        maxWidth = 0;
    Toolkit& toolkit = Toolkit::current();
    TextLayoutCache& cache = toolkit.layoutCache();
    // The entry belongs to the cache and is returned without a copy.
    if (const auto* kept = cache.find(text, font, maxWidth))
        return *kept;
    TextMeasurer& m = toolkit.measurer();
    auto b = breakers();
    TextLayoutCache::Wrapped made;
    if (!text.empty()) {
        std::size_t start = 0;
        while (true) {
            // A break at the very end leaves an empty last paragraph, so "a\n" makes two lines.
            // Dropping the "\r" lets "\r\n" count as one break.
            std::size_t nl = text.find('\n', start);
            std::string para = text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
            if (!para.empty() && para.back() == '\r')
                para.pop_back();
            wrapParagraph(para, font, maxWidth, m, *b, made.lines);
            if (nl == std::string::npos)
                break;
            start = nl + 1;
        }
    }
    made.lineHeight = m.lineHeight(font);
    return cache.keep(text, font, maxWidth, std::move(made));
}

// The first `maxLines` lines (0: all) and whether the limit cut any off.
std::size_t shownLines(const TextLayoutCache::Wrapped& w, int maxLines, bool& truncated)
{
    truncated = maxLines > 0 && w.lines.size() > std::size_t(maxLines);
    return truncated ? std::size_t(maxLines) : w.lines.size();
}

Size sizeOf(const TextLayoutCache::Wrapped& w, std::size_t shown)
{
    double width = 0;
    for (std::size_t i = 0; i < shown; ++i)
        width = std::max(width, w.lines[i].width);
    // No lines give a height of 0, so an empty text has no size at all.
    return { width, int(shown) * w.lineHeight };
}

} // namespace

Size TextMetrics::size(const std::string& text, const Font& font)
{
    return boundingSize(text, font, 0, 0);
}

TextLayout TextMetrics::layout(const std::string& text, const Font& font, double maxWidth, int maxLines)
{
    const auto& w = wrapped(text, font, maxWidth);
    TextLayout out;
    const std::size_t shown = shownLines(w, maxLines, out.truncated);
    out.totalLineCount = int(w.lines.size());
    out.lineCount = int(shown);
    out.size = sizeOf(w, shown);
    out.lines.assign(w.lines.begin(), w.lines.begin() + std::ptrdiff_t(shown));
    return out;
}

Size TextMetrics::boundingSize(const std::string& text, const Font& font, double maxWidth, int maxLines)
{
    const auto& w = wrapped(text, font, maxWidth);
    bool truncated = false;
    return sizeOf(w, shownLines(w, maxLines, truncated));
}

// Tries ever longer prefixes, cut between whole characters, and keeps the last that fits with the
// ellipsis. At 10 points and a width of 20, "abcdef" gives "abc…". If not even one character fits,
// the ellipsis is returned alone, even when it is wider than `width`.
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
