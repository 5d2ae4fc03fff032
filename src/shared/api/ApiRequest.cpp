/*
 * Turns an operation's entry list into a request and hands it to the current ApiSender. Post and
 * List requests go through makeRequest and fill, which write the entries into one record; uploads
 * go through partsOf, which makes an ordered vector of parts instead, and a GET has neither.
 * Session values are read while the request is being built, so a later change of session does not
 * touch it. Entry lists are read to the end before a builder returns and must not be kept, since
 * an initializer_list does not own its elements.
 */
#include "ApiRequest.h"

#include "ApiSender.h"

#include "kit/data/model/DataItem.h"

namespace {

// The session value, read now.
std::string sessionValue(SessionKey key)
{
    return ApiSession::read(key);
}

// Builds the request for Post and List. A given record is used itself, not copied, so the entries
// stay in the caller's record after the call; a null record is replaced by a new one.
ApiRequest makeRequest(
    ApiRequest::Kind kind, std::string path, DataItemPtr record, std::initializer_list<ApiParam> params)
{
    ApiRequest request;
    request.kind = kind;
    request.path = std::move(path);
    request.form = record ? std::move(record) : DataItem::create();
    ApiRequest::fill(*request.form, params);
    return request;
}

} // namespace

// Applies the entries in order to whatever the record already holds, so an entry can replace or
// remove a field the caller had set.
void ApiRequest::fill(DataItem& record, std::initializer_list<ApiParam> params)
{
    for (const ApiParam& param : params) {
        switch (param.type()) {
        case ApiParam::Type::Text:
            record.setString(param.text(), param.key());
            break;
        case ApiParam::Type::Integer:
            // An integer entry can be without a value; removing the key keeps an older value in
            // the record from being sent instead.
            if (param.hasInteger())
                record.setInt(static_cast<std::int32_t>(param.integer()), param.key());
            else
                record.remove(param.key());
            break;
        case ApiParam::Type::Unsigned:
            record.setLong(param.integer(), param.key());
            break;
        case ApiParam::Type::Double:
            record.setDouble(param.real(), param.key());
            break;
        case ApiParam::Type::Session:
            record.setString(sessionValue(param.sessionKey()), param.key());
            break;
        case ApiParam::Type::Pair:
            record.setString(sessionValue(SessionKey::userId), "userId");
            record.setString(sessionValue(SessionKey::userToken), "userToken");
            break;
        // Leaves the same two fields as Pair; only the order of setting differs.
        case ApiParam::Type::ReversedPair:
            record.setString(sessionValue(SessionKey::userToken), "userToken");
            record.setString(sessionValue(SessionKey::userId), "userId");
            break;
        case ApiParam::Type::Data:
        case ApiParam::Type::Record:
            // Upload entries; a form has no place for them.
            break;
        }
    }
}

// Appends parts without looking for an earlier one with the same key, so a repeated key gives two
// parts. Order is kept: an image, a type and the session pair become "image", "type", "userId",
// "userToken".
std::vector<ApiRequest::Part> ApiRequest::partsOf(std::initializer_list<ApiParam> params)
{
    std::vector<Part> parts;
    auto addText = [&parts](std::string key, std::string text) {
        parts.push_back(Part { std::move(key), std::move(text), {}, false });
    };
    for (const ApiParam& param : params) {
        switch (param.type()) {
        case ApiParam::Type::Text:
            // Only a nil text is skipped; an empty one still makes a part with its key.
            if (param.text())
                addText(param.key(), *param.text());
            break;
        case ApiParam::Type::Integer:
        case ApiParam::Type::Unsigned:
            // Numbers travel as decimal text in an upload, so 3 becomes "3".
            if (param.hasInteger())
                addText(param.key(), std::to_string(param.integer()));
            break;
        case ApiParam::Type::Double:
            addText(param.key(), DataValueText::fromDouble(param.real()));
            break;
        case ApiParam::Type::Session:
            addText(param.key(), sessionValue(param.sessionKey()));
            break;
        case ApiParam::Type::Pair:
            addText("userId", sessionValue(SessionKey::userId));
            addText("userToken", sessionValue(SessionKey::userToken));
            break;
        case ApiParam::Type::ReversedPair:
            addText("userToken", sessionValue(SessionKey::userToken));
            addText("userId", sessionValue(SessionKey::userId));
            break;
        case ApiParam::Type::Data:
            if (param.data())
                parts.push_back(Part { param.key(), {}, *param.data(), true });
            break;
        case ApiParam::Type::Record:
            // A record contributes one text part per field, in the order its dictionary gives
            // them; a null record contributes none.
            if (param.record()) {
                for (const auto& [key, value] : param.record()->toDictionary())
                    addText(key, value.asString());
            }
            break;
        }
    }
    return parts;
}

DataSilentLoaderPtr ApiRequest::post(std::string path, std::initializer_list<ApiParam> params, ApiCallback callback)
{
    return post(std::move(path), nullptr, params, std::move(callback));
}

DataSilentLoaderPtr ApiRequest::post(
    std::string path, DataItemPtr record, std::initializer_list<ApiParam> params, ApiCallback callback)
{
    ApiRequest request = makeRequest(Kind::Post, std::move(path), std::move(record), params);
    request.callback = std::move(callback);
    return ApiSender::current()->load(std::move(request));
}

DataSilentLoaderPtr ApiRequest::get(std::string path, ApiCallback callback)
{
    // The form stays null here; ApiSender::load returns on Kind::Get before it would read it, so
    // the kind has to be set.
    ApiRequest request;
    request.kind = Kind::Get;
    request.path = std::move(path);
    request.callback = std::move(callback);
    return ApiSender::current()->load(std::move(request));
}

DataCenterPtr ApiRequest::list(std::string path, std::initializer_list<ApiParam> params, ApiDelegate delegate)
{
    return list(std::move(path), nullptr, params, std::move(delegate));
}

DataCenterPtr ApiRequest::list(
    std::string path, DataItemPtr record, std::initializer_list<ApiParam> params, ApiDelegate delegate)
{
    ApiRequest request = makeRequest(Kind::List, std::move(path), std::move(record), params);
    request.delegate = std::move(delegate);
    return ApiSender::current()->loadList(std::move(request));
}

MultiPartRequestPtr ApiRequest::upload(
    std::string path, Address address, std::initializer_list<ApiParam> params, ApiUploadCallback callback)
{
    ApiRequest request;
    request.kind = Kind::Multipart;
    request.path = std::move(path);
    request.address = address;
    request.parts = partsOf(params);
    request.uploadCallback = std::move(callback);
    return ApiSender::current()->upload(std::move(request));
}
