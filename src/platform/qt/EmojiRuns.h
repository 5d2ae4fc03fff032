#pragma once

#include <QFont>

#include <cstddef>
#include <string_view>
#include <vector>

namespace qtbackend {

// A stretch of a line's UTF-16 units drawn with one font.
struct EmojiRun {
    std::size_t from = 0;
    std::size_t to = 0;
    bool emoji = false;
};

// The runs of a line where emoji are drawn with the colour emoji font ahead
// of the text fonts: characters shown as emoji by default, any character
// asked for as emoji (U+FE0F after it), flags, keycaps and sequences joined
// by U+200D with their modifiers. The text fonts draw a few emoji of their
// own in black outline; these runs keep them in colour while digits, "#"
// and spaces stay in the text font. Empty when the line holds no emoji.
std::vector<EmojiRun> emojiRuns(std::u16string_view text);

// `font` with the colour emoji font first.
QFont emojiFont(const QFont& font);

} // namespace qtbackend
