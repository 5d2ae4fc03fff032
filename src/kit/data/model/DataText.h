#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

// A text held by a record: immutable UTF-8 in 16 bytes. Up to 15 bytes are
// kept in place; a longer text lives in a block counted by references, so a
// copy shares it and costs no allocation. The JSON reader puts the texts of
// a reply side by side in pooled blocks (placed()); a text made by the app
// gets a block of its own. A block is given back when its last text goes,
// whichever thread lets it go.
class DataText {
public:
    static constexpr std::size_t kInline = 15;

    DataText() noexcept { setEmpty(); }
    explicit DataText(std::string_view text);
    DataText(const DataText& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        if (!isNear())
            retain();
    }
    DataText(DataText&& other) noexcept
    {
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        other.setEmpty();
    }
    DataText& operator=(const DataText& other) noexcept
    {
        if (this != &other) {
            DataText copy(other);
            swap(copy);
        }
        return *this;
    }
    DataText& operator=(DataText&& other) noexcept
    {
        if (this != &other) {
            DataText taken(std::move(other));
            swap(taken);
        }
        return *this;
    }
    ~DataText()
    {
        if (!isNear())
            release();
    }

    // Bytes of the idle pooled blocks, kept for the next replies (they are
    // the process's, not any record's).
    static std::size_t idleBlockBytes();

    // The text in a pooled block of this thread's reader, side by side with
    // the other texts of the reply being read.
    static DataText placed(std::string_view text);

    std::string_view view() const noexcept
    {
        if (isNear())
            return { reinterpret_cast<const char*>(bytes_), static_cast<std::size_t>(bytes_[kTag] & ~kNear) };
        const char* data;
        std::uint64_t size;
        std::memcpy(&data, bytes_, sizeof data);
        std::memcpy(&size, bytes_ + 8, sizeof size);
        return { data, static_cast<std::size_t>(size) };
    }
    operator std::string_view() const noexcept { return view(); }
    std::string str() const { return std::string(view()); }
    const char* data() const noexcept { return view().data(); }
    std::size_t size() const noexcept { return view().size(); }
    bool empty() const noexcept { return view().empty(); }

    void swap(DataText& other) noexcept
    {
        unsigned char held[sizeof bytes_];
        std::memcpy(held, bytes_, sizeof bytes_);
        std::memcpy(bytes_, other.bytes_, sizeof bytes_);
        std::memcpy(other.bytes_, held, sizeof bytes_);
    }

    friend bool operator==(const DataText& a, const DataText& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const DataText& a, std::string_view b) noexcept { return a.view() == b; }

private:
    // A far text keeps its address in bytes 0-7 and its size in bytes 8-15;
    // sizes stay far below 2^56, so byte 15 (the size's high byte) is 0 and
    // tells it from a near text, whose byte 15 is kNear | size.
    static_assert(std::endian::native == std::endian::little);
    static constexpr std::size_t kTag = 15;
    static constexpr unsigned char kNear = 0x80;

    bool isNear() const noexcept { return bytes_[kTag] & kNear; }
    void setEmpty() noexcept
    {
        std::memset(bytes_, 0, sizeof bytes_);
        bytes_[kTag] = kNear;
    }
    void setNear(std::string_view text) noexcept;
    void setFar(const char* data, std::size_t size) noexcept;
    void retain() const noexcept;
    void release() const noexcept;

    alignas(8) unsigned char bytes_[16];
};
