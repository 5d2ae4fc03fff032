#pragma once

#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

class DataItem;
class DataKey;
class DataItemArray;
class DataValue;

// A parsed reply kept compact and never changed: its tape (one 64-bit word
// per value, the type in the high byte; objects and arrays point past their
// end; an integer that fits is held in its word's low 56 bits, any other
// number's value is the word after it; a text's word holds the text's
// offset in its low 32 bits, and a key's word above them how many words on
// its object's next field begins) and its texts (each after its 32-bit
// length; a key's text kept once for the whole reply), both cut to exact
// size. Records and lists read from a document start as views of a place in
// it, read plain values in place and build their values the first time they
// need them; the document goes when the last record or list read from it has
// been changed or let go, whichever thread does so.
class DataDocument {
public:
    enum Type : char {
        Object = '{',
        ObjectEnd = '}',
        Array = '[',
        ArrayEnd = ']',
        String = '"',
        Int64 = 'l',
        SmallInt = 'i',
        Uint64 = 'u',
        Double = 'd',
        True = 't',
        False = 'f',
        Null = 'n',
        Root = 'r',
    };
    // The place of the top-level value.
    static constexpr std::uint32_t kTop = 1;
    // Counts of members at or above this are not known from the tape.
    static constexpr std::size_t kCountUnknown = 0x7FFFFF;
    // Set in the word of an object that holds a key more than once.
    static constexpr std::uint64_t kRepeatedKeys = std::uint64_t { 1 } << 55;
    // The bits of a text's word that hold its offset in the texts.
    static constexpr std::uint64_t kTextOffset = 0xFFFFFFFF;
    // A key's word holds the words from it to its object's next field
    // (1 plus its value's) in this many bits above the offset; 0 when they
    // do not fit.
    static constexpr unsigned kFieldSkipShift = 32;
    static constexpr std::uint64_t kFieldSkipMost = 0xFFFFFF;

    // Holds one reference to a document.
    class Ref {
    public:
        Ref() = default;
        // Adopts a reference already taken.
        explicit Ref(const DataDocument* document) noexcept
            : document_(document)
        {
        }
        Ref(const Ref& other) noexcept
            : document_(other.document_)
        {
            if (document_)
                document_->retain();
        }
        Ref(Ref&& other) noexcept
            : document_(std::exchange(other.document_, nullptr))
        {
        }
        Ref& operator=(Ref other) noexcept
        {
            std::swap(document_, other.document_);
            return *this;
        }
        ~Ref()
        {
            if (document_)
                document_->release();
        }
        const DataDocument* get() const noexcept { return document_; }
        const DataDocument* operator->() const noexcept { return document_; }
        const DataDocument& operator*() const noexcept { return *document_; }
        explicit operator bool() const noexcept { return document_ != nullptr; }
        // Gives up the reference without letting it go.
        const DataDocument* take() noexcept { return std::exchange(document_, nullptr); }

    private:
        const DataDocument* document_ = nullptr;
    };

    // The words of a block that the document's head takes before its tape.
    static constexpr std::size_t kHeadWords = 5;
    // A document made in the blocks it is handed (see DataBlock): `block`,
    // its first kHeadWords words left for the head, then `words` tape words;
    // `texts`, `bytes` of texts. Both are cut to that size and given up with
    // it.
    static Ref adopt(std::uint64_t* block, std::size_t words, char* texts, std::size_t bytes) noexcept;

    void retain() const noexcept { refs_.fetch_add(1, std::memory_order_relaxed); }
    void release() const noexcept;

    std::size_t words() const noexcept { return words_; }
    std::size_t textBytes() const noexcept { return bytes_; }
    // Bytes held, the head included.
    std::size_t heldBytes() const noexcept;

    Type type(std::uint32_t at) const noexcept { return static_cast<Type>(tape()[at] >> 56); }
    // The place after the value at `at`.
    std::uint32_t next(std::uint32_t at) const noexcept
    {
        switch (type(at)) {
        case Object:
        case Array:
            return static_cast<std::uint32_t>(tape()[at]);
        case Int64:
        case Uint64:
        case Double:
            return at + 2;
        default:
            return at + 1;
        }
    }
    // Members of the object or array at `at` (fields as written, duplicates
    // included); kCountUnknown or more when the tape does not say.
    std::size_t count(std::uint32_t at) const noexcept { return (tape()[at] >> 32) & kCountUnknown; }
    std::string_view text(std::uint32_t at) const noexcept { return textAt(tape()[at] & kTextOffset); }
    std::int64_t int64(std::uint32_t at) const noexcept
    {
        if (type(at) == SmallInt)
            return static_cast<std::int64_t>(tape()[at] << 8) >> 8;
        return static_cast<std::int64_t>(tape()[at + 1]);
    }
    std::uint64_t uint64(std::uint32_t at) const noexcept { return tape()[at + 1]; }
    double number(std::uint32_t at) const noexcept { return std::bit_cast<double>(tape()[at + 1]); }

    // Calls `use(key, place of the value)` for each field of the object at
    // `at`, in order.
    template <class Use> void forEachField(std::uint32_t at, Use&& use) const
    {
        for (std::uint32_t key = at + 1; type(key) != ObjectEnd; key = nextField(key))
            use(text(key), key + 1);
    }

    // Whether the object at `at` holds some key more than once.
    bool repeatsKeys(std::uint32_t at) const noexcept { return tape()[at] & kRepeatedKeys; }

    // The place of the value under `key` in the object at `at` (the last
    // field of that name wins, as in a built record); 0 when there is none.
    [[gnu::always_inline]] std::uint32_t fieldPlace(std::uint32_t at, std::string_view key) const noexcept
    {
        if (repeatsKeys(at))
            return firstFieldPlace(at, key);
        // Pages read a record's fields mostly in their order: the look
        // starts at the field after the one found last in this object (or
        // its first field) and comes round to it from the first. The key
        // there is read first, here; the rest of the look is out of line.
        FieldCursor& cursor = lookups().cursor;
        std::uint32_t start = at + 1;
        if (cursor.serial == serial_ && cursor.at == at)
            start = cursor.after ? cursor.after : nextField(cursor.field);
        std::uint64_t word = tape()[start];
        if (static_cast<Type>(word >> 56) == String && sameText(textAt(word & kTextOffset), key)) [[likely]] {
            cursor.found(serial_, at, start, word);
            return start + 1;
        }
        return fieldPlaceFrom(at, start, key);
    }
    // The place of the field after the one whose key is at `key`.
    std::uint32_t nextField(std::uint32_t key) const noexcept
    {
        auto skip = static_cast<std::uint32_t>((tape()[key] >> kFieldSkipShift) & kFieldSkipMost);
        return skip ? key + skip : next(key + 1);
    }
    // The place of element `index` of the array at `at`; 0 past its end.
    std::uint32_t elementPlace(std::uint32_t at, std::size_t index) const noexcept
    {
        std::uint32_t element = at + 1;
        for (; type(element) != ArrayEnd; element = next(element))
            if (index-- == 0)
                return element;
        return 0;
    }
    // Equal texts, compared inline: keys are short.
    static bool sameText(std::string_view a, std::string_view b) noexcept
    {
        std::size_t n = a.size();
        if (n != b.size())
            return false;
        if (n > 16)
            return std::memcmp(a.data(), b.data(), n) == 0;
        if (n >= 8)
            return sameEnds<std::uint64_t>(a.data(), b.data(), n);
        if (n >= 4)
            return sameEnds<std::uint32_t>(a.data(), b.data(), n);
        for (std::size_t i = 0; i < n; ++i)
            if (a[i] != b[i])
                return false;
        return true;
    }
    // The first and last words of two texts of `n` bytes (at least a word) are equal.
    template <class Word> static bool sameEnds(const char* a, const char* b, std::size_t n) noexcept
    {
        Word a0, a1, b0, b1;
        std::memcpy(&a0, a, sizeof a0);
        std::memcpy(&b0, b, sizeof b0);
        std::memcpy(&a1, a + n - sizeof a1, sizeof a1);
        std::memcpy(&b1, b + n - sizeof b1, sizeof b1);
        return ((a0 ^ b0) | (a1 ^ b1)) == 0;
    }

    bool isContainer(std::uint32_t at) const noexcept { return type(at) == Object || type(at) == Array; }

    // The value at `at`: a record or list there is a view, built when used.
    DataValue valueAt(std::uint32_t at) const;
    // Fills an empty record with the fields of the object at `at`, or an
    // empty list with the elements of the array at `at`; their records and
    // lists are views again.
    void fillRecord(std::uint32_t at, DataItem& into) const;
    void fillList(std::uint32_t at, DataItemArray& into) const;

    // The key of that text, shared with the keys met lately on this thread.
    static const DataKey& knownKey(std::string_view text);

    // The tape and texts as they lie, for tests comparing documents.
    std::string bytesForTesting() const
    {
        std::string bytes(reinterpret_cast<const char*>(tape()), words_ * sizeof(std::uint64_t));
        if (bytes_)
            bytes.append(texts_, bytes_);
        return bytes;
    }
    // Bytes held by the documents alive in the process.
    static std::size_t liveBytesForTesting() noexcept;

    // A lock held for a few steps at a time (a row handed out, a list
    // built): taken with one atomic exchange and given back with a store,
    // where a mutex costs two atomic operations and two calls. A thread that
    // finds it held spins briefly, then yields its core until it is free.
    class ViewLock {
    public:
        void lock() noexcept
        {
            if (!held_.exchange(true, std::memory_order_acquire)) [[likely]]
                return;
            wait();
        }
        bool try_lock() noexcept
        {
            return !held_.load(std::memory_order_relaxed) && !held_.exchange(true, std::memory_order_acquire);
        }
        void unlock() noexcept { held_.store(false, std::memory_order_release); }

    private:
        void wait() noexcept;

        std::atomic<bool> held_ { false };
    };

    // Serialises the building of views: a few locks shared by all of them.
    static ViewLock& lockFor(const void* view) noexcept;

private:
    // The bits of a key's word that tell its text.
    static constexpr std::uint64_t kKeyBits = (std::uint64_t { 0xFF } << 56) | kTextOffset;

    // Where a caller's key text was last found in a document, on this
    // thread. The document is told by its serial number, never by its
    // address, which a later document may reuse; the text is compared again
    // at each use, since the caller's buffer may since hold another.
    struct KeyHint {
        // Keys this long or shorter are held here to be compared with.
        static constexpr std::size_t kHeld = 16;

        std::uint64_t serial = 0;
        const char* chars = nullptr;
        std::uint32_t size = 0;
        // The key's text, as a text word of the tape holds it: a string
        // the document placed, so text() of it stays inside the document.
        std::uint32_t offset = 0;
        char held[kHeld] = {};

        bool is(std::uint64_t document, std::string_view key) const noexcept
        {
            return serial == document && chars == key.data() && size == key.size();
        }
        // Whether the caller's text is still the key's.
        [[gnu::always_inline]] bool holds(std::string_view key, const DataDocument& document) const noexcept
        {
            if (key.size() <= kHeld)
                return sameText({ held, key.size() }, key);
            return sameText(document.textAt(offset), key);
        }
    };
    // The field found last on this thread: its object and its key's place
    // (objects without repeated keys only).
    struct FieldCursor {
        std::uint64_t serial = 0;
        std::uint32_t at = 0;
        std::uint32_t field = 0;
        // The field after it, when its key's word tells (0 when not), so
        // the next look does not read that word again.
        std::uint32_t after = 0;

        void found(std::uint64_t document, std::uint32_t object, std::uint32_t key, std::uint64_t word) noexcept
        {
            auto skip = static_cast<std::uint32_t>((word >> kFieldSkipShift) & kFieldSkipMost);
            *this = { document, object, key, skip ? key + skip : 0 };
        }
    };
    // This thread's hints, two a key text may be kept in (the one used last
    // first), and its cursor.
    struct Lookups {
        KeyHint hints[128][2];
        FieldCursor cursor;

        KeyHint* setFor(std::string_view key) noexcept
        {
            std::uint64_t chars = reinterpret_cast<std::uintptr_t>(key.data()) ^ key.size();
            return hints[(chars * 0x9E3779B97F4A7C15ull) >> 57];
        }
        const KeyHint* hintFor(std::uint64_t serial, std::string_view key) noexcept
        {
            KeyHint* set = setFor(key);
            return set[0].is(serial, key) ? &set[0] : set[1].is(serial, key) ? &set[1] : nullptr;
        }
    };
    static Lookups& lookups() noexcept
    {
        thread_local Lookups mine;
        return mine;
    }
    // The look for a key this thread has no hint for in this document, and
    // for objects that repeat a key.
    std::uint32_t firstFieldPlace(std::uint32_t at, std::string_view key) const noexcept;
    // The look of fieldPlace past the field at `start`, whose key is not
    // the caller's.
    std::uint32_t fieldPlaceFrom(std::uint32_t at, std::uint32_t start, std::string_view key) const noexcept;
    // The text placed at `offset` of the texts.
    std::string_view textAt(std::uint64_t offset) const noexcept
    {
        const char* chars = texts() + offset;
        std::uint32_t size;
        std::memcpy(&size, chars, sizeof size);
        return { chars + sizeof size, size };
    }
    std::uint32_t repeatedFieldPlace(std::uint32_t at, std::string_view key) const noexcept;

    DataDocument(std::size_t words, const char* texts, std::size_t bytes);
    const std::uint64_t* tape() const noexcept { return reinterpret_cast<const std::uint64_t*>(this + 1); }
    const char* texts() const noexcept { return texts_; }

    mutable std::atomic<std::size_t> refs_ { 1 };
    std::size_t words_;
    const char* texts_;
    std::size_t bytes_;
    // Unique in the process's life (see KeyHint).
    std::uint64_t serial_;
};

static_assert(sizeof(DataDocument) == DataDocument::kHeadWords * sizeof(std::uint64_t));

// A place in a document: where a record or list not yet built reads from.
// Made only by the document's reader.
struct DataDocumentPlace {
    const DataDocument* document = nullptr;
    std::uint32_t at = 0;
};
