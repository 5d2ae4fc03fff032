#include "DataDocument.h"

#include "DataBlock.h"
#include "DataItem.h"
#include "DataItemArray.h"
#include "DataPool.h"
#include "DataValue.h"

#include <array>
#include <cstdlib>
#include <limits>
#include <new>
#include <thread>
#include <tuple>
#include <vector>

// Builds records and lists from a document in place, so each value is made
// once where it stays.
struct DataItemBuilder {
    // The value under the key: a new slot at the end, or the existing one (a
    // later duplicate key wins, in the place of the first).
    static DataValue& slot(DataItem& item, const DataKey& key)
    {
        auto i = item.indexOf(key);
        if (i >= 0)
            return item.entries_[static_cast<std::size_t>(i)].second;
        return append(item, key);
    }
    // A key known to be new.
    static DataValue& append(DataItem& item, const DataKey& key)
    {
        auto& entry = item.entries_.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::tuple<>());
        if (auto* index = item.keyIndex())
            index->emplace(entry.first.str(), item.entries_.size() - 1);
        return entry.second;
    }
    static void reserve(DataItem& item, std::size_t count) { item.entries_.reserve(count); }
    static void indexIfLarge(DataItem& item) { item.indexIfLarge(); }
    static DataValue& slot(DataItemArray& list) { return list.items_.emplace_back(); }
    static void reserve(DataItemArray& list, std::size_t count) { list.items_.reserve(count); }
};

namespace {

// The keys of the record this thread built last, in order: the rows of a
// list mostly repeat them, so a row takes the same key without looking it up.
using DocumentShape = std::vector<DataKey>;

// Keys seen lately on this thread, by a cheap hash of their text: keys of
// nested records and of the next reply mostly come from here.
const DataKey& documentKnownKey(std::string_view text)
{
    thread_local std::array<DataKey, 256> recent;
    std::size_t h = text.size() * 131;
    if (!text.empty())
        h += static_cast<unsigned char>(text.front()) * 31u + static_cast<unsigned char>(text.back()) * 7u
            + static_cast<unsigned char>(text[text.size() / 2]);
    DataKey& slot = recent[h & 255];
    if (!(slot == text))
        slot = DataKey(text);
    return slot;
}

// One bit per key, from its length and end characters: a key whose bit is
// not yet set cannot be a duplicate, so most keys skip the search.
std::uint64_t documentKeyBit(std::string_view key)
{
    unsigned h = static_cast<unsigned>(key.size()) * 31u;
    if (!key.empty())
        h += static_cast<unsigned char>(key.front()) * 7u + static_cast<unsigned char>(key.back());
    return std::uint64_t { 1 } << (h & 63u);
}

// The records and lists of a reply lie in the pooled blocks beside its
// texts; each is still held, shared and let go on its own.
void documentValueInto(const DataDocument& document, std::uint32_t at, DataValue& out)
{
    switch (document.type(at)) {
    case DataDocument::Object:
        out.emplace<DataItemPtr>(
            std::allocate_shared<DataItem>(DataPool::Allocator<DataItem> {}, DataDocumentPlace { &document, at }));
        return;
    case DataDocument::Array:
        out.emplace<DataItemArrayPtr>(std::allocate_shared<DataItemArray>(
            DataPool::Allocator<DataItemArray> {}, DataDocumentPlace { &document, at }));
        return;
    case DataDocument::String:
        out.emplace<DataText>(DataText::placed(document.text(at)));
        return;
    case DataDocument::Int64:
    case DataDocument::SmallInt:
        out.emplace<std::int64_t>(document.int64(at));
        return;
    case DataDocument::Uint64:
        // Beyond the 64-bit signed range a number is kept as a double.
        out = DataValue(document.uint64(at));
        return;
    case DataDocument::Double:
        out.emplace<double>(document.number(at));
        return;
    case DataDocument::True:
        out.emplace<bool>(true);
        return;
    case DataDocument::False:
        out.emplace<bool>(false);
        return;
    case DataDocument::Null:
        out.emplace<DataNull>();
        return;
    default:
        return;
    }
}

// The locks of view building. Never destroyed: records held by static
// objects may be built or let go after any order of teardown.
constexpr std::size_t kViewLocks = 64;

std::atomic<std::size_t> documentLiveBytes { 0 };

// Tells the core this thread is waiting in a spin.
inline void spinPause() noexcept
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// Each lock on a cache line of its own, so threads reading different lists
// do not pass one line between their cores.
struct alignas(64) PaddedViewLock {
    DataDocument::ViewLock lock;
};

PaddedViewLock* viewLocks()
{
    static PaddedViewLock* locks = new PaddedViewLock[kViewLocks];
    return locks;
}

} // namespace

DataDocument::DataDocument(std::size_t words, const char* texts, std::size_t bytes)
    : words_(words)
    , texts_(texts)
    , bytes_(bytes)
{
    static std::atomic<std::uint64_t> serials { 0 };
    serial_ = serials.fetch_add(1, std::memory_order_relaxed) + 1;
}

std::uint32_t DataDocument::fieldPlaceFrom(std::uint32_t at, std::uint32_t start, std::string_view key) const noexcept
{
    // A key's text is kept once in a document: once this thread has met
    // the caller's key text in this document, its fields are told by where
    // their key's text lies, without reading the texts.
    Lookups& mine = lookups();
    const KeyHint* hint = mine.hintFor(serial_, key);
    if (!hint || !hint->holds(key, *this))
        return firstFieldPlace(at, key);
    const std::uint64_t wanted = (std::uint64_t { String } << 56) | hint->offset;
    const std::uint64_t* words = tape();
    for (std::uint32_t field = start;;) {
        std::uint64_t word = words[field];
        if ((word & kKeyBits) == wanted) {
            mine.cursor.found(serial_, at, field, word);
            return field + 1;
        }
        if (static_cast<Type>(word >> 56) == ObjectEnd)
            break;
        auto skip = static_cast<std::uint32_t>((word >> kFieldSkipShift) & kFieldSkipMost);
        field = skip ? field + skip : next(field + 1);
    }
    for (std::uint32_t field = at + 1; field != start; field = nextField(field)) {
        if ((words[field] & kKeyBits) == wanted) {
            mine.cursor.found(serial_, at, field, words[field]);
            return field + 1;
        }
    }
    return 0;
}

std::uint32_t DataDocument::firstFieldPlace(std::uint32_t at, std::string_view key) const noexcept
{
    if (repeatsKeys(at))
        return repeatedFieldPlace(at, key);
    for (std::uint32_t field = at + 1; type(field) != ObjectEnd; field = nextField(field)) {
        if (!sameText(text(field), key))
            continue;
        Lookups& mine = lookups();
        KeyHint* set = mine.setFor(key);
        set[1] = set[0];
        KeyHint& hint = set[0];
        hint = { serial_, key.data(), static_cast<std::uint32_t>(key.size()),
            static_cast<std::uint32_t>(tape()[field] & kTextOffset) };
        if (key.size() <= KeyHint::kHeld)
            std::memcpy(hint.held, key.data(), key.size());
        mine.cursor.found(serial_, at, field, tape()[field]);
        return field + 1;
    }
    return 0;
}

std::uint32_t DataDocument::repeatedFieldPlace(std::uint32_t at, std::string_view key) const noexcept
{
    // Once one field has matched, the others are told by where their text
    // lies; the last of them wins.
    std::uint32_t found = 0;
    std::uint64_t matched = 0;
    for (std::uint32_t field = at + 1; type(field) != ObjectEnd; field = nextField(field)) {
        std::uint64_t offset = tape()[field] & kTextOffset;
        if (found) {
            if (offset == matched)
                found = field + 1;
        } else if (text(field) == key) {
            found = field + 1;
            matched = offset;
        }
    }
    return found;
}

DataDocument::Ref DataDocument::adopt(std::uint64_t* block, std::size_t words, char* texts, std::size_t bytes) noexcept
{
    block = static_cast<std::uint64_t*>(DataBlock::cut(block, (kHeadWords + words) * sizeof(std::uint64_t)));
    if (!bytes) {
        DataBlock::give(DataBlock::Kind::Texts, texts);
        texts = nullptr;
    } else {
        texts = static_cast<char*>(DataBlock::cut(texts, bytes));
    }
    auto* document = new (block) DataDocument(words, texts, bytes);
    documentLiveBytes.fetch_add(document->heldBytes(), std::memory_order_relaxed);
    return Ref(document);
}

void DataDocument::release() const noexcept
{
    if (refs_.fetch_sub(1, std::memory_order_acq_rel) != 1)
        return;
    documentLiveBytes.fetch_sub(heldBytes(), std::memory_order_relaxed);
    char* texts = const_cast<char*>(texts_);
    this->~DataDocument();
    DataBlock::give(DataBlock::Kind::Texts, texts);
    DataBlock::give(DataBlock::Kind::Tape, const_cast<DataDocument*>(this));
}

std::size_t DataDocument::heldBytes() const noexcept
{
    return sizeof(DataDocument) + words_ * sizeof(std::uint64_t) + bytes_;
}

const DataKey& DataDocument::knownKey(std::string_view text)
{
    return documentKnownKey(text);
}

std::size_t DataDocument::liveBytesForTesting() noexcept
{
    return documentLiveBytes.load(std::memory_order_relaxed);
}

DataDocument::ViewLock& DataDocument::lockFor(const void* view) noexcept
{
    auto at = reinterpret_cast<std::uintptr_t>(view);
    return viewLocks()[(at >> 4 ^ at >> 10) % kViewLocks].lock;
}

void DataDocument::ViewLock::wait() noexcept
{
    // Held locks are let go within a few steps, or after a list is built:
    // a short spin covers the first, yielding the core the second.
    for (unsigned tries = 0;; ++tries) {
        if (!held_.load(std::memory_order_relaxed) && !held_.exchange(true, std::memory_order_acquire))
            return;
        if (tries < 64)
            spinPause();
        else
            std::this_thread::yield();
    }
}

DataValue DataDocument::valueAt(std::uint32_t at) const
{
    DataValue out;
    documentValueInto(*this, at, out);
    return out;
}

void DataDocument::fillRecord(std::uint32_t at, DataItem& into) const
{
    thread_local DocumentShape shape;
    std::size_t expected = count(at);
    if (expected < kCountUnknown)
        DataItemBuilder::reserve(into, expected);
    // Only an object marked as repeating a key needs its keys checked.
    bool repeated = repeatsKeys(at);
    std::uint64_t seen = 0;
    std::size_t field = 0;
    forEachField(at, [&](std::string_view text, std::uint32_t value) {
        bool surelyNew = true;
        if (repeated) {
            std::uint64_t bit = documentKeyBit(text);
            surelyNew = !(seen & bit);
            seen |= bit;
        }
        const DataKey* key;
        if (field < shape.size() && shape[field] == text) {
            key = &shape[field];
        } else {
            const DataKey& known = documentKnownKey(text);
            if (field < shape.size())
                shape[field] = known;
            else
                shape.push_back(known);
            key = &shape[field];
        }
        ++field;
        documentValueInto(
            *this, value, surelyNew ? DataItemBuilder::append(into, *key) : DataItemBuilder::slot(into, *key));
    });
    DataItemBuilder::indexIfLarge(into);
}

void DataDocument::fillList(std::uint32_t at, DataItemArray& into) const
{
    std::size_t expected = count(at);
    if (expected < kCountUnknown)
        DataItemBuilder::reserve(into, expected);
    for (std::uint32_t element = at + 1; type(element) != ArrayEnd; element = next(element))
        documentValueInto(*this, element, DataItemBuilder::slot(into));
}
