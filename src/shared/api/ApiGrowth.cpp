/*
 * Builds the requests for sending, listing and deleting growth records. Sending and listing each
 * come in two forms: the shorter takes the student from the session, the longer lets the caller
 * name one. Both forms of a pair use the same path.
 */
#include "ApiGrowth.h"

#include "ApiPaths.h"

using namespace api;

DataSilentLoaderPtr ApiGrowth::sendGrowthRecord(
    std::int32_t type, const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback)
{
    // The session's student is nested under "studentIds", because this path expects the plural
    // name; a bare session entry, as in getGrowthList, would not use that key.
    return ApiRequest::post(ApiPath::growth::sendGrowthRecord,
        { pair, { "studentIds", session(SessionKey::studentId) }, { "type", type },
            { "messageContent", messageContent }, { "imgUrls", imgUrls } },
        std::move(callback));
}

// The second argument here is studentIds, where the shorter form has messageContent. Both are
// ApiText, so dropping or adding an argument shifts the meaning of those after it.
DataSilentLoaderPtr ApiGrowth::sendGrowthRecord(std::int32_t type, const ApiText& studentIds,
    const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::growth::sendGrowthRecord,
        { pair, { "studentIds", studentIds }, { "type", type }, { "messageContent", messageContent },
            { "imgUrls", imgUrls } },
        std::move(callback));
}

DataCenterPtr ApiGrowth::getGrowthList(
    std::int32_t pageno, std::int32_t pagesize, const ApiText& type, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::growth::getGrowthList,
        { pair, session(SessionKey::studentId), { "pageno", pageno }, { "pagesize", pagesize }, { "type", type } },
        std::move(delegate));
}

// The third argument is the student and the fourth the type, while in the shorter form the third
// is already the type.
DataCenterPtr ApiGrowth::getGrowthList(
    std::int32_t pageno, std::int32_t pagesize, const ApiText& studentId, const ApiText& type, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::growth::getGrowthList,
        { pair, { "pageno", pageno }, { "pagesize", pagesize }, { "type", type }, { "studentId", studentId } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiGrowth::getRelStudentIList(ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::growth::getRelStudentIList, { pair, session(SessionKey::schoolId) }, std::move(callback));
}

DataSilentLoaderPtr ApiGrowth::deleteGrowthRecord(
    const ApiText& studentId, const ApiText& relatedId, ApiCallback callback)
{
    // Sends the student as well as the record, whose id travels as "id".
    return ApiRequest::post(ApiPath::growth::deleteGrowthRecord,
        { pair, { "studentId", studentId }, { "id", relatedId } }, std::move(callback));
}
