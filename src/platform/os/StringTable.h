#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace os {

// A localized string table of the package: a ".strings" file of
// `"key" = "value";` lines (with /* */ and // comments and the usual
// backslash escapes), as the phone's bundles hold them.
class StringTable {
public:
    StringTable() = default;
    // The table of that name in the package resources ("<name>.strings");
    // an empty table when the file is missing or unreadable.
    static StringTable loadResource(const std::string& name);
    // Reads the text of a table; entries after a malformed line are dropped.
    static StringTable parse(std::string_view text);

    // The text stored for the key, none when the table has no entry.
    std::optional<std::string> lookup(const std::string& key) const;
    std::size_t size() const { return entries_.size(); }

private:
    std::unordered_map<std::string, std::string> entries_;
};

} // namespace os
