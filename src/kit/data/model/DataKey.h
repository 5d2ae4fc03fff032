#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

// The key of a record's entry: an immutable text. Keys that replies repeat
// (the same dozen keys in every row of a list) are kept once for the whole
// process, so a row holds a pointer rather than a text of its own; other
// keys (long ones, or once the shared table is full) are held by the entry.
// Reads as the text it holds (`const std::string&`, `std::string_view`).
class DataKey {
public:
    DataKey() noexcept;
    DataKey(std::string_view text);
    DataKey(const std::string& text)
        : DataKey(std::string_view(text))
    {
    }
    DataKey(const char* text)
        : DataKey(std::string_view(text ? text : ""))
    {
    }
    DataKey(const DataKey& other);
    DataKey(DataKey&& other) noexcept
        : bits_(other.bits_)
    {
        other.bits_ = emptyBits();
    }
    DataKey& operator=(const DataKey& other);
    DataKey& operator=(DataKey&& other) noexcept;
    ~DataKey();

    const std::string& str() const { return *reinterpret_cast<const std::string*>(bits_ & ~kOwned); }
    operator const std::string&() const { return str(); }
    operator std::string_view() const { return str(); }
    std::size_t size() const { return str().size(); }
    bool empty() const { return str().empty(); }
    const char* c_str() const { return str().c_str(); }

    friend bool operator==(const DataKey& a, const DataKey& b) { return a.bits_ == b.bits_ || a.str() == b.str(); }
    friend bool operator==(const DataKey& a, std::string_view b) { return std::string_view(a.str()) == b; }
    friend bool operator==(const DataKey& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const DataKey& a, const char* b) { return a.str() == b; }
    friend auto operator<=>(const DataKey& a, const DataKey& b) { return a.str() <=> b.str(); }

private:
    static constexpr std::uintptr_t kOwned = 1;
    static std::uintptr_t emptyBits() noexcept;
    bool owned() const { return bits_ & kOwned; }

    // A shared text (never freed) or, with the low bit set, one of our own.
    std::uintptr_t bits_;
};

template <> struct std::hash<DataKey> {
    std::size_t operator()(const DataKey& key) const noexcept { return std::hash<std::string_view> {}(key.str()); }
};
