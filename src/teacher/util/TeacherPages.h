#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>
#include <string>
#include <string_view>

// The edition's requests to the navigator: pages that a view, a cell or a
// page of a lower area opens without naming them. TeacherPageOpeners, above
// every area, registers what answers each; a request nobody answers is
// logged and opens nothing. Each helper says whether a page answered.
namespace TeacherPages {

// The account flows of the login pages.
inline constexpr std::string_view kOpenMyRegister = "teacher.openMyRegister";
// "phone": the number typed so far.
inline constexpr std::string_view kOpenMyPassword = "teacher.openMyPassword";
inline constexpr std::string_view kOpenRegister = "teacher.openRegister";
// "phone": the number typed so far.
inline constexpr std::string_view kOpenRetrievePassword = "teacher.openRetrievePassword";

// The leave list of the morning-check registration.
inline constexpr std::string_view kOpenLeave = "teacher.openLeave";
// "record": the child's check; "readonly": whether the list is only shown.
inline constexpr std::string_view kOpenMedicineList = "teacher.openMedicineList";

inline constexpr std::string_view kOpenAboutUs = "teacher.openAboutUs";
// The signed-in user's profile; the login gate comes first.
inline constexpr std::string_view kOpenUserProfile = "teacher.openUserProfile";

// "groupId", "title": the class group whose chat opens.
inline constexpr std::string_view kOpenClassGroupChat = "teacher.openClassGroupChat";
// "id": the activity or the news post.
inline constexpr std::string_view kOpenStudentActivityDetail = "teacher.openStudentActivityDetail";
inline constexpr std::string_view kOpenStudentNewsDetail = "teacher.openStudentNewsDetail";
// "record": the post whose author's messages are listed, or the post shown.
inline constexpr std::string_view kOpenClassMsg = "teacher.openClassMsg";
inline constexpr std::string_view kOpenCircleMessageDetail = "teacher.openCircleMessageDetail";

// "courseId", "courseTitle", "childId", "childName": the course member's forms.
inline constexpr std::string_view kModifyStudent = "teacher.modifyStudent";
inline constexpr std::string_view kAddParent = "teacher.addParent";

// "type", "record": the post whose page opens with the comment box open.
inline constexpr std::string_view kCommentOnDynamic = "teacher.commentOnDynamic";
// "userId": whose square home page.
inline constexpr std::string_view kOpenPersonalHome = "teacher.openPersonalHome";
// "record": the square post whose page opens with the comment box open.
inline constexpr std::string_view kCommentOnSquarePost = "teacher.commentOnSquarePost";

bool openMyRegister();
bool openMyPassword(const std::string& phone);
bool openRegister();
bool openRetrievePassword(const std::string& phone);
bool openLeave();
bool openMedicineList(const DataItemPtr& record, bool readonly);
bool openAboutUs();
bool openUserProfile();
bool openClassGroupChat(const std::string& groupId, const std::string& title);
bool openStudentActivityDetail(const std::string& id);
bool openStudentNewsDetail(const std::string& id);
bool openClassMsg(const DataItemPtr& record);
bool openCircleMessageDetail(const DataItemPtr& record);
bool modifyStudent(const std::string& courseId, const std::string& courseTitle, const std::string& childId,
    const std::string& childName);
bool addParent(const std::string& courseId, const std::string& courseTitle, const std::string& childId,
    const std::string& childName);
bool commentOnDynamic(std::int32_t type, const DataItemPtr& record);
bool openPersonalHome(const std::string& userId);
bool commentOnSquarePost(const DataItemPtr& record);

// A page of the home grid's module table, asked for by its class name;
// false, without a log line, when no opener is registered under the name.
bool openModulePage(const std::string& pageClass);

} // namespace TeacherPages
