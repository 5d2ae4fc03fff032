#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace os {

// Typed per-user settings in one file under the data folder. Each change is
// written at once through a temporary file and a rename, so a crash while
// writing loses nothing already stored.
class UserDefaults {
public:
    using StringList = std::vector<std::string>;
    using Value = std::variant<bool, std::int64_t, double, std::string, StringList>;

    explicit UserDefaults(std::string path);

    void setObject(const Value& value, const std::string& key);
    void setString(const std::string& value, const std::string& key) { setObject(value, key); }
    void setInteger(std::int64_t value, const std::string& key) { setObject(value, key); }
    void setDouble(double value, const std::string& key) { setObject(value, key); }
    void setBool(bool value, const std::string& key) { setObject(value, key); }
    void setStringArray(const StringList& value, const std::string& key) { setObject(value, key); }
    void removeObject(const std::string& key);

    std::optional<Value> objectForKey(const std::string& key) const;
    // Like the phone: a missing or differently typed value reads as nil/0/NO;
    // numbers and texts convert where the phone converted them.
    std::optional<std::string> stringForKey(const std::string& key) const;
    std::int64_t integerForKey(const std::string& key) const;
    double doubleForKey(const std::string& key) const;
    bool boolForKey(const std::string& key) const;
    StringList stringArrayForKey(const std::string& key) const;
    std::vector<std::string> allKeys() const;

    const std::string& path() const { return path_; }
    // Reads the file again (another process or a test changed it).
    void reload();

private:
    void save() const;

    std::string path_;
    mutable std::mutex mutex_;
    std::map<std::string, Value> values_;
};

} // namespace os
