#include "ApiClassGroup.h"

#include "ApiPaths.h"

using namespace api;

DataCenterPtr ApiClassGroup::getNoticeListWithClassId(
    const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getNoticeList,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getNoticeListForParentsWithClassId(
    const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getNoticeListForParents,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiClassGroup::publishNoticeWithClassId(
    const ApiText& classId, const ApiText& content, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::publishNotice,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "content", content } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::updateNoticeWithNoticeId(
    const ApiText& noticeId, const ApiText& content, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::classgroup::updateNotice, { pair, { "id", noticeId }, { "content", content } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::deleteNoticeWithNoticeId(const ApiText& noticeId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::deleteNotice, { pair, { "id", noticeId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::republishNoticeWithNoticeId(const ApiText& noticeId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::republishNotice, { pair, { "id", noticeId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::getNoticeInfoWithNoticeId(const ApiText& noticeId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::getNoticeInfo, { pair, { "id", noticeId } }, std::move(callback));
}

DataCenterPtr ApiClassGroup::getClassMsgListWithclassId(
    const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getClassMsgList,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getMyClassMsgList(
    const ApiText& uId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getMyClassMsgList,
        { pair, session(SessionKey::schoolId), session(SessionKey::classId), { "uId", uId }, { "pagesize", pagesize },
            { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getNewClassMsgList(ApiDelegate delegate)
{
    return ApiRequest::list(
        ApiPath::classgroup::getNewClassMsgList, { pair, session(SessionKey::schoolId) }, std::move(delegate));
}

DataSilentLoaderPtr ApiClassGroup::getClassMsgInfoWithId(const ApiText& msgId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::getClassMsgInfo, { pair, { "id", msgId } }, std::move(callback));
}

DataCenterPtr ApiClassGroup::getClassMsgInfoWithId(const ApiText& msgId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getClassMsgInfo, { pair, { "id", msgId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiClassGroup::saveClassMsgWithType(
    std::int32_t type, const ApiText& urls, const ApiText& content, ApiCallback callback)
{
    return saveClassMsgWithType(type, urls, content, std::nullopt, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::saveClassMsgWithType(
    std::int32_t type, const ApiText& urls, const ApiText& content, const ApiText& taskId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::saveClassMsg,
        { pair, session(SessionKey::classId), session(SessionKey::schoolId), { type == 1 ? "urls" : "videoUrl", urls },
            { "content", content }, { "type", type }, { "taskId", taskId } },
        std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::deleteClassMsg(const ApiText& msgId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::deleteClassMsg, { { "id", msgId }, pair }, std::move(callback));
}

DataCenterPtr ApiClassGroup::getAuthorizeForOrg(const ApiText& classId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getAuthorizeForOrg,
        { pair, session(SessionKey::schoolId), { "classId", classId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiClassGroup::saveAuthorize(const ApiText& classId, const ApiText& userList, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::saveAuthorize,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "userList", userList } }, std::move(callback));
}

DataCenterPtr ApiClassGroup::getClassFriend(ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getClassFriend,
        { pair, session(SessionKey::schoolId), session(SessionKey::classId) }, std::move(delegate));
}

DataCenterPtr ApiClassGroup::getTaskListForManager(
    const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getTaskListForManager,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getTaskListForParents(
    const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getTaskListForParents,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getTaskListUndone(const ApiText& taskId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getTaskListUndone,
        { pair, session(SessionKey::schoolId), { "id", taskId } }, std::move(delegate));
}

DataCenterPtr ApiClassGroup::getTaskListDone(const ApiText& taskId, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getTaskListDone,
        { pair, session(SessionKey::schoolId), { "id", taskId } }, std::move(delegate));
}

DataSilentLoaderPtr ApiClassGroup::getTaskInfo(const ApiText& taskId, std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post(
        ApiPath::classgroup::getTaskInfo, { pair, { "id", taskId }, { "type", type } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::getTaskSender(const ApiText& classId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::getTaskSender,
        { pair, session(SessionKey::schoolId), { "classId", classId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::saveTask(const ApiText& classId, const ApiText& name, const ApiText& content,
    const ApiText& taskUserId, const ApiText& dueDateStr, const ApiText& coursewareId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::saveTask,
        { pair, session(SessionKey::schoolId), { "classId", classId }, { "name", name }, { "content", content },
            { "taskUserId", taskUserId }, { "dueDateStr", dueDateStr }, { "coursewareId", coursewareId } },
        std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::repushTask(const ApiText& taskId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::repushTask, { pair, { "id", taskId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::deleteTask(const ApiText& taskId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::deleteTask, { pair, { "id", taskId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::updateTaskStatus(const ApiText& taskId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::updateTaskStatus, { pair, { "id", taskId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::saveTaskMsg(std::int32_t type, const ApiText& urls, const ApiText& content,
    const ApiText& taskId, std::int32_t flag, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::saveTaskMsg,
        { pair, session(SessionKey::classId), session(SessionKey::schoolId), { type == 1 ? "urls" : "videoUrl", urls },
            { "content", content }, { "type", type }, { "taskId", taskId }, { "flag", flag } },
        std::move(callback));
}

DataCenterPtr ApiClassGroup::getActivityListForManagerWithType(
    std::int32_t type, const ApiText& classId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getActivityListForManager,
        { pair, session(SessionKey::schoolId), { "type", type }, { "classId", classId }, { "pagesize", pagesize },
            { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getActivityListForParentsWithType(
    std::int32_t type, const ApiText& classId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getActivityListForParents,
        { pair, session(SessionKey::studentId), session(SessionKey::schoolId), { "type", type }, { "classId", classId },
            { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataCenterPtr ApiClassGroup::getClassActivityInfoWithId(const ApiText& activityId, const ApiText& relativeFlag,
    std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::classgroup::getClassActivityInfo,
        { pair, session(SessionKey::schoolId), { "id", activityId }, { "relativeFlag", relativeFlag },
            { "pagesize", pagesize }, { "pageno", pageno } },
        std::move(delegate));
}

DataSilentLoaderPtr ApiClassGroup::saveClassGroupActivityWithClassId(const ApiText& classId, std::int32_t type,
    const ApiText& headCount, const ApiText& messageContent, const ApiText& imgUrls, const ApiText& title,
    const ApiText& startDateStr, const ApiText& endDateStr, const ApiText& enrollEndDateStr, const ApiText& address,
    std::int32_t rank, const ApiText& img, ApiCallback callback)
{
    return sendActivity(ApiPath::classgroup::saveClassGroupActivity, { "classId", classId }, type, headCount,
        messageContent, imgUrls, title, startDateStr, endDateStr, enrollEndDateStr, address, rank, img,
        std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::updateClassGroupActivityWithId(const ApiText& activityId, std::int32_t type,
    const ApiText& headCount, const ApiText& messageContent, const ApiText& imgUrls, const ApiText& title,
    const ApiText& startDateStr, const ApiText& endDateStr, const ApiText& enrollEndDateStr, const ApiText& address,
    std::int32_t rank, const ApiText& img, ApiCallback callback)
{
    return sendActivity(ApiPath::classgroup::updateClassGroupActivity, { "id", activityId }, type, headCount,
        messageContent, imgUrls, title, startDateStr, endDateStr, enrollEndDateStr, address, rank, img,
        std::move(callback));
}

// A new item goes with its class, an update with the item's id; the rest is the same form.
DataSilentLoaderPtr ApiClassGroup::sendActivity(const char* path, const ApiParam& target, std::int32_t type,
    const ApiText& headCount, const ApiText& messageContent, const ApiText& imgUrls, const ApiText& title,
    const ApiText& startDateStr, const ApiText& endDateStr, const ApiText& enrollEndDateStr, const ApiText& address,
    std::int32_t rank, const ApiText& img, ApiCallback callback)
{
    return ApiRequest::post(path,
        { pair, session(SessionKey::schoolId), target, { "type", type }, { "headCount", headCount },
            { "messageContent", messageContent }, { "imgUrls", imgUrls }, { "title", title },
            { "startDateStr", startDateStr }, { "endDateStr", endDateStr }, { "enrollEndDateStr", enrollEndDateStr },
            { "address", address }, { "rank", rank }, { "img", img } },
        std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::deleteClassActivityWithId(
    const ApiText& activityId, std::int32_t type, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::deleteClassActivity, { pair, { "id", activityId }, { "type", type } },
        std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::updateRankWithId(const ApiText& activityId, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::updateRank, { pair, { "id", activityId } }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::getActivityListForLeader(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::getActivityListForLeader,
        { pair, session(SessionKey::schoolId), session(SessionKey::classId) }, std::move(callback));
}

DataSilentLoaderPtr ApiClassGroup::getHomePageUnreadCount(ApiCallback callback)
{
    return ApiRequest::post(ApiPath::classgroup::getHomePageUnreadCount,
        { pair, session(SessionKey::schoolId), session(SessionKey::classId), session(SessionKey::studentId) },
        std::move(callback));
}
