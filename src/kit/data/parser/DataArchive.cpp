#include "DataArchive.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <bit>
#include <cstring>

namespace DataArchive {

namespace {

constexpr std::string_view kMagic("QMA\x01", 4);

class Writer {
public:
    explicit Writer(std::string& out)
        : out_(out)
    {
    }

    void rootItem(const DataItem& item)
    {
        out_.push_back('D');
        record(item, 0);
    }
    void rootArray(const DataItemArray& array)
    {
        out_.push_back('A');
        list(array, 0);
    }
    void rootResult(const DataResult& result)
    {
        out_.push_back('R');
        record(*result.toDictionary(), 0);
    }

    void value(const DataValue& v, int depth)
    {
        switch (v.kind()) {
        case DataValue::Kind::Nil:
        case DataValue::Kind::Object:
            return;
        case DataValue::Kind::String:
            out_.push_back('S');
            bytes(*v.string());
            return;
        case DataValue::Kind::Integer:
            out_.push_back('I');
            fixed(static_cast<std::uint64_t>(std::get<std::int64_t>(v.variant())));
            return;
        case DataValue::Kind::Unsigned:
            out_.push_back('U');
            fixed(std::get<std::uint64_t>(v.variant()));
            return;
        case DataValue::Kind::Double:
            out_.push_back('F');
            fixed(std::bit_cast<std::uint64_t>(std::get<double>(v.variant())));
            return;
        case DataValue::Kind::Boolean:
            out_.push_back(std::get<bool>(v.variant()) ? 't' : 'f');
            return;
        case DataValue::Kind::Null:
            out_.push_back('0');
            return;
        case DataValue::Kind::Bytes: {
            const auto& data = *v.bytes();
            out_.push_back('X');
            bytes(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
            return;
        }
        case DataValue::Kind::Item:
            out_.push_back('D');
            record(*v.item(), depth);
            return;
        case DataValue::Kind::Array:
            out_.push_back('A');
            list(*v.array(), depth);
            return;
        case DataValue::Kind::Result:
            out_.push_back('R');
            record(*v.result()->toDictionary(), depth);
            return;
        }
    }

private:
    // Values nested deeper than the reader accepts are left out, so what is
    // written can always be read back.
    static bool storable(const DataValue& v, int depth)
    {
        if (v.isNil() || v.kind() == DataValue::Kind::Object)
            return false;
        auto k = v.kind();
        bool container = k == DataValue::Kind::Item || k == DataValue::Kind::Array || k == DataValue::Kind::Result;
        return !container || depth + 1 < kMaxDepth;
    }

    void record(const DataItem& item, int depth)
    {
        std::size_t count = 0;
        for (const auto& entry : item.toDictionary())
            count += storable(entry.second, depth);
        varint(count);
        for (const auto& [key, v] : item.toDictionary()) {
            if (!storable(v, depth))
                continue;
            bytes(key);
            value(v, depth + 1);
        }
    }

    void list(const DataItemArray& array, int depth)
    {
        std::size_t count = 0;
        for (const auto& v : array.toArray())
            count += storable(v, depth);
        varint(count);
        for (const auto& v : array.toArray())
            if (storable(v, depth))
                value(v, depth + 1);
    }

    void varint(std::uint64_t n)
    {
        while (n >= 0x80) {
            out_.push_back(static_cast<char>((n & 0x7f) | 0x80));
            n >>= 7;
        }
        out_.push_back(static_cast<char>(n));
    }
    void fixed(std::uint64_t n)
    {
        for (int i = 0; i < 8; ++i)
            out_.push_back(static_cast<char>((n >> (8 * i)) & 0xff));
    }
    void bytes(std::string_view b)
    {
        varint(b.size());
        out_.append(b);
    }

    std::string& out_;
};

class Reader {
public:
    explicit Reader(std::string_view in)
        : in_(in)
    {
    }

    bool atEnd() const { return pos_ == in_.size(); }

    std::optional<DataValue> value(int depth)
    {
        if (depth >= kMaxDepth || pos_ >= in_.size())
            return std::nullopt;
        char tag = in_[pos_++];
        switch (tag) {
        case 'S': {
            auto b = bytes();
            if (!b)
                return std::nullopt;
            return DataValue(*b);
        }
        case 'X': {
            auto b = bytes();
            if (!b)
                return std::nullopt;
            return DataValue(DataBytes(b->begin(), b->end()));
        }
        case 'I': {
            auto n = fixed();
            if (!n)
                return std::nullopt;
            return DataValue(static_cast<std::int64_t>(*n));
        }
        case 'U': {
            // Only integers above the signed range are written unsigned.
            auto n = fixed();
            if (!n || *n <= static_cast<std::uint64_t>(INT64_MAX))
                return std::nullopt;
            return DataValue(*n);
        }
        case 'F': {
            auto n = fixed();
            if (!n)
                return std::nullopt;
            return DataValue(std::bit_cast<double>(*n));
        }
        case 't':
            return DataValue(true);
        case 'f':
            return DataValue(false);
        case '0':
            return DataValue(DataNull {});
        case 'D': {
            auto item = DataItem::create();
            if (!record(*item, depth))
                return std::nullopt;
            return DataValue(item);
        }
        case 'A': {
            auto list = DataItemArray::create();
            auto count = varint();
            // Each element takes at least one byte.
            if (!count || *count > in_.size() - pos_)
                return std::nullopt;
            list->reserve(*count);
            for (std::uint64_t i = 0; i < *count; ++i) {
                auto v = value(depth + 1);
                if (!v)
                    return std::nullopt;
                list->addObject(std::move(*v));
            }
            return DataValue(list);
        }
        case 'R': {
            DataItem dictionary;
            if (!record(dictionary, depth))
                return std::nullopt;
            auto result = std::make_shared<DataResult>();
            result->appendDictionary(dictionary);
            return DataValue(result);
        }
        default:
            return std::nullopt;
        }
    }

private:
    bool record(DataItem& item, int depth)
    {
        auto count = varint();
        // Each entry takes at least two bytes (an empty key and a tag).
        if (!count || *count > (in_.size() - pos_) / 2)
            return false;
        item.reserve(*count);
        for (std::uint64_t i = 0; i < *count; ++i) {
            auto key = bytes();
            if (!key)
                return false;
            auto v = value(depth + 1);
            if (!v)
                return false;
            item.setObject(std::move(*v), *key);
        }
        return true;
    }

    std::optional<std::uint64_t> varint()
    {
        std::uint64_t n = 0;
        for (int shift = 0; shift < 64; shift += 7) {
            if (pos_ >= in_.size())
                return std::nullopt;
            auto byte = static_cast<unsigned char>(in_[pos_++]);
            n |= static_cast<std::uint64_t>(byte & 0x7f) << shift;
            if (!(byte & 0x80))
                return n;
        }
        return std::nullopt;
    }
    std::optional<std::uint64_t> fixed()
    {
        if (in_.size() - pos_ < 8)
            return std::nullopt;
        std::uint64_t n = 0;
        for (int i = 0; i < 8; ++i)
            n |= static_cast<std::uint64_t>(static_cast<unsigned char>(in_[pos_ + i])) << (8 * i);
        pos_ += 8;
        return n;
    }
    std::optional<std::string_view> bytes()
    {
        auto length = varint();
        if (!length || *length > in_.size() - pos_)
            return std::nullopt;
        auto b = in_.substr(pos_, *length);
        pos_ += *length;
        return b;
    }

    std::string_view in_;
    std::size_t pos_ = 0;
};

} // namespace

std::string write(const DataValue& root)
{
    std::string out(kMagic);
    Writer(out).value(root, 0);
    return out;
}

std::string writeItem(const DataItem& root)
{
    std::string out(kMagic);
    Writer(out).rootItem(root);
    return out;
}

std::string writeArray(const DataItemArray& root)
{
    std::string out(kMagic);
    Writer(out).rootArray(root);
    return out;
}

std::string writeResult(const DataResult& root)
{
    std::string out(kMagic);
    Writer(out).rootResult(root);
    return out;
}

std::optional<DataValue> read(std::string_view archive)
{
    if (archive.substr(0, kMagic.size()) != kMagic)
        return std::nullopt;
    Reader reader(archive.substr(kMagic.size()));
    auto root = reader.value(0);
    if (!root || !reader.atEnd())
        return std::nullopt;
    return root;
}

} // namespace DataArchive
