/*
 * Keeps typed settings in a map guarded by a mutex and mirrors them in a text file with one line
 * per key. Each line holds a type letter, the key and the value fields, parted by tabs; encode
 * writes that form and reload reads it back. A change rewrites the whole file while the lock is
 * held. The typed getters go through objectForKey, which copies the value out under the lock, and
 * then convert the copy.
 */
#include "UserDefaults.h"

#include "FileUtil.h"

#include <charconv>
#include <cstdlib>
#include <sstream>

namespace os {

namespace {

// Empty fields are kept, also at the end: "a\tk" gives two fields and "a\tk\t" three, which tells
// an empty list from a list with one empty string. An empty line gives one empty field.
std::vector<std::string> splitTabs(const std::string& line)
{
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        size_t tab = line.find('\t', start);
        fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
        if (tab == std::string::npos)
            return fields;
        start = tab + 1;
    }
}

// Keys and strings go through escapeField because reload cuts on raw tabs and newlines; numbers
// contain neither. A new value type needs a letter here and a matching case in reload.
std::string encode(const std::string& key, const UserDefaults::Value& value)
{
    std::ostringstream line;
    std::visit(
        [&](const auto& v) {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, bool>)
                line << "b\t" << file::escapeField(key) << '\t' << (v ? 1 : 0);
            else if constexpr (std::is_same_v<T, std::int64_t>)
                line << "i\t" << file::escapeField(key) << '\t' << v;
            else if constexpr (std::is_same_v<T, double>) {
                char buf[64];
                // Without a precision, to_chars writes the shortest text that reads back as the
                // same double, which fits easily in the buffer.
                auto r = std::to_chars(buf, buf + sizeof buf, v);
                line << "d\t" << file::escapeField(key) << '\t' << std::string(buf, r.ptr);
            } else if constexpr (std::is_same_v<T, std::string>)
                line << "s\t" << file::escapeField(key) << '\t' << file::escapeField(v);
            else {
                line << "a\t" << file::escapeField(key);
                for (const auto& s : v)
                    line << '\t' << file::escapeField(s);
            }
        },
        value);
    return line.str();
}

} // namespace

UserDefaults::UserDefaults(std::string path)
    : path_(std::move(path))
{
    reload();
}

// Replaces what is in memory with the contents of the file. Parsing fills a local map that is
// moved in at the end, so other threads see the old or the new settings and not a mix. If the file
// cannot be read, the store becomes empty.
void UserDefaults::reload()
{
    std::map<std::string, Value> values;
    if (auto text = file::read(path_)) {
        std::istringstream in(*text);
        std::string line;
        while (std::getline(in, line)) {
            auto f = splitTabs(line);
            // Needs at least a one-letter type and a key. A missing value is read as an empty one:
            // false, 0, an empty string or an empty list.
            if (f.size() < 2 || f[0].size() != 1)
                continue;
            std::string key = file::unescapeField(f[1]);
            std::string raw = f.size() > 2 ? f[2] : std::string();
            switch (f[0][0]) {
            case 'b':
                values[key] = raw == "1";
                break;
            case 'i':
                // Text that is no number gives 0, and one out of range gives the nearest 64-bit
                // limit.
                values[key] = static_cast<std::int64_t>(std::strtoll(raw.c_str(), nullptr, 10));
                break;
            case 'd':
                values[key] = std::strtod(raw.c_str(), nullptr);
                break;
            case 's':
                values[key] = file::unescapeField(raw);
                break;
            case 'a': {
                StringList list;
                for (size_t i = 2; i < f.size(); ++i)
                    list.push_back(file::unescapeField(f[i]));
                values[key] = list;
                break;
            }
            default:
                break; // unknown lines are skipped, never fatal
            }
        }
    }
    std::lock_guard lock(mutex_);
    values_ = std::move(values);
}

// Takes no lock itself; the caller must already hold mutex_, as setObject and removeObject do.
void UserDefaults::save() const
{
    std::string out;
    for (const auto& [k, v] : values_)
        out += encode(k, v) + '\n';
    file::writeAtomically(path_, out);
}

void UserDefaults::setObject(const Value& value, const std::string& key)
{
    std::lock_guard lock(mutex_);
    values_[key] = value;
    save();
}

void UserDefaults::removeObject(const std::string& key)
{
    std::lock_guard lock(mutex_);
    // An unknown key changes nothing, so the file is not written again.
    if (values_.erase(key))
        save();
}

std::optional<UserDefaults::Value> UserDefaults::objectForKey(const std::string& key) const
{
    std::lock_guard lock(mutex_);
    auto it = values_.find(key);
    if (it == values_.end())
        return std::nullopt;
    // Returned as a copy, so the caller can use it after the lock is released.
    return it->second;
}

// Numbers and booleans are turned into text, while a list gives none, just like a missing key.
std::optional<std::string> UserDefaults::stringForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return std::nullopt;
    if (auto s = std::get_if<std::string>(&*v))
        return *s;
    if (auto i = std::get_if<std::int64_t>(&*v))
        return std::to_string(*i);
    if (auto b = std::get_if<bool>(&*v))
        return std::string(*b ? "1" : "0");
    if (auto d = std::get_if<double>(&*v)) {
        std::ostringstream o;
        // The stream's default precision is six significant digits, so 0.1234567 comes back as
        // "0.123457", shorter than the stored value.
        o << *d;
        return o.str();
    }
    return std::nullopt;
}

// A missing key, a list and text without a leading number all give 0, so the result cannot tell
// them from a stored 0; use objectForKey for that. Doubles lose their fraction (2.9 gives 2), and
// "12abc" gives 12.
std::int64_t UserDefaults::integerForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return 0;
    if (auto i = std::get_if<std::int64_t>(&*v))
        return *i;
    if (auto b = std::get_if<bool>(&*v))
        return *b;
    if (auto d = std::get_if<double>(&*v))
        return static_cast<std::int64_t>(*d);
    if (auto s = std::get_if<std::string>(&*v))
        return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double UserDefaults::doubleForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return 0;
    if (auto d = std::get_if<double>(&*v))
        return *d;
    if (auto s = std::get_if<std::string>(&*v))
        return std::strtod(s->c_str(), nullptr);
    // Integers, booleans and lists are left to integerForKey, which looks the key up again. That
    // works because objectForKey has already released the lock. Integers beyond 2^53 may be
    // rounded.
    return static_cast<double>(integerForKey(key));
}

bool UserDefaults::boolForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (!v)
        return false;
    if (auto s = std::get_if<std::string>(&*v)) {
        std::string l;
        for (char c : *s)
            l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // Accepts these words in upper or lower case, or text starting with a nonzero integer:
        // "YES" and "2" are true, "on" is false. The text "0.5" is false because only its integer
        // part is read, while a stored double of 0.5 is true.
        return l == "yes" || l == "true" || l == "y" || std::strtoll(l.c_str(), nullptr, 10) != 0;
    }
    if (std::get_if<StringList>(&*v))
        return false;
    return doubleForKey(key) != 0;
}

// Only a stored list is returned; a single string is not wrapped into one, and like a missing key
// it gives an empty list.
UserDefaults::StringList UserDefaults::stringArrayForKey(const std::string& key) const
{
    auto v = objectForKey(key);
    if (auto l = v ? std::get_if<StringList>(&*v) : nullptr)
        return *l;
    return {};
}

// A snapshot in the map's key order; later changes to the store do not affect it.
std::vector<std::string> UserDefaults::allKeys() const
{
    std::lock_guard lock(mutex_);
    std::vector<std::string> keys;
    for (const auto& kv : values_)
        keys.push_back(kv.first);
    return keys;
}

} // namespace os
