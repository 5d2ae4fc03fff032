/*
 * Names server operations as string constants, arranged so that namespace and constant together
 * spell the path: ApiPath::leave::getLeaveInfo is "leave/getLeaveInfo". API classes such as
 * ApiLeave pass a constant as the first argument of ApiRequest::post or ApiRequest::list, and the
 * entries beside it complete the request. Changing a string changes what the server is asked for,
 * while renaming a constant touches C++ code alone. Modules, and the constants inside them, run
 * alphabetically without regard to case, which makes a duplicate easy to spot.
 */
#pragma once

// The paths of the service's operations, relative to the API ("user/login"),
// one namespace per server module. Written once: the API classes send them
// and the stand-in service answers them, so a misspelled path cannot pass.
// Header-only and free of includes, so the stand-in can use it alone.
namespace ApiPath {

namespace activity {
// inline lets every source file that includes the header share one variable, and constexpr makes
// the value ready before any dynamic initialiser runs. Compare paths by content, not by pointer:
// equal literals elsewhere need not have the same address.
inline constexpr const char* deleteActivity = "activity/deleteActivity";
// The string is sent letter for letter, so its spelling is part of the agreement with the server,
// and the constant repeats it.
inline constexpr const char* getActivcityInfo = "activity/getActivcityInfo";
inline constexpr const char* getActivityList = "activity/getActivityList";
// studentinfo has a getClassList as well, with another path; the module name in the call tells
// them apart.
inline constexpr const char* getClassList = "activity/getClassList";
inline constexpr const char* joinActivity = "activity/joinActivity";
inline constexpr const char* saveActivity = "activity/saveActivity";
} // namespace activity

namespace classgroup {
// Class group activities have paths of their own, separate from activity::deleteActivity and its
// neighbours.
inline constexpr const char* deleteClassActivity = "classgroup/deleteClassActivity";
inline constexpr const char* deleteClassMsg = "classgroup/deleteClassMsg";
inline constexpr const char* deleteNotice = "classgroup/deleteNotice";
inline constexpr const char* deleteTask = "classgroup/deleteTask";
// The audience is part of the path here: leader, manager and parents each have a list, so the
// caller must settle the role before choosing a constant.
inline constexpr const char* getActivityListForLeader = "classgroup/getActivityListForLeader";
inline constexpr const char* getActivityListForManager = "classgroup/getActivityListForManager";
inline constexpr const char* getActivityListForParents = "classgroup/getActivityListForParents";
inline constexpr const char* getAuthorizeForOrg = "classgroup/getAuthorizeForOrg";
inline constexpr const char* getClassActivityInfo = "classgroup/getClassActivityInfo";
inline constexpr const char* getClassFriend = "classgroup/getClassFriend";
inline constexpr const char* getClassMsgInfo = "classgroup/getClassMsgInfo";
// This list, getMyClassMsgList and getNewClassMsgList differ by one word. All are const char*, so
// a mix-up compiles and shows up only at run time.
inline constexpr const char* getClassMsgList = "classgroup/getClassMsgList";
inline constexpr const char* getHomePageUnreadCount = "classgroup/getHomePageUnreadCount";
inline constexpr const char* getMyClassMsgList = "classgroup/getMyClassMsgList";
inline constexpr const char* getNewClassMsgList = "classgroup/getNewClassMsgList";
inline constexpr const char* getNoticeInfo = "classgroup/getNoticeInfo";
inline constexpr const char* getNoticeList = "classgroup/getNoticeList";
// Notices have a general list and one for parents, while activities and tasks also have one for
// managers.
inline constexpr const char* getNoticeListForParents = "classgroup/getNoticeListForParents";
inline constexpr const char* getTaskInfo = "classgroup/getTaskInfo";
// Done and undone tasks are fetched from two paths; sorting by name places the manager and parents
// lists between them.
inline constexpr const char* getTaskListDone = "classgroup/getTaskListDone";
inline constexpr const char* getTaskListForManager = "classgroup/getTaskListForManager";
inline constexpr const char* getTaskListForParents = "classgroup/getTaskListForParents";
inline constexpr const char* getTaskListUndone = "classgroup/getTaskListUndone";
inline constexpr const char* getTaskSender = "classgroup/getTaskSender";
inline constexpr const char* publishNotice = "classgroup/publishNotice";
// Notices are republished but tasks are repushed, so the one name cannot be derived from the
// other.
inline constexpr const char* republishNotice = "classgroup/republishNotice";
inline constexpr const char* repushTask = "classgroup/repushTask";
inline constexpr const char* saveAuthorize = "classgroup/saveAuthorize";
// Saving and updating say ClassGroupActivity, whereas deleteClassActivity and getClassActivityInfo
// drop the word Group. Swapping the verb in one of these names does not give a valid path.
inline constexpr const char* saveClassGroupActivity = "classgroup/saveClassGroupActivity";
inline constexpr const char* saveClassMsg = "classgroup/saveClassMsg";
// saveTask is also the beginning of saveTaskMsg, so code that recognises paths has to compare them
// whole.
inline constexpr const char* saveTask = "classgroup/saveTask";
inline constexpr const char* saveTaskMsg = "classgroup/saveTaskMsg";
inline constexpr const char* updateClassGroupActivity = "classgroup/updateClassGroupActivity";
inline constexpr const char* updateNotice = "classgroup/updateNotice";
inline constexpr const char* updateRank = "classgroup/updateRank";
inline constexpr const char* updateTaskStatus = "classgroup/updateTaskStatus";
} // namespace classgroup

namespace comment {
// Courses and squares do not rely on this path alone: course::saveCourseComment and
// square::saveSquareComment exist beside it.
inline constexpr const char* addComment = "comment/addComment";
inline constexpr const char* deleteComment = "comment/deleteComment";
inline constexpr const char* getCommentList = "comment/getCommentList";
} // namespace comment

namespace course {
inline constexpr const char* buyCourse = "course/buyCourse";
// Separate from praise::addPraise and square::clickPraise, which have paths of their own.
inline constexpr const char* clickCoursePraise = "course/clickCoursePraise";
inline constexpr const char* getCourseCondition = "course/getCourseCondition";
// recruit declares getCourseInfo and getCourseList too. Opening both namespaces with
// using-directives would make the bare names ambiguous.
inline constexpr const char* getCourseInfo = "course/getCourseInfo";
inline constexpr const char* getCourseList = "course/getCourseList";
// Provider details sit under course, not under provider: the prefix follows the server's module
// rather than the subject.
inline constexpr const char* getProviderInfo = "course/getProviderInfo";
inline constexpr const char* saveCourseComment = "course/saveCourseComment";
} // namespace course

namespace courseware {
// This module's name begins with that of course. A test for the prefix "course" would match
// "courseware/getCoursewareInfo" as well; a test for "course/", with the slash, would not.
inline constexpr const char* downloadCourseware = "courseware/downloadCourseware";
inline constexpr const char* getCoursewareFamousList = "courseware/getCoursewareFamousList";
inline constexpr const char* getCoursewareHomePage = "courseware/getCoursewareHomePage";
inline constexpr const char* getCoursewareInfo = "courseware/getCoursewareInfo";
inline constexpr const char* getCoursewareList = "courseware/getCoursewareList";
inline constexpr const char* getCoursewareRankList = "courseware/getCoursewareRankList";
inline constexpr const char* getMyCoursewareList = "courseware/getMyCoursewareList";
} // namespace courseware

namespace dict {
inline constexpr const char* convertCommunity = "dict/convertCommunity";
inline constexpr const char* getAssociateDict = "dict/getAssociateDict";
inline constexpr const char* getBusinessList = "dict/getBusinessList";
inline constexpr const char* getCategoryList = "dict/getCategoryList";
inline constexpr const char* getDataWithLevel = "dict/getDataWithLevel";
inline constexpr const char* getDict = "dict/getDict";
// Another provider lookup outside the provider module; look for the constant by name before adding
// a second one.
inline constexpr const char* getProviderName = "dict/getProviderName";
inline constexpr const char* getRegionList = "dict/getRegionList";
inline constexpr const char* getUserIdentity = "dict/getUserIdentity";
inline constexpr const char* saveDataAddress = "dict/saveDataAddress";
} // namespace dict

namespace family {
inline constexpr const char* addFamily = "family/addFamily";
inline constexpr const char* getFamilyList = "family/getFamilyList";
} // namespace family

namespace group {
inline constexpr const char* addFriend = "group/addFriend";
// addUser and deleteUser leave out the word Group that getGroupUserList and updateGroupUser carry,
// although they share this module.
inline constexpr const char* addUser = "group/addUser";
inline constexpr const char* changeRelativeGroupStatus = "group/changeRelativeGroupStatus";
inline constexpr const char* createGroup = "group/createGroup";
inline constexpr const char* deleteUser = "group/deleteUser";
inline constexpr const char* getFriendInfo = "group/getFriendInfo";
inline constexpr const char* getFriendList = "group/getFriendList";
inline constexpr const char* getGroupUserList = "group/getGroupUserList";
inline constexpr const char* getMyGroupList = "group/getMyGroupList";
// Has no Info or List ending, unlike provider::getRelativeInfo and provider::getRelativeList.
inline constexpr const char* getRelative = "group/getRelative";
inline constexpr const char* updateFriendInfo = "group/updateFriendInfo";
inline constexpr const char* updateGroup = "group/updateGroup";
inline constexpr const char* updateGroupUser = "group/updateGroupUser";
} // namespace group

namespace growth {
inline constexpr const char* deleteGrowthRecord = "growth/deleteGrowthRecord";
inline constexpr const char* getGrowthList = "growth/getGrowthList";
inline constexpr const char* getRelStudentIList = "growth/getRelStudentIList";
inline constexpr const char* sendGrowthRecord = "growth/sendGrowthRecord";
} // namespace growth

namespace home {
// Sent by ApiIndex, whose class name differs from the module name, so a search for "ApiHome" will
// not find the caller.
inline constexpr const char* getProviderHomePage = "home/getProviderHomePage";
} // namespace home

namespace insurance {
// ApiInsurance sends this with the reversed session pair.
inline constexpr const char* getPolicyList = "insurance/getPolicyList";
} // namespace insurance

namespace leave {
// Takes "ids" and "status", while getLeaveInfo and modifyLeaveInfo address a request by "id".
inline constexpr const char* approvalLeave = "leave/approvalLeave";
inline constexpr const char* getLeaveInfo = "leave/getLeaveInfo";
// Serves both ApiLeave::getLeaveList overloads. The one with a delegate adds classId, so whatever
// answers this path meets two sets of keys.
inline constexpr const char* getLeaveList = "leave/getLeaveList";
// Also shared: ApiLeave sends either operType, or classId with pageno and pagesize.
inline constexpr const char* getLeaveListForOrg = "leave/getLeaveListForOrg";
// Used by two ApiLeave calls with the same entries; provider::getTeacherList is a different path.
inline constexpr const char* getTeacherList = "leave/getTeacherList";
inline constexpr const char* modifyLeaveInfo = "leave/modifyLeaveInfo";
inline constexpr const char* requestForLeave = "leave/requestForLeave";
} // namespace leave

namespace map {
// The namespace is called map, so do not open ApiPath and std together with using-directives: a
// bare map would then be ambiguous.
inline constexpr const char* reverseGeocode = "map/reverseGeocode";
} // namespace map

namespace morncheck {
// morncheck and mornexamina are two modules with similar names; getMornCheckInfo and
// getMornExaminaInfo are not interchangeable.
inline constexpr const char* getMornCheckInfo = "morncheck/getMornCheckInfo";
inline constexpr const char* updateMornCheckInfo = "morncheck/updateMornCheckInfo";
} // namespace morncheck

namespace mornexamina {
inline constexpr const char* getMedicineList = "mornexamina/getMedicineList";
// Data, Info and List are three endings on one stem, and the compiler cannot tell a wrong choice
// from a right one.
inline constexpr const char* getMornExaminaData = "mornexamina/getMornExaminaData";
inline constexpr const char* getMornExaminaInfo = "mornexamina/getMornExaminaInfo";
inline constexpr const char* getMornExaminaList = "mornexamina/getMornExaminaList";
inline constexpr const char* getTodayMornInfo = "mornexamina/getTodayMornInfo";
inline constexpr const char* qrcodeLeaveSchool = "mornexamina/qrcodeLeaveSchool";
inline constexpr const char* saveMedRecordByHealth = "mornexamina/saveMedRecordByHealth";
inline constexpr const char* signInByQR = "mornexamina/signInByQR";
inline constexpr const char* updateFoodTag = "mornexamina/updateFoodTag";
// Adviser and health updates go to separate paths, so the role is decided by the constant chosen.
inline constexpr const char* updateMornByAdviser = "mornexamina/updateMornByAdviser";
inline constexpr const char* updateMornByHealth = "mornexamina/updateMornByHealth";
inline constexpr const char* updateMornInfoTag = "mornexamina/updateMornInfoTag";
} // namespace mornexamina

namespace order {
// ApiOrder sends the same entries here as for payForOrder, an "id" and the session pair. Confusing
// the two constants would turn reading an order into paying for it.
inline constexpr const char* getOrderInfo = "order/getOrderInfo";
inline constexpr const char* getOrderList = "order/getOrderList";
inline constexpr const char* payForOrder = "order/payForOrder";
inline constexpr const char* saveOrder = "order/saveOrder";
inline constexpr const char* updateOrderStatus = "order/updateOrderStatus";
} // namespace order

namespace point {
// Requested in pages through ApiRequest::list, whereas getTotalPoint is a single post.
inline constexpr const char* getPointDetail = "point/getPointDetail";
inline constexpr const char* getTotalPoint = "point/getTotalPoint";
} // namespace point

namespace praise {
// Adding and cancelling carry identical entries, so these two constants hold the whole difference.
inline constexpr const char* addPraise = "praise/addPraise";
inline constexpr const char* cancelPraise = "praise/cancelPraise";
} // namespace praise

namespace provider {
// Children have both a create and a save path; relatives and teachers have just the create path in
// this module.
inline constexpr const char* createChildrenInfo = "provider/createChildrenInfo";
inline constexpr const char* createRelativeInfo = "provider/createRelativeInfo";
inline constexpr const char* createTeacherInfo = "provider/createTeacherInfo";
inline constexpr const char* getChildrenInfo = "provider/getChildrenInfo";
inline constexpr const char* getChildrenList = "provider/getChildrenList";
inline constexpr const char* getOtherCourseList = "provider/getOtherCourseList";
inline constexpr const char* getRelativeInfo = "provider/getRelativeInfo";
inline constexpr const char* getRelativeList = "provider/getRelativeList";
inline constexpr const char* getTeacherInfo = "provider/getTeacherInfo";
inline constexpr const char* getTeacherList = "provider/getTeacherList";
inline constexpr const char* importChildren = "provider/importChildren";
inline constexpr const char* saveChildrenInfo = "provider/saveChildrenInfo";
} // namespace provider

namespace recipe {
inline constexpr const char* getRecipeList = "recipe/getRecipeList";
inline constexpr const char* getRecipeMsgById = "recipe/getRecipeMsgById";
inline constexpr const char* saveRecipeMsg = "recipe/saveRecipeMsg";
} // namespace recipe

namespace recruit {
inline constexpr const char* changeCourseStatus = "recruit/changeCourseStatus";
inline constexpr const char* copyCourse = "recruit/copyCourse";
inline constexpr const char* deliverCourse = "recruit/deliverCourse";
// Same constant name as in course but a different string, "recruit/getCourseInfo" against
// "course/getCourseInfo".
inline constexpr const char* getCourseInfo = "recruit/getCourseInfo";
inline constexpr const char* getCourseList = "recruit/getCourseList";
inline constexpr const char* saveOrUpdateCourse = "recruit/saveOrUpdateCourse";
inline constexpr const char* updateCourseTitle = "recruit/updateCourseTitle";
} // namespace recruit

namespace share {
inline constexpr const char* inviteUser = "share/inviteUser";
inline constexpr const char* sendAppToFriend = "share/sendAppToFriend";
} // namespace share

namespace sns {
inline constexpr const char* getChatGroupsMsg = "sns/getChatGroupsMsg";
inline constexpr const char* getMass = "sns/getMass";
inline constexpr const char* getMsgHome = "sns/getMsgHome";
inline constexpr const char* getMsgList = "sns/getMsgList";
inline constexpr const char* getNewMsg = "sns/getNewMsg";
// The text of sendMsg is the start of sendMsgToUser; a prefix comparison would take the second for
// the first.
inline constexpr const char* sendMsg = "sns/sendMsg";
inline constexpr const char* sendMsgToUser = "sns/sendMsgToUser";
} // namespace sns

namespace square {
// Named without the word Square, unlike course::clickCoursePraise, which names its subject.
inline constexpr const char* clickPraise = "square/clickPraise";
inline constexpr const char* getSquareByUser = "square/getSquareByUser";
inline constexpr const char* getSquareList = "square/getSquareList";
inline constexpr const char* getSquareMsg = "square/getSquareMsg";
inline constexpr const char* saveSquare = "square/saveSquare";
inline constexpr const char* saveSquareComment = "square/saveSquareComment";
} // namespace square

namespace studentinfo {
inline constexpr const char* addStudentInfo = "studentinfo/addStudentInfo";
// changeClass and upgradeClass are separate operations, as are deleteClassMember and
// deleteStudent; check the constant wherever a call removes or moves a student.
inline constexpr const char* changeClass = "studentinfo/changeClass";
inline constexpr const char* deleteClassMember = "studentinfo/deleteClassMember";
inline constexpr const char* deleteStudent = "studentinfo/deleteStudent";
inline constexpr const char* getChildInfo = "studentinfo/getChildInfo";
inline constexpr const char* getClassInfo = "studentinfo/getClassInfo";
// Begins the longer getClassListByGrade, and shares its name with activity::getClassList.
inline constexpr const char* getClassList = "studentinfo/getClassList";
inline constexpr const char* getClassListByGrade = "studentinfo/getClassListByGrade";
inline constexpr const char* getSchoolList = "studentinfo/getSchoolList";
inline constexpr const char* getStudentInfo = "studentinfo/getStudentInfo";
inline constexpr const char* updateStudentInfo = "studentinfo/updateStudentInfo";
inline constexpr const char* upgradeClass = "studentinfo/upgradeClass";
} // namespace studentinfo

namespace upload {
// user declares addImage, delImage and replaceImage too, so the module decides which one is
// called: "upload/addImage" or "user/addImage".
inline constexpr const char* addImage = "upload/addImage";
inline constexpr const char* delImage = "upload/delImage";
// Deleting and replacing come in pairs, with and without Url. Adding has no Url form, and getting
// has no other.
inline constexpr const char* delImageUrl = "upload/delImageUrl";
inline constexpr const char* getImageUrl = "upload/getImageUrl";
inline constexpr const char* replaceImage = "upload/replaceImage";
inline constexpr const char* replaceImageUrl = "upload/replaceImageUrl";
} // namespace upload

namespace user {
inline constexpr const char* accessUserInfo = "user/accessUserInfo";
inline constexpr const char* addFeedback = "user/addFeedback";
inline constexpr const char* addImage = "user/addImage";
// Four constants deal with passwords: changePassword, changePasswordForHome, resetPassword and
// savePassword. Each is its own path, so they are not aliases.
inline constexpr const char* changePassword = "user/changePassword";
inline constexpr const char* changePasswordForHome = "user/changePasswordForHome";
inline constexpr const char* deleteFeedback = "user/deleteFeedback";
inline constexpr const char* delImage = "user/delImage";
inline constexpr const char* getFeedbackInfo = "user/getFeedbackInfo";
inline constexpr const char* getFeedbackList = "user/getFeedbackList";
inline constexpr const char* getMyFeedbackList = "user/getMyFeedbackList";
inline constexpr const char* getNewFeedbackPushList = "user/getNewFeedbackPushList";
inline constexpr const char* getOrganAdInfo = "user/getOrganAdInfo";
// Info and Status are separate requests, both for the user's identity and for the user's info.
inline constexpr const char* getUserIdentityInfo = "user/getUserIdentityInfo";
inline constexpr const char* getUserIdentityStatus = "user/getUserIdentityStatus";
inline constexpr const char* getUserInfo = "user/getUserInfo";
inline constexpr const char* getUserInfoStatus = "user/getUserInfoStatus";
inline constexpr const char* getValidateImg = "user/getValidateImg";
inline constexpr const char* login = "user/login";
inline constexpr const char* logout = "user/logout";
// modifyUserInfo and updateUserInfo are distinct paths despite their near-equal names; neither can
// replace the other.
inline constexpr const char* modifyUserInfo = "user/modifyUserInfo";
inline constexpr const char* registerAccountForHome = "user/registerAccountForHome";
inline constexpr const char* registerUserInfo = "user/registerUserInfo";
inline constexpr const char* replaceImage = "user/replaceImage";
inline constexpr const char* resetPassword = "user/resetPassword";
inline constexpr const char* saveOrganAdInfo = "user/saveOrganAdInfo";
inline constexpr const char* savePassword = "user/savePassword";
inline constexpr const char* saveUserIdentityInfo = "user/saveUserIdentityInfo";
inline constexpr const char* sendCode = "user/sendCode";
inline constexpr const char* sendRegisterCode = "user/sendRegisterCode";
inline constexpr const char* updateUserInfo = "user/updateUserInfo";
// validateCode and validateImgCode are different checks with different paths, just as sendCode and
// sendRegisterCode are different requests.
inline constexpr const char* validateCode = "user/validateCode";
inline constexpr const char* validateImgCode = "user/validateImgCode";
} // namespace user

namespace util {
inline constexpr const char* addRegTarget = "util/addRegTarget";
inline constexpr const char* delNoDisturbTime = "util/delNoDisturbTime";
inline constexpr const char* getNoDisturbTime = "util/getNoDisturbTime";
// newNoDisturbTime and setNoDisturbTime exist side by side, so keep both when tidying up.
inline constexpr const char* newNoDisturbTime = "util/newNoDisturbTime";
inline constexpr const char* setNoDisturbTime = "util/setNoDisturbTime";
} // namespace util

namespace video {
inline constexpr const char* createLssVideo = "video/createLssVideo";
inline constexpr const char* deleteLssVideo = "video/deleteLssVideo";
// Here info has a small i, while getLssVideoList has a capital L; getVideoinfo and getVideoList
// follow the same pattern. C++ names are case-sensitive, so copy them exactly.
inline constexpr const char* getLssVideoinfo = "video/getLssVideoinfo";
inline constexpr const char* getLssVideoList = "video/getLssVideoList";
inline constexpr const char* getVideoinfo = "video/getVideoinfo";
inline constexpr const char* getVideoList = "video/getVideoList";
} // namespace video

} // namespace ApiPath
