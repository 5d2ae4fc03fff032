#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// A regular expression in the standard library's ECMAScript grammar, read
// byte by byte (a UTF-8 character is several bytes), compiled once. Its
// matching code is built in this one place: each file that used <regex>
// itself spent seconds of the build generating and instrumenting it again.
// A malformed pattern throws std::regex_error, as std::regex does.
class TextPattern {
public:
    explicit TextPattern(std::string_view pattern);
    ~TextPattern();
    TextPattern(TextPattern&&) noexcept;
    TextPattern& operator=(TextPattern&&) noexcept;

    // Whether the whole text matches.
    bool matches(std::string_view text) const;
    // The groups of a whole-text match (0 is the whole text; a group that
    // took no part is empty), or nothing when the text does not match.
    std::optional<std::vector<std::string>> match(std::string_view text) const;
    // The groups of the first match anywhere in the text, or nothing.
    std::optional<std::vector<std::string>> search(std::string_view text) const;
    // The text with every match replaced by `format`, where $& and $1 to $99
    // stand for what was matched, as in std::regex_replace.
    std::string replace(std::string_view text, std::string_view format) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};

} // namespace os
