#pragma once

#include "ApiRequest.h"

// Operations of the server module "classgroup": notices, the class circle, home-school
// tasks, class news and activities, publishing rights, contacts and unread counts.
class ApiClassGroup {
public:
    ApiClassGroup() = delete;

    static DataCenterPtr getNoticeListWithClassId(
        const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getNoticeListForParentsWithClassId(
        const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataSilentLoaderPtr publishNoticeWithClassId(
        const ApiText& classId, const ApiText& content, ApiCallback callback);
    static DataSilentLoaderPtr updateNoticeWithNoticeId(
        const ApiText& noticeId, const ApiText& content, ApiCallback callback);
    static DataSilentLoaderPtr deleteNoticeWithNoticeId(const ApiText& noticeId, ApiCallback callback);
    static DataSilentLoaderPtr republishNoticeWithNoticeId(const ApiText& noticeId, ApiCallback callback);
    static DataSilentLoaderPtr getNoticeInfoWithNoticeId(const ApiText& noticeId, ApiCallback callback);
    static DataCenterPtr getClassMsgListWithclassId(
        const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getMyClassMsgList(
        const ApiText& uId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataCenterPtr getNewClassMsgList(ApiDelegate delegate);
    static DataSilentLoaderPtr getClassMsgInfoWithId(const ApiText& msgId, ApiCallback callback);
    static DataCenterPtr getClassMsgInfoWithId(const ApiText& msgId, ApiDelegate delegate);
    static DataSilentLoaderPtr saveClassMsgWithType(
        std::int32_t type, const ApiText& urls, const ApiText& content, ApiCallback callback);
    static DataSilentLoaderPtr saveClassMsgWithType(
        std::int32_t type, const ApiText& urls, const ApiText& content, const ApiText& taskId, ApiCallback callback);
    static DataSilentLoaderPtr deleteClassMsg(const ApiText& msgId, ApiCallback callback);
    static DataCenterPtr getAuthorizeForOrg(const ApiText& classId, ApiDelegate delegate);
    static DataSilentLoaderPtr saveAuthorize(const ApiText& classId, const ApiText& userList, ApiCallback callback);
    static DataCenterPtr getClassFriend(ApiDelegate delegate);
    static DataCenterPtr getTaskListForManager(
        const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getTaskListForParents(
        const ApiText& classId, std::int32_t pagesize, std::int32_t pageno, ApiDelegate delegate);
    static DataCenterPtr getTaskListUndone(const ApiText& taskId, ApiDelegate delegate);
    static DataCenterPtr getTaskListDone(const ApiText& taskId, ApiDelegate delegate);
    static DataSilentLoaderPtr getTaskInfo(const ApiText& taskId, std::int32_t type, ApiCallback callback);
    static DataSilentLoaderPtr getTaskSender(const ApiText& classId, ApiCallback callback);
    static DataSilentLoaderPtr saveTask(const ApiText& classId, const ApiText& name, const ApiText& content,
        const ApiText& taskUserId, const ApiText& dueDateStr, const ApiText& coursewareId, ApiCallback callback);
    static DataSilentLoaderPtr repushTask(const ApiText& taskId, ApiCallback callback);
    static DataSilentLoaderPtr deleteTask(const ApiText& taskId, ApiCallback callback);
    static DataSilentLoaderPtr updateTaskStatus(const ApiText& taskId, ApiCallback callback);
    static DataSilentLoaderPtr saveTaskMsg(std::int32_t type, const ApiText& urls, const ApiText& content,
        const ApiText& taskId, std::int32_t flag, ApiCallback callback);
    static DataCenterPtr getActivityListForManagerWithType(
        std::int32_t type, const ApiText& classId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataCenterPtr getActivityListForParentsWithType(
        std::int32_t type, const ApiText& classId, std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataCenterPtr getClassActivityInfoWithId(const ApiText& activityId, const ApiText& relativeFlag,
        std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataSilentLoaderPtr saveClassGroupActivityWithClassId(const ApiText& classId, std::int32_t type,
        const ApiText& headCount, const ApiText& messageContent, const ApiText& imgUrls, const ApiText& title,
        const ApiText& startDateStr, const ApiText& endDateStr, const ApiText& enrollEndDateStr, const ApiText& address,
        std::int32_t rank, const ApiText& img, ApiCallback callback);
    static DataSilentLoaderPtr updateClassGroupActivityWithId(const ApiText& activityId, std::int32_t type,
        const ApiText& headCount, const ApiText& messageContent, const ApiText& imgUrls, const ApiText& title,
        const ApiText& startDateStr, const ApiText& endDateStr, const ApiText& enrollEndDateStr, const ApiText& address,
        std::int32_t rank, const ApiText& img, ApiCallback callback);
    static DataSilentLoaderPtr deleteClassActivityWithId(
        const ApiText& activityId, std::int32_t type, ApiCallback callback);
    static DataSilentLoaderPtr updateRankWithId(const ApiText& activityId, ApiCallback callback);
    static DataSilentLoaderPtr getActivityListForLeader(ApiCallback callback);
    static DataSilentLoaderPtr getHomePageUnreadCount(ApiCallback callback);

private:
    static DataSilentLoaderPtr sendActivity(const char* path, const ApiParam& target, std::int32_t type,
        const ApiText& headCount, const ApiText& messageContent, const ApiText& imgUrls, const ApiText& title,
        const ApiText& startDateStr, const ApiText& endDateStr, const ApiText& enrollEndDateStr, const ApiText& address,
        std::int32_t rank, const ApiText& img, ApiCallback callback);
};
