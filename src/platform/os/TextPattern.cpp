/*
 * Wraps std::regex so that users of the class need not include <regex>. The constructor compiles
 * the pattern once; the const methods run it over a view and return copied strings, so results do
 * not depend on the text staying alive.
 */
#include "platform/os/TextPattern.h"

#include <iterator>
#include <regex>

namespace os {

struct TextPattern::Compiled {
    std::regex expression;
};

namespace {

std::vector<std::string> groupsOf(const std::match_results<std::string_view::const_iterator>& found)
{
    std::vector<std::string> groups;
    groups.reserve(found.size());
    for (const auto& group : found)
        groups.push_back(group.str());
    return groups;
}

} // namespace

TextPattern::TextPattern(std::string_view pattern)
    : compiled_(std::make_unique<Compiled>(Compiled { std::regex(pattern.begin(), pattern.end()) }))
{
}

// Defaulted here, where Compiled is complete, because unique_ptr needs the full type to delete it.
// A moved-from pattern holds no expression and must be assigned again before it is used for
// matching.
TextPattern::~TextPattern() = default;
TextPattern::TextPattern(TextPattern&&) noexcept = default;
TextPattern& TextPattern::operator=(TextPattern&&) noexcept = default;

bool TextPattern::matches(std::string_view text) const
{
    return std::regex_match(text.begin(), text.end(), compiled_->expression);
}

std::optional<std::vector<std::string>> TextPattern::match(std::string_view text) const
{
    std::match_results<std::string_view::const_iterator> found;
    if (!std::regex_match(text.begin(), text.end(), found, compiled_->expression))
        return std::nullopt;
    return groupsOf(found);
}

// Unlike match, text may surround the hit: "b(c)" in "abcd" gives "bc" and "c" here, but nothing
// from match.
std::optional<std::vector<std::string>> TextPattern::search(std::string_view text) const
{
    std::match_results<std::string_view::const_iterator> found;
    if (!std::regex_search(text.begin(), text.end(), found, compiled_->expression))
        return std::nullopt;
    return groupsOf(found);
}

std::string TextPattern::replace(std::string_view text, std::string_view format) const
{
    std::string out;
    // Text between matches is copied unchanged, so without a match the result equals the input.
    std::regex_replace(std::back_inserter(out), text.begin(), text.end(), compiled_->expression, std::string(format));
    return out;
}

} // namespace os
