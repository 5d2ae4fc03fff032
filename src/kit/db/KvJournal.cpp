/*
 * Turns a list of pending writes into one string of bytes and back. After a fixed mark, each entry
 * is three length-prefixed texts, a clear flag, a kind number and the payload that kind calls for.
 * `save` and `load` walk these fields in the same order, so a change to one needs the same change
 * in the other. Loading is all or nothing: one bad field discards every entry read so far.
 */
#include "KvJournal.h"

#include "platform/os/FileUtil.h"

#include <cstdint>
#include <cstring>
#include <filesystem>

namespace {

constexpr char kMagic[] = "QMKVJ1\n";
// Leaves out the terminating NUL: the array has 8 bytes, the mark 7.
constexpr std::size_t kMagicLength = sizeof kMagic - 1;

// Always eight bytes, lowest first, whatever the machine's byte order: 258 becomes 02 01 and six
// zeros.
void putNumber(std::string& out, std::uint64_t value)
{
    for (int i = 0; i < 8; ++i)
        out.push_back(char((value >> (8 * i)) & 0xff));
}

// The length in front lets a text hold any byte, NUL included, without escaping.
void putText(std::string& out, const std::string& text)
{
    putNumber(out, text.size());
    out += text;
}

class Reader {
public:
    explicit Reader(const std::string& bytes)
        : bytes_(bytes)
    {
    }
    bool atEnd() const { return at_ == bytes_.size(); }
    bool number(std::uint64_t& value)
    {
        // `at_` never passes the end, so this subtraction cannot wrap.
        if (bytes_.size() - at_ < 8)
            return false;
        value = 0;
        for (int i = 0; i < 8; ++i)
            value |= std::uint64_t(static_cast<unsigned char>(bytes_[at_ + std::size_t(i)])) << (8 * i);
        at_ += 8;
        return true;
    }
    bool text(std::string& value)
    {
        std::uint64_t length = 0;
        // Compares with what is left instead of adding to `at_`, since a huge damaged length could
        // overflow the sum.
        if (!number(length) || length > bytes_.size() - at_)
            return false;
        value.assign(bytes_, at_, std::size_t(length));
        at_ += std::size_t(length);
        return true;
    }

private:
    const std::string& bytes_;
    std::size_t at_ = kMagicLength;
};

// These numbers are stored in the file, so reordering them would make existing journals read
// wrongly.
enum Kind : std::uint64_t { kNone, kText, kBytes, kInteger, kReal };

} // namespace

std::string KvJournal::pathFor(const std::string& dbpath)
{
    return dbpath.empty() ? std::string() : dbpath + "-unwritten";
}

bool KvJournal::save(const std::string& path, const std::vector<Entry>& entries)
{
    std::string out(kMagic, kMagicLength);
    for (const auto& entry : entries) {
        putText(out, entry.table);
        putText(out, entry.dataType);
        putText(out, entry.dataKey);
        putNumber(out, entry.clear ? 1 : 0);
        if (!entry.value) {
            // No payload follows; a clear without a value ends here too.
            putNumber(out, kNone);
            continue;
        }
        std::visit(
            [&out](const auto& v) {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::string>) {
                    putNumber(out, kText);
                    putText(out, v);
                } else if constexpr (std::is_same_v<T, DataSQLiteDB::Bytes>) {
                    putNumber(out, kBytes);
                    putText(out, std::string(v.begin(), v.end()));
                } else if constexpr (std::is_same_v<T, std::int64_t>) {
                    putNumber(out, kInteger);
                    putNumber(out, std::uint64_t(v));
                } else {
                    // Copies the bit pattern, so the real number comes back exactly, with no
                    // rounding through text.
                    std::uint64_t bits = 0;
                    std::memcpy(&bits, &v, sizeof bits);
                    putNumber(out, kReal);
                    putNumber(out, bits);
                }
            },
            *entry.value);
    }
    // An empty list still writes the mark, and `load` then returns an empty list, not none.
    return os::file::writeAtomically(path, out, 0600);
}

std::optional<std::vector<KvJournal::Entry>> KvJournal::load(const std::string& path)
{
    if (path.empty())
        return std::nullopt;
    auto bytes = os::file::read(path);
    // A file shorter than the mark compares unequal, so the reader's start is always within the
    // bytes.
    if (!bytes || bytes->compare(0, kMagicLength, kMagic) != 0)
        return std::nullopt;
    Reader in(*bytes);
    std::vector<Entry> entries;
    // The end counts only between entries; a cut-off entry fails one of the reads below.
    while (!in.atEnd()) {
        Entry entry;
        std::uint64_t clear = 0;
        std::uint64_t kind = 0;
        if (!in.text(entry.table) || !in.text(entry.dataType) || !in.text(entry.dataKey) || !in.number(clear)
            || clear > 1 || !in.number(kind))
            return std::nullopt;
        entry.clear = clear == 1;
        std::string text;
        std::uint64_t number = 0;
        switch (kind) {
        case kNone:
            break;
        case kText:
            if (!in.text(text))
                return std::nullopt;
            entry.value = text;
            break;
        case kBytes:
            if (!in.text(text))
                return std::nullopt;
            entry.value = DataSQLiteDB::Bytes(text.begin(), text.end());
            break;
        case kInteger:
            if (!in.number(number))
                return std::nullopt;
            entry.value = std::int64_t(number);
            break;
        case kReal: {
            if (!in.number(number))
                return std::nullopt;
            double real = 0;
            std::memcpy(&real, &number, sizeof real);
            entry.value = real;
            break;
        }
        default:
            return std::nullopt;
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

void KvJournal::remove(const std::string& path)
{
    // With an error code the removal does not throw, and a file already gone is no error.
    std::error_code ec;
    if (!path.empty())
        std::filesystem::remove(path, ec);
}
