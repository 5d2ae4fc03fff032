/*
 * Splits a line into alternating text and emoji runs so that each can be drawn with its own font.
 * One pass decodes code points and decides each from itself, the one after it and whether an emoji
 * is in progress. The runs are in order, without gaps, and measured in UTF-16 units.
 */
#include "EmojiRuns.h"

#include <QChar>
#include <QStringList>

#include <unicode/uchar.h>

namespace qtbackend {

namespace {

constexpr char32_t kJoiner = 0x200D;
constexpr char32_t kTextStyle = 0xFE0E;
constexpr char32_t kEmojiStyle = 0xFE0F;
constexpr char32_t kKeycap = 0x20E3;

// Sets `units` to the code point's length. A lone surrogate comes back as itself with length 1, so
// the caller always moves on.
char32_t codePointAt(std::u16string_view text, std::size_t at, std::size_t& units)
{
    const char16_t unit = text[at];
    if (QChar::isHighSurrogate(unit) && at + 1 < text.size() && QChar::isLowSurrogate(text[at + 1])) {
        units = 2;
        return QChar::surrogateToUcs4(unit, text[at + 1]);
    }
    units = 1;
    return unit;
}

// What keeps an emoji going: the joiner, the styles, the keycap, skin tones
// and tag characters (subdivision flags).
bool continuesEmoji(char32_t c)
{
    return c == kJoiner || c == kEmojiStyle || c == kKeycap || u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_MODIFIER)
        || (c >= 0xE0020 && c <= 0xE007F);
}

} // namespace

std::vector<EmojiRun> emojiRuns(std::u16string_view text)
{
    std::vector<EmojiRun> runs;
    // Nothing below the arrows is shown as emoji without U+FE0F after it,
    // which is itself above them: most lines end here.
    bool any = false;
    for (char16_t unit : text)
        any = any || unit >= 0x2190;
    if (!any)
        return runs;
    bool found = false;
    bool afterJoiner = false;
    bool inEmoji = false;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t units = 1;
        const char32_t c = codePointAt(text, at, units);
        std::size_t nextUnits = 1;
        // 0 at the end of the line, which matches no style or keycap.
        const char32_t next = at + units < text.size() ? codePointAt(text, at + units, nextUnits) : 0;
        bool emoji = false;
        // For "1", U+FE0F, U+20E3 the digit is emoji by what follows it and the other two continue
        // it, giving one run from 0 to 3.
        if (inEmoji
            && (continuesEmoji(c) || (afterJoiner && u_hasBinaryProperty(UChar32(c), UCHAR_EXTENDED_PICTOGRAPHIC))))
            emoji = true;
        else if (next == kEmojiStyle || (next == kKeycap && c < 0x80))
            emoji = true;
        else if (next != kTextStyle
            && (u_hasBinaryProperty(UChar32(c), UCHAR_EMOJI_PRESENTATION)
                || u_hasBinaryProperty(UChar32(c), UCHAR_REGIONAL_INDICATOR)))
            emoji = true;
        afterJoiner = emoji && c == kJoiner;
        inEmoji = emoji;
        found = found || emoji;
        // Neighbours of one kind share a run: "a", a two-unit emoji and "b" give 0 to 1, 1 to 3
        // and 3 to 4.
        if (runs.empty() || runs.back().emoji != emoji)
            runs.push_back({ at, at + units, emoji });
        else
            runs.back().to = at + units;
        at += units;
    }
    // A line can pass the quick test with, say, Chinese text and still hold no emoji.
    if (!found)
        runs.clear();
    return runs;
}

QFont emojiFont(const QFont& font)
{
    QFont emoji = font;
    emoji.setFamilies(QStringList() << QStringLiteral("Noto Color Emoji") << font.families());
    return emoji;
}

} // namespace qtbackend
