#include "TeacherPages.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/Navigator.h"

#include <initializer_list>
#include <utility>

namespace TeacherPages {

namespace {

bool openWithTexts(std::string_view name, std::initializer_list<std::pair<const char*, std::string>> texts)
{
    auto request = DataItem::create();
    for (const auto& [key, value] : texts)
        request->setString(value, key);
    return Navigator::sharedNavigator()->open(name, request);
}

bool openWithRecord(std::string_view name, const DataItemPtr& record)
{
    auto request = DataItem::create();
    request->setDataItem(record, "record");
    return Navigator::sharedNavigator()->open(name, request);
}

} // namespace

bool openMyRegister()
{
    return Navigator::sharedNavigator()->open(kOpenMyRegister, nullptr);
}

bool openMyPassword(const std::string& phone)
{
    return openWithTexts(kOpenMyPassword, { { "phone", phone } });
}

bool openRegister()
{
    return Navigator::sharedNavigator()->open(kOpenRegister, nullptr);
}

bool openRetrievePassword(const std::string& phone)
{
    return openWithTexts(kOpenRetrievePassword, { { "phone", phone } });
}

bool openLeave()
{
    return Navigator::sharedNavigator()->open(kOpenLeave, nullptr);
}

bool openMedicineList(const DataItemPtr& record, bool readonly)
{
    auto request = DataItem::create();
    request->setDataItem(record, "record");
    request->setBool(readonly, "readonly");
    return Navigator::sharedNavigator()->open(kOpenMedicineList, request);
}

bool openAboutUs()
{
    return Navigator::sharedNavigator()->open(kOpenAboutUs, nullptr);
}

bool openUserProfile()
{
    return Navigator::sharedNavigator()->open(kOpenUserProfile, nullptr);
}

bool openClassGroupChat(const std::string& groupId, const std::string& title)
{
    return openWithTexts(kOpenClassGroupChat, { { "groupId", groupId }, { "title", title } });
}

bool openStudentActivityDetail(const std::string& id)
{
    return openWithTexts(kOpenStudentActivityDetail, { { "id", id } });
}

bool openStudentNewsDetail(const std::string& id)
{
    return openWithTexts(kOpenStudentNewsDetail, { { "id", id } });
}

bool openClassMsg(const DataItemPtr& record)
{
    return openWithRecord(kOpenClassMsg, record);
}

bool openCircleMessageDetail(const DataItemPtr& record)
{
    return openWithRecord(kOpenCircleMessageDetail, record);
}

bool modifyStudent(const std::string& courseId, const std::string& courseTitle, const std::string& childId,
    const std::string& childName)
{
    return openWithTexts(kModifyStudent,
        { { "courseId", courseId }, { "courseTitle", courseTitle }, { "childId", childId },
            { "childName", childName } });
}

bool addParent(const std::string& courseId, const std::string& courseTitle, const std::string& childId,
    const std::string& childName)
{
    return openWithTexts(kAddParent,
        { { "courseId", courseId }, { "courseTitle", courseTitle }, { "childId", childId },
            { "childName", childName } });
}

bool commentOnDynamic(std::int32_t type, const DataItemPtr& record)
{
    auto request = DataItem::create();
    request->setInt(type, "type");
    request->setDataItem(record, "record");
    return Navigator::sharedNavigator()->open(kCommentOnDynamic, request);
}

bool openPersonalHome(const std::string& userId)
{
    return openWithTexts(kOpenPersonalHome, { { "userId", userId } });
}

bool commentOnSquarePost(const DataItemPtr& record)
{
    return openWithRecord(kCommentOnSquarePost, record);
}

bool openModulePage(const std::string& pageClass)
{
    auto navigator = Navigator::sharedNavigator();
    if (!navigator->hasOpener(pageClass))
        return false;
    return navigator->open(pageClass, nullptr);
}

} // namespace TeacherPages
