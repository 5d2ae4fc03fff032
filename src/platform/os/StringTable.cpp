/*
 * Parses quoted key and value pairs from text into a map and looks keys up in it. loadResource
 * reads a file and hands its text to parse, which drives a Reader through one entry at a time. The
 * Reader only moves forward, and its view must outlive it, while the table keeps its own copies.
 */
#include "StringTable.h"

#include "Environment.h"
#include "FileUtil.h"

namespace os {

namespace {

class Reader {
public:
    explicit Reader(std::string_view text)
        : text_(text)
    {
    }

    // Skips blanks and comments; false at the end of the text.
    bool skipSpace()
    {
        while (pos_ < text_.size()) {
            char c = text_[pos_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r') {
                ++pos_;
            } else if (text_.substr(pos_, 2) == "//") {
                auto end = text_.find('\n', pos_);
                pos_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(pos_, 2) == "/*") {
                auto end = text_.find("*/", pos_ + 2);
                pos_ = end == std::string_view::npos ? text_.size() : end + 2;
            } else {
                return true;
            }
        }
        return false;
    }

    bool expect(char c)
    {
        // skipSpace must come first: when it returns true, pos_ is in range and can be indexed. A
        // mismatch leaves the character unread.
        if (!skipSpace() || text_[pos_] != c)
            return false;
        ++pos_;
        return true;
    }

    std::optional<std::string> quoted()
    {
        if (!expect('"'))
            return std::nullopt;
        std::string out;
        while (pos_ < text_.size()) {
            char c = text_[pos_++];
            if (c == '"')
                return out;
            // A backslash that is the last character has nothing to escape; it is kept, and the
            // loop then ends without a closing quote, which gives no string.
            if (c != '\\' || pos_ >= text_.size()) {
                out += c;
                continue;
            }
            char e = text_[pos_++];
            switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                out += e;
                break;
            }
        }
        return std::nullopt;
    }

private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

} // namespace

StringTable StringTable::loadResource(const std::string& name)
{
    auto text = file::read(Environment::current().paths().resources() + "/" + name + ".strings");
    return text ? parse(*text) : StringTable();
}

StringTable StringTable::parse(std::string_view text)
{
    StringTable table;
    Reader reader(text);
    while (reader.skipSpace()) {
        auto key = reader.quoted();
        if (!key || !reader.expect('='))
            break;
        auto value = reader.quoted();
        if (!value || !reader.expect(';'))
            break;
        // Stored only once the semicolon is seen, so `"a" = "1"; "b" = "2"` yields just a. A
        // repeated key keeps its last value.
        table.entries_[*key] = *value;
    }
    return table;
}

std::optional<std::string> StringTable::lookup(const std::string& key) const
{
    auto it = entries_.find(key);
    if (it == entries_.end())
        return std::nullopt;
    return it->second;
}

} // namespace os
