#pragma once

#include "ApiSession.h"

#include "kit/data/model/DataValue.h"
#include "platform/services/PhoneNumber.h"

#include <cstdint>
#include <optional>
#include <string>

// A text argument of an API operation; std::nullopt (nil) leaves its key out.
using ApiText = std::optional<std::string>;
// Picture or file data of an upload; std::nullopt leaves its part out.
using ApiData = std::optional<DataBytes>;

// One entry of a request, in the order the operation adds it: a text, an
// integer or a double under a key, a value of the signed-in session, the
// session pair, a data part, or every key of a caller's record. Operations
// write their entries as brace lists that read like the server's key lists:
//     {api::pair, api::session(SessionKey::schoolId), {"classId", classId}, {"pageno", pageno}}
class ApiParam {
public:
    enum class Type { Text, Integer, Unsigned, Double, Session, Pair, ReversedPair, Data, Record };

    // The session's "userId" and "userToken" in that order, or reversed.
    enum class SessionPair { pair, reversedPair };
    // A value of the signed-in session (see ApiSession).
    struct SessionValue {
        SessionKey key;
    };
    // A data part (uploads only).
    struct DataPart {
        std::string key;
        ApiData data;
    };
    // One text part per key of the record, with its text (uploads only).
    struct RecordTexts {
        DataItemPtr record;
    };

    ApiParam(std::string key, ApiText value)
        : type_(Type::Text)
        , key_(std::move(key))
        , text_(std::move(value))
    {
    }
    ApiParam(std::string key, std::int32_t value)
        : type_(Type::Integer)
        , key_(std::move(key))
        , integer_(value)
    {
    }
    ApiParam(std::string key, std::uint32_t value)
        : type_(Type::Unsigned)
        , key_(std::move(key))
        , integer_(value)
    {
    }
    // std::nullopt leaves the key out.
    ApiParam(std::string key, std::optional<std::int32_t> value)
        : type_(Type::Integer)
        , key_(std::move(key))
        , hasInteger_(value.has_value())
        , integer_(value.value_or(0))
    {
    }
    ApiParam(std::string key, double value)
        : type_(Type::Double)
        , key_(std::move(key))
        , real_(value)
    {
    }
    // The session value under a key of the operation's own.
    ApiParam(std::string key, SessionValue value)
        : type_(Type::Session)
        , key_(std::move(key))
        , sessionKey_(value.key)
    {
    }
    // The session value under its own name.
    ApiParam(SessionValue value)
        : type_(Type::Session)
        , key_(sessionKeyName(value.key))
        , sessionKey_(value.key)
    {
    }
    ApiParam(SessionPair pair)
        : type_(pair == SessionPair::pair ? Type::Pair : Type::ReversedPair)
    {
    }
    ApiParam(DataPart part)
        : type_(Type::Data)
        , key_(std::move(part.key))
        , data_(std::move(part.data))
    {
    }
    ApiParam(RecordTexts texts)
        : type_(Type::Record)
        , record_(std::move(texts.record))
    {
    }

    Type type() const { return type_; }
    const std::string& key() const { return key_; }
    // The text (Text).
    const ApiText& text() const { return text_; }
    // The session value sent (Session).
    SessionKey sessionKey() const { return sessionKey_; }
    bool hasInteger() const { return hasInteger_; }
    std::int64_t integer() const { return integer_; }
    double real() const { return real_; }
    const ApiData& data() const { return data_; }
    const DataItemPtr& record() const { return record_; }

private:
    Type type_;
    std::string key_;
    ApiText text_;
    SessionKey sessionKey_ = SessionKey::userId;
    bool hasInteger_ = true;
    std::int64_t integer_ = 0;
    double real_ = 0;
    ApiData data_;
    DataItemPtr record_;
};

// The words the operations' entry lists are written in.
namespace api {

inline constexpr ApiParam::SessionPair pair = ApiParam::SessionPair::pair;
inline constexpr ApiParam::SessionPair reversedPair = ApiParam::SessionPair::reversedPair;

inline ApiParam::SessionValue session(SessionKey key)
{
    return { key };
}
inline ApiParam::DataPart data(std::string key, ApiData data)
{
    return { std::move(key), std::move(data) };
}
inline ApiParam::RecordTexts textsOf(DataItemPtr record)
{
    return { std::move(record) };
}
// The text, or nil when it is nil or empty: the key goes only with a value.
inline ApiText nonEmpty(const ApiText& text)
{
    return text && !text->empty() ? text : std::nullopt;
}
// A phone number as it is sent: in its one form (services::PhoneNumber),
// whichever way it was typed; nil stays nil.
inline ApiText phoneNumber(const ApiText& written)
{
    return written ? ApiText(services::PhoneNumber::normalized(*written)) : std::nullopt;
}
// The number, or nil when it is 0.
inline std::optional<std::int32_t> nonZero(std::int32_t number)
{
    return number != 0 ? std::optional<std::int32_t>(number) : std::nullopt;
}
// "1" for YES, "0" for NO.
inline std::string flagText(bool flag)
{
    return flag ? "1" : "0";
}

} // namespace api
