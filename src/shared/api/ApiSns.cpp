/*
 * Builds the chat requests: the overview lists answer a delegate, while reading and sending
 * messages answer a callback. getMsgList, getNewMsg and sendMsg share two optional filters,
 * seeUserId and the teacher filter, which drop out of the form when they are nil. The ids firstId
 * and lastId come from the caller on every call, as nothing is remembered here.
 */
#include "ApiSns.h"

#include "ApiPaths.h"

using namespace api;

namespace {

// The teacher filter goes as "type" "1" only while it is on; off, the key is absent.
ApiText teacherOnly(bool onlySeeTeacher)
{
    // ApiRequest::fill removes the key for nullopt, so "off" is never sent as a value.
    return onlySeeTeacher ? ApiText("1") : std::nullopt;
}

} // namespace

DataCenterPtr ApiSns::getMsgHome(std::int32_t groupType, double lat, double lng, ApiDelegate delegate)
{
    // groupType goes through nonZero, and an entry without a value is left out of the form, while
    // lat and lng are stored even when 0.
    return ApiRequest::list(ApiPath::sns::getMsgHome,
        { { "groupType", nonZero(groupType) }, { "lat", lat }, { "lng", lng }, reversedPair }, std::move(delegate));
}

DataSilentLoaderPtr ApiSns::getMsgList(const ApiText& chatId, const ApiText& firstId, bool isGroup, bool onlySeeTeacher,
    const ApiText& seeUserId, ApiCallback callback)
{
    // chatId serves both kinds of chat: with isGroup true, "7" goes out as "groupId", otherwise as
    // "chatUserId". The page size is fixed at 10.
    return ApiRequest::post(ApiPath::sns::getMsgList,
        { pair, { "firstId", firstId }, { "seeUserId", seeUserId }, { "type", teacherOnly(onlySeeTeacher) },
            { "pagesize", 10 }, { isGroup ? "groupId" : "chatUserId", chatId } },
        std::move(callback));
}

DataSilentLoaderPtr ApiSns::getNewMsg(
    const ApiText& groupId, const ApiText& lastId, bool onlySeeTeacher, const ApiText& seeUserId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::sns::getNewMsg,
        { pair, { "groupId", groupId }, { "lastId", lastId }, { "seeUserId", seeUserId },
            { "type", teacherOnly(onlySeeTeacher) } },
        std::move(callback));
}

DataSilentLoaderPtr ApiSns::sendMsg(const ApiText& groupId, const ApiText& lastId, bool onlySeeTeacher,
    const ApiText& seeUserId, const ApiText& content, const ApiText& imgUrls, std::int32_t contentType,
    const ApiText& seconds, ApiCallback callback)
{
    // Carries the same lastId and filter entries as getNewMsg besides the message itself.
    return ApiRequest::post(ApiPath::sns::sendMsg,
        { pair, { "groupId", groupId }, { "lastId", lastId }, { "seeUserId", seeUserId },
            { "type", teacherOnly(onlySeeTeacher) }, { "content", content }, { "imgUrls", imgUrls },
            { "contentType", contentType }, { "seconds", seconds } },
        std::move(callback));
}

DataSilentLoaderPtr ApiSns::getMass(const ApiText& groupId, ApiCallback callback)
{
    // The group goes as "id" here, not as "groupId".
    return ApiRequest::post(ApiPath::sns::getMass, { pair, { "id", groupId } }, std::move(callback));
}

DataSilentLoaderPtr ApiSns::sendMsgToUser(
    const ApiText& ids, const ApiText& content, const ApiText& imgUrls, ApiCallback callback)
{
    // The image list passes through nonEmpty here, whereas sendMsg sends it as given.
    return ApiRequest::post(ApiPath::sns::sendMsgToUser,
        { pair, { "ids", ids }, { "content", content }, { "imgUrls", nonEmpty(imgUrls) } }, std::move(callback));
}

DataCenterPtr ApiSns::getChatGroupsMsg(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::sns::getChatGroupsMsg, { reversedPair }, std::move(delegate));
}
