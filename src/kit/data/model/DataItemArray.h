#pragma once

#include "DataRows.h"
#include "DataValue.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

class DataDocument;
struct DataDocumentPlace;

// An ordered list of records and plain values. Held by DataItemArrayPtr.
// Out-of-range indexes read as nil, "" or 0; nothing here fails loudly.
// A list read from a reply is built the first time it is used, as a record
// is (see DataItem); its size is known before, and a short list reads its
// plain elements in place until then.
//
// Until then, getItem and getObject hand out its records one by one, each
// a view of its place, without building the list: the list links a row it
// hands out and gives the same row again while anyone holds it, but does
// not keep it; once nobody holds the last row made, that row is pointed at
// the next place asked for, so rows read one by one and let go make one
// row between them (and the lists they hand out, one list). What such a
// row hands out (its records and lists, and theirs) is linked to the list
// the same way. The moment any of them is built or changed, the list is
// built: every row still held takes its place in it and every value still
// held goes to the row that handed it out, so what is done to them is the
// list's.
class DataItemArray {
public:
    DataItemArray() = default;
    // A list read from the document at the place, built when first used.
    explicit DataItemArray(DataDocumentPlace place);
    // The same, handed out linked to a list not yet built (see DataItem).
    DataItemArray(DataDocumentPlace place, std::uintptr_t link);
    DataItemArray(const DataItemArray&) = delete;
    DataItemArray& operator=(const DataItemArray&) = delete;
    ~DataItemArray();

    static DataItemArrayPtr create();
    static DataItemArrayPtr fromArray(std::initializer_list<DataValue> values);
    static DataItemArrayPtr fromArray(const std::vector<DataValue>& values);
    // Parses JSON; a top level that is not an array gives an empty list.
    static DataItemArrayPtr fromJSONString(std::string_view json);
    // nullptr unless the archive's root is a list.
    static DataItemArrayPtr fromData(std::string_view archive);

    // Nil is ignored.
    void addObject(DataValue value);
    // Inserts when position <= size(); otherwise nothing happens.
    void addObject(DataValue value, std::size_t position);
    // As above, unless isUniqueItem(value, uniqueKey).
    void addObject(DataValue value, std::size_t position, std::string_view uniqueKey);
    // YES when `value` is a record, the key is not empty and a record of the
    // list already holds the same getString value under that key.
    bool isUniqueItem(const DataValue& value, std::string_view uniqueKey) const;
    void append(const DataItemArray& other);
    void append(const DataItemArrayPtr& other);
    // Takes the other list's elements (it is left empty).
    void append(DataItemArray&& other);
    // Puts the other list's elements in front, in their order, skipping those
    // already present by the key.
    void appendFront(const DataItemArray& other, std::string_view uniqueKey);
    void appendArray(const std::vector<DataValue>& values);
    void appendArray(std::vector<DataValue>&& values);
    // Appends the other list's elements by addObject, skipping each record for
    // which isUniqueItem holds against this list as it grows (so a record
    // repeated within the other list is added once). An empty key adds all.
    void appendUniqueItems(const DataItemArray& other, std::string_view uniqueKey);
    void reserve(std::size_t count)
    {
        ensureBuilt();
        items_.reserve(count);
    }
    // The record an element holds, borrowed without taking a share of it
    // (nullptr for other kinds): passes over many rows stay off their counts.
    static const DataItem* recordIn(const DataValue& value)
    {
        auto held = std::get_if<DataItemPtr>(&value.variant());
        return held ? held->get() : nullptr;
    }

    DataValue getObject(std::size_t index) const;
    const DataValue* find(std::size_t index) const
    {
        ensureBuilt();
        return index < items_.size() ? &items_[index] : nullptr;
    }
    DataItemPtr getItem(std::size_t index) const;
    std::string getString(std::size_t index) const;
    std::int32_t getInt(std::size_t index) const;
    DataItemPtr firstItemMatchesValue(std::string_view text, std::string_view key) const;
    DataItemPtr firstItemMatchesBool(bool flag, std::string_view key) const;
    DataItemArray& syncItemsDataFromKey(std::string_view from, std::string_view to);
    // Non-empty getString values of the key in the records, joined with ",".
    std::string getItemJoinedKeys(std::string_view key) const;
    // 1 when removed, 0 when out of range.
    int removeByIndex(std::size_t index);
    // Removes every occurrence (records, lists and replies by identity, other
    // values by value); returns how many.
    int removeObject(const DataValue& value);
    // Removes every element for which the test holds, in one pass; the others
    // keep their order. Returns how many. A test that reads no record (only
    // the element itself) passes `readsRecords` NO, so records are not asked
    // for ahead of it.
    template <class Test> int removeIf(Test&& test, bool readsRecords = true)
    {
        ensureOwned();
        return static_cast<int>(items_.eraseIf(std::forward<Test>(test), [&](std::size_t i) {
            if (readsRecords)
                prefetchAhead(i);
        }));
    }
    // Removes the elements flagged in `rows` (by index) in one pass, each let
    // go as it is passed; the others keep their order. The records of removed
    // elements that something else still holds are added to `stillHeld`.
    // Returns how many.
    int removeFlagged(const std::vector<bool>& rows, std::vector<DataItemPtr>& stillHeld);
    DataItemArray& clear();
    std::size_t size() const { return isBuilt() ? items_.size() : sizeBeforeBuilt(); }
    bool isEmpty() const { return size() == 0; }
    // The values, read in place (index, size, iteration).
    const DataRows& toArray() const
    {
        ensureBuilt();
        return items_;
    }
    // NO while a list read from a reply has not been used yet; YES once it
    // has been built, and for every list made otherwise.
    bool isBuilt() const noexcept { return !pending_.load(std::memory_order_acquire); }

    // A new list of what JSON can carry (null markers and data left out).
    DataItemArrayPtr toJSONArray() const;
    std::string toJSONString() const;
    std::string toJSONData() const { return toJSONString(); }
    std::string description() const { return toJSONString(); }
    std::string debugDescription() const;
    std::string toData() const;
    DataItemArrayPtr copy() const;
    bool equals(const DataItemArray& other) const;
    bool equals(const DataItemArrayPtr& other) const { return other && equals(*other); }
    void dump() const;

private:
    // The JSON reader fills records and lists in place.
    friend struct DataItemBuilder;
    // A row handed out linked asks its list to keep it.
    friend class DataItem;
    struct HandedOutRows;

    static constexpr std::uintptr_t kLinkedList = 1;

    // The record at `index` of a list not yet built, handed out linked (the
    // row held already, when there is one); nullptr past the end; nullopt
    // when the list is to be built instead (the element is not a record,
    // the size is not known, many are held at once, or this list was itself
    // handed out linked).
    std::optional<DataItemPtr> handOutRow(std::size_t index) const;
    // The record or list at `at` in a record handed out linked, handed out
    // linked to the same list (the one held already, when there is one);
    // nullopt when the record is to be kept instead.
    static std::optional<DataValue> handOutChild(const DataItem& by, std::uint32_t at);
    // Builds the list a value handed out linked (`link` its link) is linked
    // to, when it still is, so the list keeps it.
    static void keepLinked(const std::atomic<std::uintptr_t>& link);
    // A list handed out linked: has the list it is linked to keep it
    // (before it is built or changed).
    void keepInList() const
    {
        if (link_.load(std::memory_order_acquire) & kLinkedList)
            keepLinked(link_);
    }
    // build() with the list's lock held; the table of what was handed out
    // is handed back to be let go after the lock.
    void buildLocked(std::unique_ptr<HandedOutRows>& handedOut) const;
    // Gives what rows handed out to them and unlinks everything; with
    // `intoList`, the rows take their places in the list just filled.
    void settleHandedOut(HandedOutRows& rows, bool intoList) const;
    // Unlinks what was handed out (it stays views of its places, no longer
    // the list's; what a row handed out stays the row's).
    void unlinkHandedOut() const;
    HandedOutRows* handedOutRows() const noexcept;

    void ensureBuilt() const
    {
        if (pending_.load(std::memory_order_acquire))
            build();
    }
    void build() const;
    std::size_t sizeBeforeBuilt() const;
    // Builds the list and lets its document go: before any change.
    void ensureOwned()
    {
        ensureBuilt();
        if (document_)
            letGoDocument();
    }
    void letGoDocument() noexcept;
    // While a short list waits to be built: the place of a plain element in
    // the document; 0 otherwise.
    std::uint32_t viewPlace(std::size_t index) const;
    // Takes over the place of a list not yet built (this one is built and
    // empty); the other is left empty.
    void adopt(DataItemArray& other);

    // Copies (or moves) the values in, nil left out (addObject's rule).
    void appendValues(std::span<const DataValue> values);
    void appendMoved(std::span<DataValue> values);
    // Room for `extra` more elements, growing geometrically so appending page
    // after page stays linear.
    void makeRoomFor(std::size_t extra);
    // In a pass over the rows at `index`: asks for the records and entries
    // of rows further on, so the pass does not wait on each in turn.
    void prefetchAhead(std::size_t index) const;

    DataRows items_;
    // While the list is not built: the table of what it has handed out
    // (made at the first row); or, with the low bit set, the list that
    // handed this one out and has not kept it.
    mutable std::atomic<std::uintptr_t> link_ { 0 };
    // Where the list reads from (one reference held): until it is changed,
    // since a reader on another thread may still be reading it in place
    // when it is built.
    const DataDocument* document_ = nullptr;
    std::uint32_t at_ = 0;
    mutable std::atomic<bool> pending_ { false };
};
