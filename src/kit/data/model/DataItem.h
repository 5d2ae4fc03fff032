#pragma once

#include "DataKey.h"
#include "DataValue.h"
#include "LiveRecordCount.h"

#include <atomic>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

class DataDocument;
struct DataDocumentPlace;

// A record: text keys mapped to values (DataValue), kept in the order the
// keys were first stored. Held by DataItemPtr. Missing keys and values of
// another kind read as "", 0, NO or nullptr; nothing here fails loudly.
// Used on the main thread only.
//
// A record read from a reply starts as a view of its place in the reply's
// kept document: plain values are read from the document in place, and
// its records and lists are handed out as views again (kept, so changes to
// them stay). It builds its entries the first time anything needs them
// (a change, its entries, a copy out); from then on it is an ordinary
// record. Building is guarded, so reading one record from two threads at
// once stays as safe as it was.
class DataItem {
public:
    // A key reads as its text (`const std::string&`); see DataKey.
    using Entry = std::pair<DataKey, DataValue>;
    using Entries = std::vector<Entry>;

    // Written out rather than defaulted, so an empty const record may be declared.
    DataItem() { LiveRecordCount::created(LiveRecordCount::Kind::DataItem); }
    // A record read from the document at the place, built when first used.
    explicit DataItem(DataDocumentPlace place);
    // The same, handed out by a list not yet built and linked to it (`link`
    // as the list makes it): the list's reference to the document serves
    // until the record is unlinked. Made by lists only.
    DataItem(DataDocumentPlace place, std::uintptr_t link);
    DataItem(const DataItem&) = delete;
    DataItem& operator=(const DataItem&) = delete;
    ~DataItem();

    static DataItemPtr create();
    // A record filled by appendDictionary: `DataItem::fromDictionary({{"id", 4}, {"name", "x"}})`.
    static DataItemPtr fromDictionary(std::initializer_list<Entry> entries);
    static DataItemPtr fromDictionary(const Entries& entries);
    // Parses JSON; a top level that is not an object, or any invalid input,
    // gives an empty record (never nullptr).
    static DataItemPtr fromJSONString(std::string_view json);
    static DataItemPtr fromJSONData(std::string_view bytes) { return fromJSONString(bytes); }
    // Reads an archive made by toData(); nullptr unless its root is a record.
    static DataItemPtr fromData(std::string_view archive);

    // --- Reading ------------------------------------------------------------
    std::string getString(std::string_view key) const;
    std::int32_t getInt(std::string_view key) const;
    std::int64_t getLong(std::string_view key) const;
    double getDouble(std::string_view key) const;
    bool getBool(std::string_view key) const;
    DataItemPtr getDataItem(std::string_view key) const;
    DataItemArrayPtr getDataItemArray(std::string_view key) const;
    // The raw value, nil when missing.
    DataValue getObject(std::string_view key) const;
    // The stored value without a copy; nullptr when missing.
    const DataValue* find(std::string_view key) const;
    bool hasKey(std::string_view key) const;
    // YES when the key is present and getString of it equals the text.
    bool matchesValue(std::string_view text, std::string_view key) const;
    bool matchesBool(bool flag, std::string_view key) const;
    std::vector<std::string> allKeys() const;
    std::size_t size() const
    {
        ensureBuilt();
        return entries_.size();
    }
    bool isEmpty() const { return size() == 0; }
    // The record's own entries, in order.
    const Entries& toDictionary() const
    {
        ensureBuilt();
        return entries_;
    }
    // NO while a record read from a reply has not been used yet; YES once it
    // has been built, and for every record made otherwise.
    bool isBuilt() const noexcept { return !pending_.load(std::memory_order_acquire); }

    // --- Writing ------------------------------------------------------------
    // std::nullopt removes the key.
    void setString(const std::optional<std::string>& value, std::string_view key);
    void setInt(std::int32_t value, std::string_view key) { setObject(value, key); }
    void setLong(std::int64_t value, std::string_view key) { setObject(value, key); }
    void setDouble(double value, std::string_view key) { setObject(value, key); }
    void setBool(bool value, std::string_view key) { setObject(value, key); }
    // nullptr is ignored (the old value stays).
    void setDataItem(DataItemPtr value, std::string_view key);
    void setDataItemArray(DataItemArrayPtr value, std::string_view key);
    // Nil is ignored.
    void setObject(DataValue value, std::string_view key);
    void remove(std::string_view key);
    // `to` gets the value of `from` when present, else `to` is removed.
    void syncDataFromKey(std::string_view from, std::string_view to);
    DataItem& clear();
    // setObject for each key of the other record (equal keys overwritten).
    void append(const DataItem& other);
    void append(const DataItemPtr& other);
    // Takes the other record's values (it is left empty).
    void append(DataItem&& other);
    void appendDictionary(const Entries& entries);
    void appendDictionary(Entries&& entries);
    void reserve(std::size_t count)
    {
        ensureBuilt();
        entries_.reserve(count);
    }

    // --- Converting ---------------------------------------------------------
    // A new record holding only what JSON can carry (null markers and data
    // are left out), nested records and lists converted the same way.
    DataItemPtr toJSONObject() const;
    // Pretty-printed JSON; "" when the writer fails (a value JSON cannot
    // carry, such as a non-finite number or text that is not UTF-8).
    std::string toJSONString() const;
    std::string toJSONData() const { return toJSONString(); }
    std::string description() const { return toJSONString(); }
    std::string debugDescription() const;
    // The URL-encoded form: key=value pairs in the record's order joined by
    // "&", keys and values percent-encoded; values without a text (null
    // markers, data) are left out with their key.
    std::string toUriString() const;
    std::string toUriData() const { return toUriString(); }
    // The archive with this record as root.
    std::string toData() const;
    // A deep copy.
    DataItemPtr copy() const;
    bool equals(const DataItem& other) const;
    bool equals(const DataItemPtr& other) const { return other && equals(*other); }
    // Logs the keys and values when the debug and dump switches are on.
    void dump() const;

private:
    // The JSON reader fills records and lists in place.
    friend struct DataItemBuilder;
    // A list hands out its rows linked to it until it keeps them.
    friend class DataItemArray;

    void ensureBuilt() const
    {
        if (pending_.load(std::memory_order_acquire))
            build();
    }
    void build() const;
    // Builds the record and lets its document go: before any change.
    void ensureOwned()
    {
        ensureBuilt();
        if (document_)
            letGoDocument();
    }
    // A record handed out linked to a list not yet built (see
    // DataItemArray): has the list keep it from now on (before it is built
    // or changed), so what is done to it stays the list's.
    void keepInList() const
    {
        if (link_.load(std::memory_order_acquire) & kLinkedList)
            keepInLinkedList();
    }
    void keepInLinkedList() const;
    void letGoDocument() noexcept;
    // Takes over the place of a record not yet built and holding no handed
    // out values (this one is built and empty); the other is left empty.
    void adopt(DataItem& other);
    // While the record waits to be built: the place of the value under the
    // key in the document, 0 when there is none.
    std::uint32_t viewPlace(std::string_view key) const;
    // The record or list at the place, handed out once and kept (under the
    // key) until the record is built; nullopt once it is built.
    std::optional<DataValue> viewChild(std::string_view key, std::uint32_t place) const;
    template <class Text, class Plain, class Held, class Built>
    auto read(std::string_view key, Text&& text, Plain&& plain, Held&& held, Built&& built) const
        -> decltype(built(nullptr));
    // Builds the key index when the record holds many keys.
    void indexIfLarge() const;

    // Keyed by views of the entries' own key texts, which stay put while the
    // entries move.
    using KeyIndex = std::unordered_map<std::string_view, std::size_t>;
    static constexpr std::uintptr_t kLinkedList = 1;
    KeyIndex* keyIndex() const noexcept
    {
        auto bits = link_.load(std::memory_order_relaxed);
        return bits & kLinkedList ? nullptr : reinterpret_cast<KeyIndex*>(bits);
    }
    // Replaces the key index (nullptr drops it).
    void setKeyIndex(KeyIndex* index) const noexcept;

    // setObject with a key already made, so records built from records
    // share their key texts.
    void put(DataValue value, const DataKey& key);
    // Moves `value` over the entry under `key` when there is one.
    bool replace(DataValue& value, std::string_view key);
    // Adds the newest entry to the key index, when there is one.
    void indexLast();
    std::ptrdiff_t indexOf(std::string_view key) const;
    // Makes the key index afresh; answers it.
    const KeyIndex* rebuildIndex() const;
    // Room for `extra` more keys, growing geometrically.
    void makeRoomFor(std::size_t extra);

    // Until the record is built, the records and lists it has handed out;
    // then its entries.
    Entries entries_;
    // The key index (made once the record holds many keys, so lookups stay
    // cheap, and kept up to date by every change rather than rebuilt); or,
    // with the low bit set, the list not yet built that handed out this row
    // (or the row this record belongs to) and has not kept it. One word
    // serves both: a record is kept before it is built, and only a built
    // record is indexed.
    mutable std::atomic<std::uintptr_t> link_ { 0 };
    // The document it reads from (one reference held, at `at_`): until the
    // record is first changed, since a reader on another thread may still
    // be reading it in place when it is built.
    const DataDocument* document_ = nullptr;
    std::uint32_t at_ = 0;
    mutable std::atomic<bool> pending_ { false };
};
