#pragma once

#include "DataText.h"

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <variant>
#include <vector>

class DataItem;
class DataItemArray;
class DataResult;

// Records, lists and replies are reference types: they are shared, never
// copied by accident (use their copy() for a deep copy).
using DataItemPtr = std::shared_ptr<DataItem>;
using DataItemArrayPtr = std::shared_ptr<DataItemArray>;
using DataResultPtr = std::shared_ptr<DataResult>;

// The null marker (JSON null).
struct DataNull {
    friend bool operator==(DataNull, DataNull) { return true; }
};
// Binary data.
using DataBytes = std::vector<std::uint8_t>;

// An object of the app's own kept in a record beside its data (a form, a
// colour, a picture, a date). It is shared, never copied, compared by
// identity, and left out of JSON, archives and query texts. `as<T>()`
// answers it only when it was stored as a T.
class DataObject {
public:
    DataObject() = default;
    template <class T> explicit DataObject(std::shared_ptr<T> object)
    {
        if (object)
            held_ = std::make_shared<const Held>(Held { &typeid(T), std::move(object) });
    }
    template <class T> std::shared_ptr<T> as() const
    {
        if (!held_ || *held_->type != typeid(T))
            return nullptr;
        return std::static_pointer_cast<T>(std::const_pointer_cast<void>(held_->object));
    }
    explicit operator bool() const { return held_ != nullptr; }
    friend bool operator==(const DataObject& a, const DataObject& b)
    {
        return (a.held_ ? a.held_->object : nullptr) == (b.held_ ? b.held_->object : nullptr);
    }

private:
    // Boxed, so a value of a record stays small.
    struct Held {
        const std::type_info* type;
        std::shared_ptr<const void> object;
    };
    std::shared_ptr<const Held> held_;
};

// One value of a record or list: nothing (nil), a text, a 64-bit integer, a
// double, a boolean, the null marker, binary data, a nested record, list
// or reply, or an object of the app's own (DataObject). Texts are UTF-8
// (DataText: a copy shares the characters). Integers of every width are held
// as 64 bits: signed, and unsigned only above the signed range, so such an
// integer (an id of 20 digits) keeps every digit. Binary data is held boxed and shared: it is never changed in
// place. A value takes 24 bytes.
class DataValue {
public:
    enum class Kind { Nil, String, Integer, Double, Boolean, Null, Bytes, Item, Array, Result, Object, Unsigned };
    using Variant = std::variant<std::monostate, DataText, std::int64_t, double, bool, DataNull,
        std::shared_ptr<const DataBytes>, DataItemPtr, DataItemArrayPtr, DataResultPtr, DataObject, std::uint64_t>;

    DataValue() = default;
    DataValue(std::nullptr_t) { }
    DataValue(const std::string& text)
        : value_(DataText(text))
    {
    }
    DataValue(std::string_view text)
        : value_(DataText(text))
    {
    }
    DataValue(DataText text)
        : value_(std::move(text))
    {
    }
    DataValue(const char* text);
    template <std::integral T>
    requires(!std::same_as<T, bool> && !std::same_as<T, char>) DataValue(T number)
        : value_(fromIntegral(number))
    {
    }
    DataValue(double number)
        : value_(number)
    {
    }
    DataValue(bool flag)
        : value_(flag)
    {
    }
    DataValue(DataNull)
        : value_(DataNull {})
    {
    }
    DataValue(DataBytes bytes);
    // A null pointer makes nil.
    DataValue(DataItemPtr item);
    DataValue(DataItemArrayPtr array);
    DataValue(DataResultPtr result);
    // An empty object makes nil.
    DataValue(DataObject object);

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    const Variant& variant() const { return value_; }
    bool isNil() const { return kind() == Kind::Nil; }
    bool isString() const { return kind() == Kind::String; }
    // Integers, doubles and booleans are numbers.
    bool isNumber() const;

    // Typed access; nullopt, nullptr (or an empty pointer) for another kind.
    // A text is read in place: the view lasts while the value holds it.
    std::optional<std::string_view> string() const
    {
        auto* text = std::get_if<DataText>(&value_);
        return text ? std::optional<std::string_view>(text->view()) : std::nullopt;
    }
    const DataText* text() const { return std::get_if<DataText>(&value_); }
    const DataBytes* bytes() const
    {
        auto* held = std::get_if<std::shared_ptr<const DataBytes>>(&value_);
        return held ? held->get() : nullptr;
    }
    DataItemPtr item() const&;
    DataItemArrayPtr array() const&;
    // The same, moved out of a value about to go.
    DataItemPtr item() &&;
    DataItemArrayPtr array() &&;
    DataResultPtr result() const;
    // The object when it was stored as a T, else nullptr.
    template <class T> std::shared_ptr<T> object() const
    {
        auto* held = std::get_if<DataObject>(&value_);
        return held ? held->template as<T>() : nullptr;
    }

    // The record rules for reading a value as another kind:
    // text: a text as is; a number "0" or "1" when it equals 0 or 1, else its
    // decimal text; a nested record, list or reply its JSON text; anything else "".
    std::string asString() const;
    // Integer value of a number, or of a text's leading digits (saturating);
    // anything else 0.
    std::int32_t asInt() const;
    std::int64_t asLong() const;
    double asDouble() const;
    // A number: non-zero. A text: "y", "on", "yes", "true" (any case) or a
    // non-zero integer value. Anything else NO.
    bool asBool() const;

    // Puts a value of alternative T in place (readers build values in place).
    template <class T, class... Args> T& emplace(Args&&... args)
    {
        return value_.template emplace<T>(std::forward<Args>(args)...);
    }

    // Deep comparison: texts by characters, numbers by value (of any kind),
    // records, lists and replies by their equals(); other kinds must match.
    bool equals(const DataValue& other) const;
    // A deep copy: records, lists and replies are copied, the rest is a value.
    DataValue copy() const;

private:
    template <std::integral T> static Variant fromIntegral(T number)
    {
        if constexpr (std::is_unsigned_v<T> && sizeof(T) >= sizeof(std::int64_t)) {
            if (number > static_cast<T>(INT64_MAX))
                return static_cast<std::uint64_t>(number);
        }
        return static_cast<std::int64_t>(number);
    }

    Variant value_;
};

// A list's values go to a larger block as bytes when it grows, not one by
// one through the variant's move and destroy: a value never points into
// itself (a short text keeps its characters in place but holds no pointer to
// them; the rest are numbers and counted pointers). The standard library's
// vector reads this trait, which it leaves open for such types: its growth
// is then one copy of the block, with no call a value.
static_assert(std::is_nothrow_move_constructible_v<DataValue>);
#if defined(__GLIBCXX__)
template <> struct std::__is_bitwise_relocatable<DataValue, void> : std::true_type {
};
#endif

namespace DataValueText {
// The decimal text of a double as a record writes it ("2.5", "3", "1e+20").
std::string fromDouble(double number);
// The leading integer of a text: white space, optional sign, digits,
// saturating at the limits of 64 bits; 0 without digits.
std::int64_t leadingInteger(std::string_view text);
// The leading number of a text (integer, fraction, exponent); 0 when none.
double leadingDouble(std::string_view text);
// A text read as a flag (see DataValue::asBool).
bool truth(std::string_view text);
// A text read as a 32-bit integer (see DataValue::asInt).
std::int32_t leadingInt(std::string_view text);
} // namespace DataValueText
