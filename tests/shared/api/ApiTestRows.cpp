/*
 * Builds the tables that drive the API operation tests: a row pairs a call with the kind, path and
 * fields its request must have. signIn has to run first, so that the session shorthands in the
 * rows have known values. A test then runs a row's call against a scripted sender and compares the
 * request with the row, using expand for the fields and kindName for the kind. The session is read
 * again during that comparison, so it must not change after the call. The rows sit in one function
 * per group, which operationRows joins; variantRows holds the edge cases.
 */
#include "ApiTestRows.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/api/ApiComment.h"
#include "shared/api/ApiCourse.h"
#include "shared/api/ApiCourseware.h"
#include "shared/api/ApiDict.h"
#include "shared/api/ApiDynamic.h"
#include "shared/api/ApiFamily.h"
#include "shared/api/ApiGroup.h"
#include "shared/api/ApiGrowth.h"
#include "shared/api/ApiIndex.h"
#include "shared/api/ApiInsurance.h"
#include "shared/api/ApiLeave.h"
#include "shared/api/ApiOrder.h"
#include "shared/api/ApiPoint.h"
#include "shared/api/ApiPraise.h"
#include "shared/api/ApiProvider.h"
#include "shared/api/ApiRecipe.h"
#include "shared/api/ApiRecruit.h"
#include "shared/api/ApiShare.h"
#include "shared/api/ApiSns.h"
#include "shared/api/ApiSquare.h"
#include "shared/api/ApiUpload.h"
#include "shared/api/ApiUser.h"
#include "shared/api/ApiUtil.h"
#include "shared/api/ApiVideo.h"
#include "shared/api/Apimorncheck.h"
#include "shared/api/Apimornexamina.h"
#include "shared/api/Apistudentinfo.h"
#include "shared/util/BDLocation.h"
#include "shared/util/UserInfo.h"

#include "ApiPushCheck.h"

namespace api_test {

namespace {

using enum Kind;
// Shorthands for fields whose values come from the session and not from an argument. P stands for
// two of them: P followed by id a1 expands to userId=u, userToken=t, id=a1. Where an operation
// takes the pair as arguments, as savePassword does, the row must list both keys as plain entries.
constexpr Session P = Session::pair;
// Expands to schoolId=S. Where the caller passes the school, the row has a plain schoolId entry
// with a value such as a2, so the two sources cannot be confused.
constexpr Session SCH = Session::school;
constexpr Session CLS = Session::klass;
// Expands to the key studentId with ST. An operation that sends the same value under another key,
// as sendGrowthRecord does with studentIds, needs a plain entry.
constexpr Session STU = Session::student;
// Expands to relativeFlag=R. getClassActivityInfoWithId gets its flag from the caller, so that row
// writes it out.
constexpr Session REL = Session::relative;

// Empty, since the rows look at the request and not at the answer. The declared return type
// matters: where an operation has a callback and a delegate form, cb() or del() picks the
// overload, which a bare {} could leave ambiguous.
ApiCallback cb()
{
    return {};
}
ApiUploadCallback ucb()
{
    return {};
}
// Selects the delegate form, whose request is expected as a list: getDict(101, del()) against
// getDict(101, cb()) on the same path.
ApiDelegate del()
{
    return {};
}
// Turns a short text into picture bytes. Rows with two pictures use two different texts, so parts
// sent under each other's key are noticed.
DataBytes img(const std::string& text)
{
    return DataBytes(text.begin(), text.end());
}
// Called inside the rows' lambdas, so a call gets a record of its own; some operations add or
// remove keys in the record they are given.
DataItemPtr rec(std::initializer_list<DataItem::Entry> entries)
{
    return DataItem::fromDictionary(entries);
}

} // namespace

// Puts the shared session into the state the rows assume. Run it before a row's call, because
// operations read the session when called, and before expand, which reads the same values. The six
// texts all differ, so a session value sent under the wrong key fails the comparison.
void signIn()
{
    auto session = UserInfo::sharedUserInfo();
    session->setUserId("u");
    session->setUserToken("t");
    session->setLogined(true);
    // School, class, student and relative flag are read from this item, while the id and the token
    // have setters of their own.
    session->setUserItem(
        rec({ { "schoolId", "S" }, { "classId", "C" }, { "studentId", "ST" }, { "relativeFlag", "R" } }));
}

// Turns a row's field list into the key and value pairs the request should hold, in the row's
// order. Session entries are looked up in UserInfo at the time of this call. Nothing is sorted or
// merged, so a key listed twice comes out twice. An id a1 followed by P gives id=a1, userId=u,
// userToken=t.
std::vector<std::pair<std::string, std::string>> expand(const std::vector<F>& fields)
{
    std::vector<std::pair<std::string, std::string>> out;
    for (const F& f : fields) {
        // A plain entry is finished here; without the continue it would go on into the switch and
        // could add a session field as well.
        if (!f.isSession) {
            out.emplace_back(f.key, f.value);
            continue;
        }
        // There is no default, so a compiler that warns about unhandled enumerators points here
        // when one is added. Without its case, the entry would silently drop out of the
        // expectation.
        switch (f.session) {
        // The one case that yields two fields. Their order counts for multipart rows, which are
        // compared unsorted.
        case Session::pair:
            out.emplace_back("userId", UserInfo::userId());
            out.emplace_back("userToken", UserInfo::userToken());
            break;
        case Session::school:
            out.emplace_back("schoolId", UserInfo::schoolId());
            break;
        case Session::klass:
            out.emplace_back("classId", UserInfo::classId());
            break;
        case Session::student:
            out.emplace_back("studentId", UserInfo::studentId());
            break;
        case Session::relative:
            out.emplace_back("relativeFlag", UserInfo::relativeFlag());
            break;
        }
    }
    return out;
}

// Gives a kind a readable text, so a failed comparison prints words instead of a number. The texts
// must all differ: two kinds with the same text would compare equal in expectRow and hide a wrong
// kind.
std::string kindName(Kind kind)
{
    switch (kind) {
    case post:
        return "POST callback";
    case get:
        return "GET callback";
    case list:
        return "POST list";
    case uploadRelative:
        return "multipart to the path";
    case uploadFull:
        return "multipart to the full address";
    }
    return "";
}

// Maps a sent request to the table's kinds and names it through the overload above, so both sides
// of the comparison draw on one set of texts. Post, Get and List map one to one; a multipart
// request splits in two by its address.
std::string kindName(const ApiRequest& request)
{
    switch (request.kind) {
    case ApiRequest::Kind::Post:
        return kindName(post);
    case ApiRequest::Kind::Get:
        return kindName(get);
    case ApiRequest::Kind::List:
        return kindName(list);
    case ApiRequest::Kind::Multipart:
        // Address::Full gives uploadFull and any other address uploadRelative, so an upload with
        // the right path but the wrong form of address still fails its row.
        return kindName(request.address == ApiRequest::Address::Full ? uploadFull : uploadRelative);
    }
    // A request kind without a case above gets the empty text, which no enumerator of the table
    // yields, so its row fails instead of passing unnoticed.
    return "";
}

namespace {

// ApiUser. A phone number is sent in its one form, however it was typed.
std::vector<Row> userRows()
{
    // Phones are typed with a +86 prefix and blanks and expected as 13800000001. savePassword and
    // resetPassword take the id and token as a2 and a3, so their rows list both keys plainly; P
    // would expect u and t. addFeedback is called with type 1, not 103, because the type chooses
    // the key of the last text: 1 sends it as urls, and variantRows checks videoUrl for 2. The two
    // saveUserIdentityInfo overloads carry a suffix in brackets, since row names must be unique.
    return {
        { "ApiUser::login", post, "user/login", [] { ApiUser::login("+86 138 0000 0001", "a2", cb()); },
            { { "phone", "13800000001" }, { "password", "a2" } } },
        { "ApiUser::logout", post, "user/logout", [] { ApiUser::logout(cb()); }, { P } },
        { "ApiUser::sendRegisterCode", post, "user/sendRegisterCode",
            [] { ApiUser::sendRegisterCode("+86 138 0000 0001", cb()); }, { { "phone", "13800000001" } } },
        { "ApiUser::validateCode", post, "user/validateCode",
            [] { ApiUser::validateCode("+86 138 0000 0001", "a2", cb()); },
            { { "phone", "13800000001" }, { "code", "a2" } } },
        { "ApiUser::savePassword", post, "user/savePassword",
            [] { ApiUser::savePassword("+86 138 0000 0001", "a2", "a3", "a4", cb()); },
            { { "phone", "13800000001" }, { "password", "a4" }, { "userId", "a2" }, { "userToken", "a3" } } },
        { "ApiUser::getValidateImg", get, "user/getValidateImg", [] { ApiUser::getValidateImg(cb()); }, {} },
        { "ApiUser::validateImgCode", post, "user/validateImgCode",
            [] { ApiUser::validateImgCode("+86 138 0000 0001", "a2", "a3", cb()); },
            { { "phone", "13800000001" }, { "code", "a2" }, { "verify", "a3" } } },
        { "ApiUser::sendCode", post, "user/sendCode", [] { ApiUser::sendCode("+86 138 0000 0001", cb()); },
            { { "phone", "13800000001" } } },
        { "ApiUser::resetPassword", post, "user/resetPassword",
            [] { ApiUser::resetPassword("+86 138 0000 0001", "a2", "a3", "a4", cb()); },
            { { "phone", "13800000001" }, { "password", "a4" }, { "userId", "a2" }, { "userToken", "a3" } } },
        { "ApiUser::changePassword", post, "user/changePassword", [] { ApiUser::changePassword("a1", "a2", cb()); },
            { P, { "password", "a2" }, { "oldPassword", "a1" } } },
        { "ApiUser::getUserInfo", post, "user/getUserInfo", [] { ApiUser::getUserInfo(cb()); }, { P } },
        { "ApiUser::updateUserInfo", uploadRelative, "user/updateUserInfo",
            [] {
                // The record brings an image text of its own, but one image field is expected, the
                // uploaded bytes, so the old text must be taken out. Upload fields are compared in
                // order: picture, session pair, then the record's keys.
                ApiUser::updateUserInfo(rec({ { "nickName", "n" }, { "image", "old" } }), img("x"), ucb());
            },
            { { "image", "<data:x>" }, P, { "nickName", "n" } } },
        { "ApiUser::addFeedback", post, "user/addFeedback", [] { ApiUser::addFeedback("a1", "a2", 1, "a4", cb()); },
            { P, { "urls", "a4" }, { "content", "a1" }, { "contact", "a2" }, { "type", "1" } } },
        { "ApiUser::saveUserIdentityInfo(image)", uploadFull, "user/saveUserIdentityInfo",
            [] {
                // The page puts the session pair in the record itself.
                ApiUser::saveUserIdentityInfo(101,
                    rec({ { "userId", UserInfo::userId() }, { "userToken", UserInfo::userToken() }, { "realName", "n" },
                        { "image", "old" } }),
                    img("x"), ucb());
            },
            { { "image", "<data:x>" }, P, { "realName", "n" }, { "verifyType", "101" } } },
        { "ApiUser::saveUserIdentityInfo(organImg, busImg)", uploadFull, "user/saveUserIdentityInfo",
            [] {
                // This overload replaces two keys. The texts o and b must not be sent; the bytes x
                // go out as organImg and y as busImg, and a swap fails because the bytes differ.
                // The record's remaining keys follow in their order, then verifyType with the
                // first argument as text.
                ApiUser::saveUserIdentityInfo(101,
                    rec({ { "userId", UserInfo::userId() }, { "userToken", UserInfo::userToken() },
                        { "organName", "n" }, { "organImg", "o" }, { "busImg", "b" } }),
                    img("x"), img("y"), ucb());
            },
            { { "organImg", "<data:x>" }, { "busImg", "<data:y>" }, P, { "organName", "n" },
                { "verifyType", "101" } } },
        { "ApiUser::getUserInfoStatus", list, "user/getUserInfoStatus", [] { ApiUser::getUserInfoStatus(del()); },
            { P } },
        { "ApiUser::getUserIdentityStatus", list, "user/getUserIdentityStatus",
            [] { ApiUser::getUserIdentityStatus(del()); }, { P } },
        { "ApiUser::getUserIdentityInfo", list, "user/getUserIdentityInfo",
            [] { ApiUser::getUserIdentityInfo(101, del()); }, { P, { "verifyType", "101" } } },
        { "ApiUser::getOrganAdInfo", list, "user/getOrganAdInfo", [] { ApiUser::getOrganAdInfo(del()); }, { P } },
        { "ApiUser::saveOrganAdInfo", post, "user/saveOrganAdInfo",
            [] {
                // images is in the record but not among the expected fields: the row pins that
                // this key is left out while title goes through. The pair comes in with the record
                // and must be sent once, since a repeated key would make the lists differ in
                // length.
                ApiUser::saveOrganAdInfo(rec({ { "userId", UserInfo::userId() }, { "userToken", UserInfo::userToken() },
                                             { "title", "n" }, { "images", "i" } }),
                    cb());
            },
            { P, { "title", "n" } } },
        { "ApiUser::addImage", uploadFull, "user/addImage", [] { ApiUser::addImage(img("x"), ucb()); },
            { P, { "image", "<data:x>" } } },
        { "ApiUser::replaceImage", uploadFull, "user/replaceImage",
            [] { ApiUser::replaceImage("a1", img("x"), ucb()); }, { P, { "id", "a1" }, { "image", "<data:x>" } } },
        { "ApiUser::delImage", post, "user/delImage", [] { ApiUser::delImage("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiUser::registerUserInfo", post, "user/registerUserInfo",
            [] {
                // No session field is expected although a user is signed in: registering sends
                // just the keys of the given record.
                ApiUser::registerUserInfo(rec({ { "phone", "p" }, { "password", "w" } }), cb());
            },
            { { "phone", "p" }, { "password", "w" } } },
        { "ApiUser::accessUserInfo", post, "user/accessUserInfo", [] { ApiUser::accessUserInfo(cb()); }, { P } },
        { "ApiUser::modifyUserInfo", uploadRelative, "user/modifyUserInfo",
            [] {
                // With both pictures given, both parts are expected, head picture first.
                // variantRows repeats the call without the head picture, and then the business
                // picture is not sent either.
                ApiUser::modifyUserInfo(rec({ { "nickName", "n" } }), img("h"), img("b"), ucb());
            },
            { { "headImgUrl", "<data:h>" }, { "businessImgUrl", "<data:b>" }, P, { "nickName", "n" } } },
        { "ApiUser::registerAccountForHome", post, "user/registerAccountForHome",
            [] { ApiUser::registerAccountForHome("+86 138 0000 0001", "a2", "a3", cb()); },
            { { "phone", "13800000001" }, { "password", "a2" }, { "code", "a3" } } },
        { "ApiUser::changePasswordForHome", post, "user/changePasswordForHome",
            [] { ApiUser::changePasswordForHome("+86 138 0000 0001", "a2", "a3", cb()); },
            { P, { "phone", "13800000001" }, { "password", "a2" }, { "code", "a3" } } },
        { "ApiUser::getFeedbackList", list, "user/getFeedbackList", [] { ApiUser::getFeedbackList(101, 102, del()); },
            { P, { "pageno", "101" }, { "pagesize", "102" } } },
        { "ApiUser::getMyFeedbackList", list, "user/getMyFeedbackList",
            [] { ApiUser::getMyFeedbackList(101, 102, del()); }, { P, { "pageno", "101" }, { "pagesize", "102" } } },
        { "ApiUser::getFeedbackInfo", post, "user/getFeedbackInfo", [] { ApiUser::getFeedbackInfo("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiUser::getNewFeedbackPushList", list, "user/getNewFeedbackPushList",
            [] { ApiUser::getNewFeedbackPushList(del()); }, { P } },
        { "ApiUser::deleteFeedback", post, "user/deleteFeedback", [] { ApiUser::deleteFeedback("a1", cb()); },
            { P, { "id", "a1" } } },
    };
}

// ApiUtil
std::vector<Row> utilRows()
{
    // The check fields are expected through pushCheck and not as fixed texts, because the value
    // depends on the device's UUID and the current AppSettings. pushCheck runs while the table is
    // built, the operation later, so neither input may change in between. regCheck belongs to a1
    // and deviceTokenCheck to a2. clientType is 2 without being an argument. getNoDisturbTime and
    // getNoDisturbTimeCB share path and fields and differ in kind.
    return {
        { "ApiUtil::addRegTarget", post, "util/addRegTarget", [] { ApiUtil::addRegTarget("a1", "a2", cb()); },
            { P, { "regCheck", pushCheck("a1") }, { "regId", "a1" }, { "deviceTokenCheck", pushCheck("a2") },
                { "deviceToken", "a2" }, { "clientType", "2" } } },
        { "ApiUtil::getNoDisturbTime", list, "util/getNoDisturbTime", [] { ApiUtil::getNoDisturbTime(del()); }, { P } },
        { "ApiUtil::getNoDisturbTimeCB", post, "util/getNoDisturbTime", [] { ApiUtil::getNoDisturbTimeCB(cb()); },
            { P } },
        { "ApiUtil::setNoDisturbTime", post, "util/setNoDisturbTime",
            [] { ApiUtil::setNoDisturbTime("a1", "a2", "a3", "a4", cb()); },
            { P, { "startTime", "a1" }, { "endTime", "a2" }, { "id", "a3" }, { "effect", "a4" } } },
        { "ApiUtil::delNoDisturbTime", post, "util/delNoDisturbTime", [] { ApiUtil::delNoDisturbTime("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiUtil::newNoDisturbTime", post, "util/newNoDisturbTime",
            [] { ApiUtil::newNoDisturbTime("a1", "a2", cb()); }, { P, { "startTime", "a1" }, { "endTime", "a2" } } },
    };
}

// ApiUpload
std::vector<Row> uploadRows()
{
    // The uploads here have the picture first, then the other arguments, and the session pair
    // last. ApiUser::addImage has the pair before its picture, so a row cannot be moved between
    // the groups unchanged. The picture counts as an argument: in addImage it is the first, so the
    // type reads 102, while in getImageUrl the type comes first and reads 101. The delete
    // operations are plain posts, where the order is free.
    return {
        { "ApiUpload::getImageUrl", uploadFull, "upload/getImageUrl",
            [] { ApiUpload::getImageUrl(101, img("x"), ucb()); }, { { "image", "<data:x>" }, { "type", "101" }, P } },
        { "ApiUpload::delImageUrl", post, "upload/delImageUrl", [] { ApiUpload::delImageUrl("a1", cb()); },
            { { "url", "a1" }, P } },
        { "ApiUpload::replaceImageUrl", uploadFull, "upload/replaceImageUrl",
            [] { ApiUpload::replaceImageUrl(101, "a2", img("x"), ucb()); },
            { { "image", "<data:x>" }, { "type", "101" }, { "url", "a2" }, P } },
        { "ApiUpload::addImage", uploadFull, "upload/addImage", [] { ApiUpload::addImage(img("x"), 102, "a3", ucb()); },
            { { "image", "<data:x>" }, { "type", "102" }, { "relatedId", "a3" }, P } },
        { "ApiUpload::delImage", post, "upload/delImage", [] { ApiUpload::delImage("a1", 102, "a3", cb()); },
            { { "id", "a1" }, { "type", "102" }, { "relatedId", "a3" }, P } },
        { "ApiUpload::replaceImage", uploadFull, "upload/replaceImage",
            [] { ApiUpload::replaceImage("a1", img("x"), 103, "a4", ucb()); },
            { { "image", "<data:x>" }, { "id", "a1" }, { "type", "103" }, { "relatedId", "a4" }, P } },
    };
}

// ApiShare
std::vector<Row> shareRows()
{
    // sendAppToFriend expects an empty field list, so even a session pair would fail its row. The
    // phone of inviteUser is typed in full-width digits and expected in ASCII ones; replacing them
    // by ordinary digits would take away what the row checks.
    return {
        { "ApiShare::sendAppToFriend", get, "share/sendAppToFriend", [] { ApiShare::sendAppToFriend(cb()); }, {} },
        { "ApiShare::inviteUser", post, "share/inviteUser",
            [] { ApiShare::inviteUser(101, "１３８ ００００ ０００１", "a3", "a4", cb()); },
            { { "type", "101" }, { "phone", "13800000001" }, { "nickName", "a3" }, { "id", "a4" }, P } },
    };
}

// ApiClassGroup
std::vector<Row> classGroupRows()
{
    // The paging arguments do not come in one order. getNoticeListWithClassId takes the size
    // before the page, so 102 is pagesize and 103 pageno; getMyClassMsgList has 102 as pageno, and
    // the activity lists also put the page first, as 103. Several names are longer than their
    // path: getNoticeListWithClassId goes to classgroup/getNoticeList. saveClassMsgWithType and
    // saveTaskMsg are called with type 1, because the type chooses between urls and videoUrl;
    // variantRows tries type 2.
    return {
        { "ApiClassGroup::getNoticeListWithClassId", list, "classgroup/getNoticeList",
            [] { ApiClassGroup::getNoticeListWithClassId("a1", 102, 103, del()); },
            { P, SCH, { "classId", "a1" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiClassGroup::getNoticeListForParentsWithClassId", list, "classgroup/getNoticeListForParents",
            [] { ApiClassGroup::getNoticeListForParentsWithClassId("a1", 102, 103, del()); },
            { P, SCH, { "classId", "a1" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiClassGroup::publishNoticeWithClassId", post, "classgroup/publishNotice",
            [] { ApiClassGroup::publishNoticeWithClassId("a1", "a2", cb()); },
            { P, SCH, { "classId", "a1" }, { "content", "a2" } } },
        { "ApiClassGroup::updateNoticeWithNoticeId", post, "classgroup/updateNotice",
            [] { ApiClassGroup::updateNoticeWithNoticeId("a1", "a2", cb()); },
            { P, { "id", "a1" }, { "content", "a2" } } },
        { "ApiClassGroup::deleteNoticeWithNoticeId", post, "classgroup/deleteNotice",
            [] { ApiClassGroup::deleteNoticeWithNoticeId("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::republishNoticeWithNoticeId", post, "classgroup/republishNotice",
            [] { ApiClassGroup::republishNoticeWithNoticeId("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::getNoticeInfoWithNoticeId", post, "classgroup/getNoticeInfo",
            [] { ApiClassGroup::getNoticeInfoWithNoticeId("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::getClassMsgListWithclassId", list, "classgroup/getClassMsgList",
            [] { ApiClassGroup::getClassMsgListWithclassId("a1", 102, 103, del()); },
            { P, SCH, { "classId", "a1" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiClassGroup::getMyClassMsgList", list, "classgroup/getMyClassMsgList",
            [] { ApiClassGroup::getMyClassMsgList("a1", 102, 103, del()); },
            { P, SCH, CLS, { "uId", "a1" }, { "pagesize", "103" }, { "pageno", "102" } } },
        { "ApiClassGroup::getNewClassMsgList", list, "classgroup/getNewClassMsgList",
            [] { ApiClassGroup::getNewClassMsgList(del()); }, { P, SCH } },
        { "ApiClassGroup::getClassMsgInfoWithId(callback)", post, "classgroup/getClassMsgInfo",
            [] { ApiClassGroup::getClassMsgInfoWithId("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::getClassMsgInfoWithId(delegate)", list, "classgroup/getClassMsgInfo",
            [] { ApiClassGroup::getClassMsgInfoWithId("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::saveClassMsgWithType", post, "classgroup/saveClassMsg",
            [] { ApiClassGroup::saveClassMsgWithType(1, "a2", "a3", cb()); },
            { P, CLS, SCH, { "urls", "a2" }, { "content", "a3" }, { "type", "1" } } },
        { "ApiClassGroup::saveClassMsgWithType(taskId)", post, "classgroup/saveClassMsg",
            [] { ApiClassGroup::saveClassMsgWithType(1, "a2", "a3", "a4", cb()); },
            { P, CLS, SCH, { "urls", "a2" }, { "content", "a3" }, { "type", "1" }, { "taskId", "a4" } } },
        { "ApiClassGroup::deleteClassMsg", post, "classgroup/deleteClassMsg",
            [] { ApiClassGroup::deleteClassMsg("a1", cb()); }, { { "id", "a1" }, P } },
        { "ApiClassGroup::getAuthorizeForOrg", list, "classgroup/getAuthorizeForOrg",
            [] { ApiClassGroup::getAuthorizeForOrg("a1", del()); }, { P, SCH, { "classId", "a1" } } },
        { "ApiClassGroup::saveAuthorize", post, "classgroup/saveAuthorize",
            [] { ApiClassGroup::saveAuthorize("a1", "a2", cb()); },
            { P, SCH, { "classId", "a1" }, { "userList", "a2" } } },
        { "ApiClassGroup::getClassFriend", list, "classgroup/getClassFriend",
            [] { ApiClassGroup::getClassFriend(del()); }, { P, SCH, CLS } },
        { "ApiClassGroup::getTaskListForManager", list, "classgroup/getTaskListForManager",
            [] { ApiClassGroup::getTaskListForManager("a1", 102, 103, del()); },
            { P, SCH, { "classId", "a1" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiClassGroup::getTaskListForParents", list, "classgroup/getTaskListForParents",
            [] { ApiClassGroup::getTaskListForParents("a1", 102, 103, del()); },
            { P, SCH, { "classId", "a1" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiClassGroup::getTaskListUndone", list, "classgroup/getTaskListUndone",
            [] { ApiClassGroup::getTaskListUndone("a1", del()); }, { P, SCH, { "id", "a1" } } },
        { "ApiClassGroup::getTaskListDone", list, "classgroup/getTaskListDone",
            [] { ApiClassGroup::getTaskListDone("a1", del()); }, { P, SCH, { "id", "a1" } } },
        { "ApiClassGroup::getTaskInfo", post, "classgroup/getTaskInfo",
            [] { ApiClassGroup::getTaskInfo("a1", 102, cb()); }, { P, { "id", "a1" }, { "type", "102" } } },
        { "ApiClassGroup::getTaskSender", post, "classgroup/getTaskSender",
            [] { ApiClassGroup::getTaskSender("a1", cb()); }, { P, SCH, { "classId", "a1" } } },
        { "ApiClassGroup::saveTask", post, "classgroup/saveTask",
            [] { ApiClassGroup::saveTask("a1", "a2", "a3", "a4", "a5", "a6", cb()); },
            { P, SCH, { "classId", "a1" }, { "name", "a2" }, { "content", "a3" }, { "taskUserId", "a4" },
                { "dueDateStr", "a5" }, { "coursewareId", "a6" } } },
        { "ApiClassGroup::repushTask", post, "classgroup/repushTask", [] { ApiClassGroup::repushTask("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiClassGroup::deleteTask", post, "classgroup/deleteTask", [] { ApiClassGroup::deleteTask("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiClassGroup::updateTaskStatus", post, "classgroup/updateTaskStatus",
            [] { ApiClassGroup::updateTaskStatus("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::saveTaskMsg", post, "classgroup/saveTaskMsg",
            [] { ApiClassGroup::saveTaskMsg(1, "a2", "a3", "a4", 105, cb()); },
            { P, CLS, SCH, { "urls", "a2" }, { "content", "a3" }, { "type", "1" }, { "taskId", "a4" },
                { "flag", "105" } } },
        { "ApiClassGroup::getActivityListForManagerWithType", list, "classgroup/getActivityListForManager",
            [] { ApiClassGroup::getActivityListForManagerWithType(101, "a2", 103, 104, del()); },
            { P, SCH, { "type", "101" }, { "classId", "a2" }, { "pagesize", "104" }, { "pageno", "103" } } },
        { "ApiClassGroup::getActivityListForParentsWithType", list, "classgroup/getActivityListForParents",
            [] { ApiClassGroup::getActivityListForParentsWithType(101, "a2", 103, 104, del()); },
            { P, STU, SCH, { "type", "101" }, { "classId", "a2" }, { "pagesize", "104" }, { "pageno", "103" } } },
        { "ApiClassGroup::getClassActivityInfoWithId", list, "classgroup/getClassActivityInfo",
            [] { ApiClassGroup::getClassActivityInfoWithId("a1", "a2", 103, 104, del()); },
            { P, SCH, { "id", "a1" }, { "relativeFlag", "a2" }, { "pagesize", "104" }, { "pageno", "103" } } },
        { "ApiClassGroup::saveClassGroupActivityWithClassId", post, "classgroup/saveClassGroupActivity",
            [] {
                // Twelve arguments, most of them text, where the compiler cannot catch a swap.
                // Type is second and rank eleventh, hence 102 and 111. Of the dates, a7 must
                // arrive as startDateStr, a8 as endDateStr and a9 as enrollEndDateStr.
                ApiClassGroup::saveClassGroupActivityWithClassId(
                    "a1", 102, "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", 111, "a12", cb());
            },
            { P, SCH, { "classId", "a1" }, { "type", "102" }, { "headCount", "a3" }, { "messageContent", "a4" },
                { "imgUrls", "a5" }, { "title", "a6" }, { "startDateStr", "a7" }, { "endDateStr", "a8" },
                { "enrollEndDateStr", "a9" }, { "address", "a10" }, { "rank", "111" }, { "img", "a12" } } },
        { "ApiClassGroup::updateClassGroupActivityWithId", post, "classgroup/updateClassGroupActivity",
            [] {
                // Same argument layout as for saving, but the first argument goes out as id, and
                // no classId is expected.
                ApiClassGroup::updateClassGroupActivityWithId(
                    "a1", 102, "a3", "a4", "a5", "a6", "a7", "a8", "a9", "a10", 111, "a12", cb());
            },
            { P, SCH, { "id", "a1" }, { "type", "102" }, { "headCount", "a3" }, { "messageContent", "a4" },
                { "imgUrls", "a5" }, { "title", "a6" }, { "startDateStr", "a7" }, { "endDateStr", "a8" },
                { "enrollEndDateStr", "a9" }, { "address", "a10" }, { "rank", "111" }, { "img", "a12" } } },
        { "ApiClassGroup::deleteClassActivityWithId", post, "classgroup/deleteClassActivity",
            [] { ApiClassGroup::deleteClassActivityWithId("a1", 102, cb()); },
            { P, { "id", "a1" }, { "type", "102" } } },
        { "ApiClassGroup::updateRankWithId", post, "classgroup/updateRank",
            [] { ApiClassGroup::updateRankWithId("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiClassGroup::getActivityListForLeader", post, "classgroup/getActivityListForLeader",
            [] { ApiClassGroup::getActivityListForLeader(cb()); }, { P, SCH, CLS } },
        { "ApiClassGroup::getHomePageUnreadCount", post, "classgroup/getHomePageUnreadCount",
            [] { ApiClassGroup::getHomePageUnreadCount(cb()); }, { P, SCH, CLS, STU } },
    };
}

// ApiPraise, ApiComment
std::vector<Row> praiseRows()
{
    // getCommentList expects its four arguments and no session pair, with the size before the
    // page: 103 is pagesize, 104 pageno. In deleteComment the second argument is relatedId and the
    // third id. Three operations post to comment/addComment. One takes a record, the others
    // separate arguments, and addCoursewareComment adds star1 to star3 from 104, 105 and 106.
    return {
        { "ApiPraise::addPraise", post, "praise/addPraise", [] { ApiPraise::addPraise("a1", 102, cb()); },
            { { "type", "102" }, { "relatedId", "a1" }, P } },
        { "ApiPraise::cancelPraise", post, "praise/cancelPraise", [] { ApiPraise::cancelPraise("a1", 102, cb()); },
            { { "type", "102" }, { "relatedId", "a1" }, P } },
        { "ApiComment::getCommentList", list, "comment/getCommentList",
            [] { ApiComment::getCommentList(101, "a2", 103, 104, del()); },
            { { "type", "101" }, { "relatedId", "a2" }, { "pageno", "104" }, { "pagesize", "103" } } },
        { "ApiComment::deleteComment", post, "comment/deleteComment",
            [] { ApiComment::deleteComment(101, "a2", "a3", cb()); },
            { { "type", "101" }, { "id", "a3" }, { "relatedId", "a2" }, P } },
        { "ApiComment::addComment(record)", post, "comment/addComment",
            [] {
                // type is the integer 8 in the record and the text "8" in the request, so the row
                // covers the conversion too. The record holds no session pair; the one expected
                // has to come from addComment.
                ApiComment::addComment(rec({ { "relatedId", "r" }, { "type", 8 }, { "content", "c" } }), cb());
            },
            { { "relatedId", "r" }, { "type", "8" }, { "content", "c" }, P } },
        { "ApiComment::addComment", post, "comment/addComment", [] { ApiComment::addComment("a1", 102, "a3", cb()); },
            { { "relatedId", "a1" }, { "content", "a3" }, { "type", "102" }, P } },
        { "ApiComment::addCoursewareComment", post, "comment/addComment",
            [] { ApiComment::addCoursewareComment("a1", 102, "a3", 104, 105, 106, cb()); },
            { P, { "relatedId", "a1" }, { "content", "a3" }, { "type", "102" }, { "star1", "104" }, { "star2", "105" },
                { "star3", "106" } } },
    };
}

// ApiSns
std::vector<Row> snsRows()
{
    // The pagesize of 10 in getMsgList is no argument but a value of the operation. Its two flags
    // are both true here and give groupId and type 1; with both false, variantRows expects a1 as
    // chatUserId and no type. In getNewMsg and sendMsg one flag decides whether type goes out.
    // Doubles follow the position as well: getMsgHome gets 2.5 and 3.5 as second and third
    // argument, so swapped coordinates are noticed.
    return {
        { "ApiSns::getMsgHome", list, "sns/getMsgHome", [] { ApiSns::getMsgHome(101, 2.5, 3.5, del()); },
            { { "groupType", "101" }, { "lat", "2.5" }, { "lng", "3.5" }, P } },
        { "ApiSns::getMsgList", post, "sns/getMsgList", [] { ApiSns::getMsgList("a1", "a2", true, true, "a5", cb()); },
            { P, { "firstId", "a2" }, { "seeUserId", "a5" }, { "type", "1" }, { "pagesize", "10" },
                { "groupId", "a1" } } },
        { "ApiSns::getNewMsg", post, "sns/getNewMsg", [] { ApiSns::getNewMsg("a1", "a2", true, "a4", cb()); },
            { P, { "groupId", "a1" }, { "lastId", "a2" }, { "seeUserId", "a4" }, { "type", "1" } } },
        { "ApiSns::sendMsg", post, "sns/sendMsg",
            [] { ApiSns::sendMsg("a1", "a2", true, "a4", "a5", "a6", 107, "a8", cb()); },
            { P, { "groupId", "a1" }, { "lastId", "a2" }, { "seeUserId", "a4" }, { "type", "1" }, { "content", "a5" },
                { "imgUrls", "a6" }, { "contentType", "107" }, { "seconds", "a8" } } },
        { "ApiSns::getMass", post, "sns/getMass", [] { ApiSns::getMass("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiSns::sendMsgToUser", post, "sns/sendMsgToUser", [] { ApiSns::sendMsgToUser("a1", "a2", "a3", cb()); },
            { P, { "ids", "a1" }, { "content", "a2" }, { "imgUrls", "a3" } } },
        { "ApiSns::getChatGroupsMsg", list, "sns/getChatGroupsMsg", [] { ApiSns::getChatGroupsMsg(del()); }, { P } },
    };
}

// ApiGroup, ApiFamily
std::vector<Row> groupRows()
{
    // Two more spellings of a phone number are covered, 138-0000-0001 in addFriend and 0086 138
    // 0000 0001 in addFamily, both expected as 13800000001. changeRelativeGroupStatus sends true
    // as isAdd 1, and false as 0 instead of leaving the key out, as variantRows checks.
    // getFamilyList and addFamily send the student the caller names, a1 and a4, so STU would be
    // wrong there.
    return {
        { "ApiGroup::getRelative", list, "group/getRelative", [] { ApiGroup::getRelative(del()); }, { P } },
        { "ApiGroup::getFriendList", list, "group/getFriendList", [] { ApiGroup::getFriendList(del()); }, { P } },
        { "ApiGroup::getFriendListOther", post, "group/getFriendList", [] { ApiGroup::getFriendListOther(cb()); },
            { P } },
        { "ApiGroup::getMyGroupList", list, "group/getMyGroupList", [] { ApiGroup::getMyGroupList(del()); }, { P } },
        { "ApiGroup::getFriendInfo", list, "group/getFriendInfo", [] { ApiGroup::getFriendInfo("a1", del()); },
            { P, { "id", "a1" } } },
        { "ApiGroup::changeRelativeGroupStatus", post, "group/changeRelativeGroupStatus",
            [] { ApiGroup::changeRelativeGroupStatus("a1", true, cb()); }, { { "isAdd", "1" }, { "id", "a1" }, P } },
        { "ApiGroup::updateFriendInfo", post, "group/updateFriendInfo",
            [] { ApiGroup::updateFriendInfo("a1", "a2", cb()); }, { { "remark", "a2" }, { "id", "a1" }, P } },
        { "ApiGroup::addFriend", post, "group/addFriend",
            [] { ApiGroup::addFriend("a1", "138-0000-0001", "a3", cb()); },
            { { "phone", "13800000001" }, { "nickName", "a1" }, { "friendUserId", "a3" }, P } },
        { "ApiGroup::getGroupUserList", post, "group/getGroupUserList", [] { ApiGroup::getGroupUserList("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiGroup::updateGroup", post, "group/updateGroup", [] { ApiGroup::updateGroup("a1", "a2", cb()); },
            { P, { "id", "a1" }, { "name", "a2" } } },
        { "ApiGroup::updateGroupUser", post, "group/updateGroupUser",
            [] { ApiGroup::updateGroupUser("a1", "a2", cb()); }, { P, { "id", "a1" }, { "nickName", "a2" } } },
        { "ApiGroup::deleteUser", post, "group/deleteUser", [] { ApiGroup::deleteUser("a1", "a2", cb()); },
            { P, { "id", "a1" }, { "groupUserId", "a2" } } },
        { "ApiGroup::addUser", post, "group/addUser", [] { ApiGroup::addUser("a1", "a2", cb()); },
            { P, { "id", "a1" }, { "groupUserId", "a2" } } },
        { "ApiGroup::createGroup", post, "group/createGroup", [] { ApiGroup::createGroup("a1", cb()); },
            { P, { "groupUserId", "a1" } } },
        { "ApiFamily::getFamilyList", post, "family/getFamilyList", [] { ApiFamily::getFamilyList("a1", cb()); },
            { P, { "studentId", "a1" } } },
        { "ApiFamily::addFamily", post, "family/addFamily",
            [] { ApiFamily::addFamily("a1", "0086 138 0000 0001", 103, "a4", "a5", "a6", cb()); },
            { P, { "nickName", "a1" }, { "phone", "13800000001" }, { "flag", "103" }, { "studentId", "a4" },
                { "studentName", "a5" }, { "schoolId", "a6" } } },
    };
}

// Apimornexamina, Apimorncheck, ApiIndex
std::vector<Row> mornexaminaRows()
{
    // The class does not tell the path: Apimorncheck posts to morncheck/ for getMornCheckInfo but
    // to mornexamina/ for signInByQR. Nor does the group have one source for the school:
    // getMornExaminaList expects the argument a2, qrcodeLeaveSchool the session's S. Keys are
    // compared letter by letter, and updateMornCheckInfo sends StudentIds with a capital S where
    // updateFoodTag sends studentIds.
    return {
        { "Apimornexamina::getMornExaminaList", list, "mornexamina/getMornExaminaList",
            [] { Apimornexamina::getMornExaminaList("a1", "a2", 103, del()); },
            { P, { "classId", "a1" }, { "schoolId", "a2" }, { "status", "103" } } },
        { "Apimornexamina::qrcodeLeaveSchool", post, "mornexamina/qrcodeLeaveSchool",
            [] { Apimornexamina::qrcodeLeaveSchool("a1", cb()); }, { P, SCH, { "qrCode", "a1" } } },
        { "Apimornexamina::updateMornByHealth", post, "mornexamina/updateMornByHealth",
            [] { Apimornexamina::updateMornByHealth("a1", "a2", "a3", "a4", 105, "a6", cb()); },
            { P, { "status", "105" }, { "remark", "a6" }, { "classId", "a2" }, { "schoolId", "a3" },
                { "studentId", "a1" } } },
        { "Apimornexamina::updateMornInfoTag", post, "mornexamina/updateMornInfoTag",
            [] { Apimornexamina::updateMornInfoTag("a1", "a2", "a3", "a4", "a5", cb()); },
            { P, { "classId", "a1" }, { "schoolId", "a2" }, { "studentIds", "a3" }, { "tag", "a4" },
                { "type", "a5" } } },
        { "Apimornexamina::saveMedRecordByHealth", post, "mornexamina/saveMedRecordByHealth",
            [] { Apimornexamina::saveMedRecordByHealth("a1", "a2", "a3", "a4", cb()); },
            { P, { "imgUrls", "a4" }, { "classId", "a2" }, { "schoolId", "a3" }, { "studentId", "a1" } } },
        { "Apimornexamina::getMedicineListWithStudentId", list, "mornexamina/getMedicineList",
            [] { Apimornexamina::getMedicineListWithStudentId("a1", del()); }, { P, SCH, { "studentId", "a1" } } },
        { "Apimorncheck::getMornCheckInfo", post, "morncheck/getMornCheckInfo",
            [] { Apimorncheck::getMornCheckInfo("a1", "a2", cb()); },
            { P, { "classId", "a1" }, { "schoolId", "a2" } } },
        { "Apimorncheck::updateMornCheckInfo", post, "morncheck/updateMornCheckInfo",
            [] { Apimorncheck::updateMornCheckInfo("a1", "a2", "a3", "a4", cb()); },
            { P, { "StudentIds", "a1" }, { "operType", "a2" }, { "classId", "a3" }, { "schoolId", "a4" } } },
        { "Apimorncheck::signInByQR", post, "mornexamina/signInByQR", [] { Apimorncheck::signInByQR("a1", cb()); },
            { P, SCH, { "qrCode", "a1" } } },
        { "Apimorncheck::getMornExaminaInfo(callback)", post, "mornexamina/getMornExaminaInfo",
            [] { Apimorncheck::getMornExaminaInfo("a1", cb()); }, { P, { "classId", "a1" }, SCH } },
        { "Apimorncheck::getMornExaminaInfo(delegate)", list, "mornexamina/getMornExaminaInfo",
            [] { Apimorncheck::getMornExaminaInfo("a1", del()); }, { P, { "classId", "a1" }, SCH } },
        { "Apimorncheck::getTodayMornInfo", post, "mornexamina/getTodayMornInfo",
            [] { Apimorncheck::getTodayMornInfo(cb()); }, { P, SCH } },
        { "Apimorncheck::getMornExaminaData", post, "mornexamina/getMornExaminaData",
            [] { Apimorncheck::getMornExaminaData(cb()); }, { P, SCH } },
        { "Apimorncheck::updateMornByAdviser", post, "mornexamina/updateMornByAdviser",
            [] { Apimorncheck::updateMornByAdviser("a1", "a2", cb()); },
            { P, SCH, { "classId", "a1" }, { "operTypes", "a2" } } },
        { "Apimorncheck::updateFoodTag", post, "mornexamina/updateFoodTag",
            [] { Apimorncheck::updateFoodTag("a1", "a2", "a3", 104, 105, cb()); },
            { P, SCH, { "classId", "a1" }, { "studentIds", "a2" }, { "otherStudentIds", "a3" }, { "tag", "104" },
                { "type", "105" } } },
        { "ApiIndex::getProviderHomePage", post, "home/getProviderHomePage",
            [] { ApiIndex::getProviderHomePage(cb()); }, { P, SCH } },
    };
}

// Apistudentinfo
std::vector<Row> studentinfoRows()
{
    // getClassInfo has a callback and a delegate overload on one path, so cb() or del() decides
    // which one a row reaches; getSchoolListCB has a name of its own for the same purpose. In
    // changeClass the new class is third and the old one fifth, so newClassId is a3 and oldClassId
    // a5. deleteStudent and deleteClassMember expect the same keys and values, which leaves the
    // path to tell them apart.
    return {
        { "Apistudentinfo::getClassInfo(callback)", post, "studentinfo/getClassInfo",
            [] { Apistudentinfo::getClassInfo("a1", cb()); }, { { "classId", "a1" }, P } },
        { "Apistudentinfo::getClassInfo(delegate)", list, "studentinfo/getClassInfo",
            [] { Apistudentinfo::getClassInfo("a1", del()); }, { { "classId", "a1" }, P } },
        { "Apistudentinfo::getClassList", post, "studentinfo/getClassList",
            [] { Apistudentinfo::getClassList("a1", cb()); }, { { "schoolId", "a1" }, P } },
        { "Apistudentinfo::addStudentInfo", post, "studentinfo/addStudentInfo",
            [] { Apistudentinfo::addStudentInfo("a1", "a2", "a3", "a4", cb()); },
            { P, { "classId", "a1" }, { "childName", "a2" }, { "keeperMobile", "a3" }, { "othKeeperMobile", "a4" } } },
        { "Apistudentinfo::getStudentInfo", post, "studentinfo/getStudentInfo",
            [] { Apistudentinfo::getStudentInfo("a1", 102, cb()); }, { { "id", "a1" }, { "stepType", "102" }, P } },
        { "Apistudentinfo::updateStudentInfo", uploadRelative, "studentinfo/updateStudentInfo",
            [] {
                // After the picture and the pair, stepType comes before id, as in the record, and
                // the comparison holds the upload to that order. The address is relative here,
                // while the child uploads of ApiProvider expect the full one.
                Apistudentinfo::updateStudentInfo(
                    rec({ { "stepType", "2" }, { "id", "9" }, { "image", "old" } }), img("x"), ucb());
            },
            { { "image", "<data:x>" }, P, { "stepType", "2" }, { "id", "9" } } },
        { "Apistudentinfo::getSchoolList", list, "studentinfo/getSchoolList",
            [] { Apistudentinfo::getSchoolList(del()); }, { P } },
        { "Apistudentinfo::getSchoolListCB", post, "studentinfo/getSchoolList",
            [] { Apistudentinfo::getSchoolListCB(cb()); }, { P } },
        { "Apistudentinfo::deleteStudent", post, "studentinfo/deleteStudent",
            [] { Apistudentinfo::deleteStudent("a1", "a2", "a3", "a4", cb()); },
            { P, { "studentIds", "a1" }, { "userIds", "a2" }, { "classId", "a3" }, { "schoolId", "a4" } } },
        { "Apistudentinfo::getChildInfo", post, "studentinfo/getChildInfo",
            [] { Apistudentinfo::getChildInfo("a1", cb()); }, { { "id", "a1" }, P } },
        { "Apistudentinfo::changeClass", post, "studentinfo/changeClass",
            [] { Apistudentinfo::changeClass("a1", "a2", "a3", "a4", "a5", cb()); },
            { P, { "studentIds", "a1" }, { "userIds", "a2" }, { "newClassId", "a3" }, { "schoolId", "a4" },
                { "oldClassId", "a5" } } },
        { "Apistudentinfo::deleteClassMember", post, "studentinfo/deleteClassMember",
            [] { Apistudentinfo::deleteClassMember("a1", "a2", "a3", "a4", cb()); },
            { P, { "studentIds", "a1" }, { "userIds", "a2" }, { "classId", "a3" }, { "schoolId", "a4" } } },
        { "Apistudentinfo::getClassListByGrade", post, "studentinfo/getClassListByGrade",
            [] { Apistudentinfo::getClassListByGrade("a1", "a2", cb()); },
            { P, { "gradeId", "a1" }, { "schoolId", "a2" } } },
        { "Apistudentinfo::upgradeClass", post, "studentinfo/upgradeClass",
            [] { Apistudentinfo::upgradeClass("a1", "a2", cb()); }, { P, { "gradeId", "a1" }, { "id", "a2" } } },
    };
}

// ApiDict
std::vector<Row> dictRows()
{
    // Several lookups expect their arguments alone: getCategoryList, convertCommunity,
    // getAssociateDict, getBusinessList and getRegionList fail if a session pair is added.
    // saveDataAddress takes the address before the name, so address is a1 and name a2.
    // getRegionList sends its integer as level, but getDataWithLevel sends it as type, whatever
    // the name suggests. getClassList goes to an activity/ path.
    return {
        { "ApiDict::getCategoryList(callback)", post, "dict/getCategoryList",
            [] { ApiDict::getCategoryList("a1", cb()); }, { { "id", "a1" } } },
        { "ApiDict::getCategoryList(delegate)", list, "dict/getCategoryList",
            [] { ApiDict::getCategoryList("a1", del()); }, { { "id", "a1" } } },
        { "ApiDict::convertCommunity", post, "dict/convertCommunity", [] { ApiDict::convertCommunity(1.5, 2.5, cb()); },
            { { "lat", "1.5" }, { "lng", "2.5" } } },
        { "ApiDict::getAssociateDict", post, "dict/getAssociateDict",
            [] { ApiDict::getAssociateDict(101, 2.5, 3.5, "a4", cb()); },
            { { "lat", "2.5" }, { "lng", "3.5" }, { "type", "101" }, { "key", "a4" } } },
        { "ApiDict::saveDataAddress", post, "dict/saveDataAddress",
            [] { ApiDict::saveDataAddress("a1", "a2", 103, 4.5, 5.5, cb()); },
            { P, { "name", "a2" }, { "address", "a1" }, { "addressType", "103" }, { "lat", "4.5" },
                { "lng", "5.5" } } },
        { "ApiDict::getDict(delegate)", list, "dict/getDict", [] { ApiDict::getDict(101, del()); },
            { { "type", "101" }, P } },
        { "ApiDict::getDict(callback)", post, "dict/getDict", [] { ApiDict::getDict(101, cb()); },
            { { "type", "101" }, P } },
        { "ApiDict::getClassList", post, "activity/getClassList", [] { ApiDict::getClassList("a1", cb()); },
            { { "schoolId", "a1" }, P } },
        { "ApiDict::getUserIdentity", list, "dict/getUserIdentity", [] { ApiDict::getUserIdentity(del()); }, { P } },
        { "ApiDict::getBusinessList", post, "dict/getBusinessList", [] { ApiDict::getBusinessList("a1", cb()); },
            { { "id", "a1" } } },
        { "ApiDict::getRegionList", list, "dict/getRegionList", [] { ApiDict::getRegionList(101, "a2", del()); },
            { { "level", "101" }, { "id", "a2" } } },
        { "ApiDict::getDataWithLevel", post, "dict/getDataWithLevel", [] { ApiDict::getDataWithLevel(101, cb()); },
            { { "type", "101" }, P } },
        { "ApiDict::getProviderName", post, "dict/getProviderName", [] { ApiDict::getProviderName("a1", cb()); },
            { P, { "key", "a1" } } },
    };
}

// ApiLeave
std::vector<Row> leaveRows()
{
    // The two getLeaveList forms differ in more than the kind. The callback form takes student and
    // school as arguments and sends no class; the delegate form reads student, school and class
    // from the session. leave/getLeaveListForOrg also serves two operations: one sends operType,
    // the other a class and a page, with 102 as pageno and 103 as pagesize. getTeacherList and
    // getTeacherListForClassGroup differ in kind alone.
    return {
        { "ApiLeave::getLeaveList(callback)", post, "leave/getLeaveList",
            [] { ApiLeave::getLeaveList("a1", "a2", cb()); }, { P, { "studentId", "a1" }, { "schoolId", "a2" } } },
        { "ApiLeave::getLeaveList(delegate)", list, "leave/getLeaveList", [] { ApiLeave::getLeaveList(del()); },
            { P, STU, SCH, CLS } },
        { "ApiLeave::requestForLeave", post, "leave/requestForLeave",
            [] {
                // The record counts as the first argument, so student and school read a2 and a3.
                // The class is not passed and comes from the session as C. The added keys stay in
                // the record, so the call needs a new one each time.
                ApiLeave::requestForLeave(rec({ { "reason", "r" } }), "a2", "a3", cb());
            },
            { { "reason", "r" }, P, { "studentId", "a2" }, { "schoolId", "a3" }, CLS } },
        { "ApiLeave::modifyLeaveInfo", post, "leave/modifyLeaveInfo",
            [] {
                // The second argument becomes id and the third motifyType, a key that is compared
                // exactly as spelled.
                ApiLeave::modifyLeaveInfo(rec({ { "reason", "r" } }), "a2", "a3", cb());
            },
            { { "reason", "r" }, P, { "id", "a2" }, { "motifyType", "a3" } } },
        { "ApiLeave::getLeaveListForOrg", list, "leave/getLeaveListForOrg",
            [] { ApiLeave::getLeaveListForOrg(101, del()); }, { P, { "operType", "101" } } },
        { "ApiLeave::classGroupGetLeaveListForOrg", list, "leave/getLeaveListForOrg",
            [] { ApiLeave::classGroupGetLeaveListForOrg("a1", 102, 103, del()); },
            { P, { "classId", "a1" }, { "pageno", "102" }, { "pagesize", "103" } } },
        { "ApiLeave::approvalLeave", post, "leave/approvalLeave", [] { ApiLeave::approvalLeave("a1", "a2", cb()); },
            { P, { "ids", "a1" }, { "status", "a2" } } },
        { "ApiLeave::getLeaveInfo", post, "leave/getLeaveInfo", [] { ApiLeave::getLeaveInfo("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiLeave::getTeacherList", post, "leave/getTeacherList", [] { ApiLeave::getTeacherList(cb()); },
            { P, STU, SCH } },
        { "ApiLeave::getTeacherListForClassGroup", list, "leave/getTeacherList",
            [] { ApiLeave::getTeacherListForClassGroup(del()); }, { P, STU, SCH } },
    };
}

// ApiRecipe, ApiGrowth, ApiPoint
std::vector<Row> recipeRows()
{
    // The shorter sendGrowthRecord sends the session's student under studentIds. STU would expand
    // to studentId, so the row writes the literal ST, which must match signIn. The third argument
    // of getGrowthList is type in the short form and studentId in the long one, where type becomes
    // a4. getRecipeList has the page first, so 101 is pageno; getPointDetail has the size first,
    // so there 101 is pagesize.
    return {
        { "ApiRecipe::getRecipeList", list, "recipe/getRecipeList", [] { ApiRecipe::getRecipeList(101, 102, del()); },
            { { "pageno", "101" }, { "pagesize", "102" }, P, SCH } },
        { "ApiRecipe::getRecipeMsgById", post, "recipe/getRecipeMsgById",
            [] { ApiRecipe::getRecipeMsgById("a1", cb()); }, { { "id", "a1" }, P } },
        { "ApiRecipe::saveRecipeMsg", post, "recipe/saveRecipeMsg", [] { ApiRecipe::saveRecipeMsg("a1", "a2", cb()); },
            { { "messageContent", "a1" }, { "imgUrls", "a2" }, P, SCH } },
        { "ApiRecipe::addComment", post, "comment/addComment", [] { ApiRecipe::addComment("a1", 102, "a3", cb()); },
            { { "relatedId", "a1" }, { "content", "a3" }, { "type", "102" }, P } },
        { "ApiGrowth::sendGrowthRecord", post, "growth/sendGrowthRecord",
            [] { ApiGrowth::sendGrowthRecord(101, "a2", "a3", cb()); },
            { P, { "studentIds", "ST" }, { "type", "101" }, { "messageContent", "a2" }, { "imgUrls", "a3" } } },
        { "ApiGrowth::sendGrowthRecord(studentIds)", post, "growth/sendGrowthRecord",
            [] { ApiGrowth::sendGrowthRecord(101, "a2", "a3", "a4", cb()); },
            { P, { "studentIds", "a2" }, { "type", "101" }, { "messageContent", "a3" }, { "imgUrls", "a4" } } },
        { "ApiGrowth::getGrowthList", list, "growth/getGrowthList",
            [] { ApiGrowth::getGrowthList(101, 102, "a3", del()); },
            { P, STU, { "pageno", "101" }, { "pagesize", "102" }, { "type", "a3" } } },
        { "ApiGrowth::getGrowthList(studentId)", list, "growth/getGrowthList",
            [] { ApiGrowth::getGrowthList(101, 102, "a3", "a4", del()); },
            { P, { "pageno", "101" }, { "pagesize", "102" }, { "type", "a4" }, { "studentId", "a3" } } },
        { "ApiGrowth::getRelStudentIList", post, "growth/getRelStudentIList",
            [] { ApiGrowth::getRelStudentIList(cb()); }, { P, SCH } },
        { "ApiGrowth::deleteGrowthRecord", post, "growth/deleteGrowthRecord",
            [] { ApiGrowth::deleteGrowthRecord("a1", "a2", cb()); }, { P, { "studentId", "a1" }, { "id", "a2" } } },
        { "ApiPoint::getTotalPoint", post, "point/getTotalPoint", [] { ApiPoint::getTotalPoint(cb()); }, { P } },
        { "ApiPoint::getPointDetail", list, "point/getPointDetail",
            [] { ApiPoint::getPointDetail(101, 102, "a3", del()); },
            { { "pagesize", "101" }, { "pageno", "102" }, { "id", "a3" }, P } },
    };
}

// ApiRecruit
std::vector<Row> recruitRows()
{
    // updateCourseTitle takes the title first and the id second, copyCourse the other way round.
    // Both are texts, so a mix-up compiles and is noticed by the values a1 and a2.
    // changeCourseStatus sends true as status 1. getCourseInfo has an id here; variantRows calls
    // it with an empty one and expects no id key.
    return {
        { "ApiRecruit::getCourseList", list, "recruit/getCourseList", [] { ApiRecruit::getCourseList(del()); }, { P } },
        { "ApiRecruit::updateCourseTitle", post, "recruit/updateCourseTitle",
            [] { ApiRecruit::updateCourseTitle("a1", "a2", cb()); }, { { "id", "a2" }, { "title", "a1" }, P } },
        { "ApiRecruit::changeCourseStatus", post, "recruit/changeCourseStatus",
            [] { ApiRecruit::changeCourseStatus("a1", true, cb()); }, { { "id", "a1" }, { "status", "1" }, P } },
        { "ApiRecruit::copyCourse", post, "recruit/copyCourse", [] { ApiRecruit::copyCourse("a1", "a2", cb()); },
            { { "id", "a1" }, { "title", "a2" }, P } },
        { "ApiRecruit::getCourseInfo", post, "recruit/getCourseInfo", [] { ApiRecruit::getCourseInfo("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiRecruit::saveOrUpdateCourse", post, "recruit/saveOrUpdateCourse",
            [] {
                // The wizard's steps put the session pair into the record themselves.
                ApiRecruit::saveOrUpdateCourse(
                    rec({ { "userId", UserInfo::userId() }, { "userToken", UserInfo::userToken() }, { "title", "n" },
                        { "fromType", "1" } }),
                    cb());
            },
            { P, { "title", "n" }, { "fromType", "1" } } },
        { "ApiRecruit::deliverCourse", post, "recruit/deliverCourse", [] { ApiRecruit::deliverCourse("a1", cb()); },
            { P, { "id", "a1" } } },
    };
}

// ApiProvider
std::vector<Row> providerRows()
{
    // Two rules meet in this group. createTeacherInfo and createRelativeInfo send the record as
    // given, so the pair is expected because the row put it there. createChildrenInfo and
    // saveChildrenInfo add the pair themselves, and their records hold none. importChildren and
    // getChildrenInfo both send a2 as courseId, but a1 goes out as studentId in the first and as
    // id in the second.
    return {
        { "ApiProvider::getOtherCourseList", list, "provider/getOtherCourseList",
            [] { ApiProvider::getOtherCourseList("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiProvider::getTeacherList", list, "provider/getTeacherList",
            [] { ApiProvider::getTeacherList("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiProvider::getTeacherInfo", list, "provider/getTeacherInfo",
            [] { ApiProvider::getTeacherInfo("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiProvider::createTeacherInfo", post, "provider/createTeacherInfo",
            [] {
                // The member forms put the session pair into the record themselves.
                ApiProvider::createTeacherInfo(rec({ { "userId", UserInfo::userId() },
                                                   { "userToken", UserInfo::userToken() }, { "courseId", "k" } }),
                    cb());
            },
            { P, { "courseId", "k" } } },
        { "ApiProvider::getChildrenList", list, "provider/getChildrenList",
            [] { ApiProvider::getChildrenList("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiProvider::getChildrenInfo", list, "provider/getChildrenInfo",
            [] { ApiProvider::getChildrenInfo("a1", "a2", del()); }, { P, { "id", "a1" }, { "courseId", "a2" } } },
        { "ApiProvider::importChildren", post, "provider/importChildren",
            [] { ApiProvider::importChildren("a1", "a2", cb()); }, { P, { "studentId", "a1" }, { "courseId", "a2" } } },
        { "ApiProvider::getRelativeList", list, "provider/getRelativeList",
            [] { ApiProvider::getRelativeList("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiProvider::createChildrenInfo", uploadFull, "provider/createChildrenInfo",
            [] {
                // Compared in order: picture, the record's keys, session pair at the end.
                // ApiUser::updateUserInfo has the pair before the record's keys, so the two rows
                // must not be made alike. The old image text has to be gone.
                ApiProvider::createChildrenInfo(rec({ { "realName", "n" }, { "image", "old" } }), img("x"), ucb());
            },
            { { "image", "<data:x>" }, { "realName", "n" }, P } },
        { "ApiProvider::saveChildrenInfo", uploadFull, "provider/saveChildrenInfo",
            [] {
                // The id is part of the record, not an argument, and passes through between the
                // picture and the pair.
                ApiProvider::saveChildrenInfo(rec({ { "id", "9" }, { "image", "old" } }), img("x"), ucb());
            },
            { { "image", "<data:x>" }, { "id", "9" }, P } },
        { "ApiProvider::getRelativeInfo", list, "provider/getRelativeInfo",
            [] { ApiProvider::getRelativeInfo("a1", del()); }, { P, { "id", "a1" } } },
        { "ApiProvider::createRelativeInfo", post, "provider/createRelativeInfo",
            [] {
                // The member forms put the session pair into the record themselves.
                ApiProvider::createRelativeInfo(rec({ { "userId", UserInfo::userId() },
                                                    { "userToken", UserInfo::userToken() }, { "courseId", "k" } }),
                    cb());
            },
            { P, { "courseId", "k" } } },
    };
}

// ApiOrder
std::vector<Row> orderRows()
{
    // saveOrder ends in two integers, so orderType is 105 and quantity 106; swapping them would
    // compile but fail here. updateOrderStatus has its integer second, hence 102. The remark goes
    // out as userRemark when the order is saved and as orgRemark when its status changes.
    // userPhone is expected just as passed.
    return {
        { "ApiOrder::getOrderList", list, "order/getOrderList", [] { ApiOrder::getOrderList("a1", del()); },
            { { "id", "a1" }, P } },
        { "ApiOrder::saveOrder", post, "order/saveOrder",
            [] { ApiOrder::saveOrder("a1", "a2", "a3", "a4", 105, 106, cb()); },
            { { "id", "a1" }, P, { "userNickName", "a2" }, { "userPhone", "a3" }, { "userRemark", "a4" },
                { "orderType", "105" }, { "quantity", "106" } } },
        { "ApiOrder::getOrderInfo", post, "order/getOrderInfo", [] { ApiOrder::getOrderInfo("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiOrder::updateOrderStatus", post, "order/updateOrderStatus",
            [] { ApiOrder::updateOrderStatus("a1", 102, "a3", cb()); },
            { { "id", "a1" }, { "orderStatus", "102" }, { "orgRemark", "a3" }, P } },
        { "ApiOrder::payForOrder", post, "order/payForOrder", [] { ApiOrder::payForOrder("a1", cb()); },
            { { "id", "a1" }, P } },
    };
}

// ApiCourse, ApiInsurance
std::vector<Row> courseRows()
{
    // Both getCourseList forms must send the same seven arguments under the same keys; the kind is
    // the difference. Counting positions gives 2.5 and 3.5 for lat and lng, 104 for pageno and 105
    // for pagesize. In saveCourseComment the integer is rate and the text after it content.
    // buyCourse takes a delegate and is therefore expected as a list. The unsigned arguments of
    // getPolicyList come out as the plain texts 101 and 102.
    return {
        { "ApiCourse::getCourseList(delegate)", list, "course/getCourseList",
            [] { ApiCourse::getCourseList("a1", 2.5, 3.5, 104, 105, "a6", "a7", del()); },
            { { "categoryId", "a1" }, { "lat", "2.5" }, { "lng", "3.5" }, { "pageno", "104" }, { "pagesize", "105" },
                { "businessId", "a6" }, { "filterId", "a7" }, P } },
        { "ApiCourse::getCourseList(callback)", post, "course/getCourseList",
            [] { ApiCourse::getCourseList("a1", 2.5, 3.5, 104, 105, "a6", "a7", cb()); },
            { { "categoryId", "a1" }, { "lat", "2.5" }, { "lng", "3.5" }, { "pageno", "104" }, { "pagesize", "105" },
                { "businessId", "a6" }, { "filterId", "a7" }, P } },
        { "ApiCourse::clickCoursePraise", post, "course/clickCoursePraise",
            [] { ApiCourse::clickCoursePraise("a1", cb()); }, { { "id", "a1" }, P } },
        { "ApiCourse::getCourseInfo", post, "course/getCourseInfo", [] { ApiCourse::getCourseInfo("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiCourse::saveCourseComment", post, "course/saveCourseComment",
            [] { ApiCourse::saveCourseComment("a1", 102, "a3", cb()); },
            { { "id", "a1" }, { "content", "a3" }, { "rate", "102" }, P } },
        { "ApiCourse::getProviderInfo", post, "course/getProviderInfo", [] { ApiCourse::getProviderInfo("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiCourse::buyCourse", list, "course/buyCourse", [] { ApiCourse::buyCourse("a1", 102, del()); },
            { { "id", "a1" }, P, { "quantity", "102" } } },
        { "ApiCourse::getCourseCondition", list, "course/getCourseCondition",
            [] { ApiCourse::getCourseCondition(del()); }, { P } },
        { "ApiInsurance::getPolicyList", list, "insurance/getPolicyList",
            [] { ApiInsurance::getPolicyList(101u, 102u, del()); }, { P, { "pageno", "101" }, { "pagesize", "102" } } },
    };
}

// ApiSquare
std::vector<Row> squareRows()
{
    // getSquareList starts with the place, so lat is 1.5, lng 2.5 and the page 103. saveSquare has
    // no coordinates among its arguments: it takes the current location, so its row sets one
    // first.
    return {
        { "ApiSquare::getSquareList", list, "square/getSquareList",
            [] { ApiSquare::getSquareList(1.5, 2.5, 103, 104, del()); },
            { { "lat", "1.5" }, { "lng", "2.5" }, { "pageno", "103" }, { "pagesize", "104" }, P } },
        { "ApiSquare::getSquareMsg", post, "square/getSquareMsg", [] { ApiSquare::getSquareMsg("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiSquare::clickPraise", post, "square/clickPraise", [] { ApiSquare::clickPraise("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiSquare::saveSquareComment", post, "square/saveSquareComment",
            [] { ApiSquare::saveSquareComment("a1", "a2", cb()); }, { { "id", "a1" }, { "content", "a2" }, P } },
        { "ApiSquare::getSquareByUser", list, "square/getSquareByUser",
            [] { ApiSquare::getSquareByUser("a1", 102, 103, del()); },
            { { "id", "a1" }, P, { "pageno", "102" }, { "pagesize", "103" } } },
        { "ApiSquare::saveSquare", post, "square/saveSquare",
            [] {
                // Has to come before the post, which reads the place when called. The location
                // object is shared, and the variant row without a fix expects the default place,
                // so it would fail if this setting were still in force when it runs.
                BDLocation::sharedBDLocation()->setLocationForTesting(BDLocation::Coordinate { 1.5, 2.5 });
                ApiSquare::saveSquare(rec({ { "messageContent", "m" }, { "imgUrls", "i" } }), cb());
            },
            { { "messageContent", "m" }, { "imgUrls", "i" }, P, { "lat", "1.5" }, { "lng", "2.5" } } },
    };
}

// ApiDynamic
std::vector<Row> dynamicRows()
{
    // Both saveActivity forms post to one path, and the argument types choose between them: the
    // fifth argument is the title text in the first form and the integer classFlag in the second.
    // The title thus moves from a5 to a4, while teacherFlag stays 106 and classList a7. The
    // spelling getActivcityInfo is part of the path as well, so correcting it in the row would
    // break the match.
    return {
        { "ApiDynamic::getActivityList", list, "activity/getActivityList",
            [] { ApiDynamic::getActivityList(101, 102, 103, del()); },
            { P, SCH, STU, { "type", "101" }, { "pageno", "102" }, { "pagesize", "103" }, REL } },
        { "ApiDynamic::deleteActivity", post, "activity/deleteActivity", [] { ApiDynamic::deleteActivity("a1", cb()); },
            { { "id", "a1" }, P } },
        { "ApiDynamic::getActivcityInfo", post, "activity/getActivcityInfo",
            [] { ApiDynamic::getActivcityInfo("a1", cb()); }, { { "id", "a1" }, P, REL } },
        { "ApiDynamic::saveActivity(headCount)", post, "activity/saveActivity",
            [] { ApiDynamic::saveActivity(101, "a2", "a3", "a4", "a5", 106, "a7", "a8", "a9", cb()); },
            { { "type", "101" }, { "messageContent", "a2" }, { "imgUrls", "a3" }, { "headCount", "a4" },
                { "title", "a5" }, { "teacherFlag", "106" }, { "classList", "a7" }, { "startDateStr", "a8" },
                { "enrollEndDateStr", "a9" }, P, SCH } },
        { "ApiDynamic::saveActivity(classFlag)", post, "activity/saveActivity",
            [] { ApiDynamic::saveActivity(101, "a2", "a3", "a4", 105, 106, "a7", cb()); },
            { { "type", "101" }, { "messageContent", "a2" }, { "imgUrls", "a3" }, { "title", "a4" },
                { "classFlag", "105" }, { "teacherFlag", "106" }, { "classList", "a7" }, P, SCH } },
        { "ApiDynamic::joinActivity", post, "activity/joinActivity", [] { ApiDynamic::joinActivity("a1", cb()); },
            { { "id", "a1" }, P } },
    };
}

// ApiVideo
std::vector<Row> videoRows()
{
    // Both lists take the page first, so 101 is pageno and 102 pagesize. The lists and
    // createLssVideo send the session's school; reading or deleting one video sends the pair and
    // the id alone. getLssVideoList and getVideoList expect equal fields, so the path is what
    // tells them apart.
    return {
        { "ApiVideo::getLssVideoList", list, "video/getLssVideoList",
            [] { ApiVideo::getLssVideoList(101, 102, del()); },
            { P, SCH, { "pageno", "101" }, { "pagesize", "102" } } },
        { "ApiVideo::getVideoList", list, "video/getVideoList", [] { ApiVideo::getVideoList(101, 102, del()); },
            { P, SCH, { "pageno", "101" }, { "pagesize", "102" } } },
        { "ApiVideo::createLssVideo", post, "video/createLssVideo",
            [] { ApiVideo::createLssVideo("a1", "a2", "a3", "a4", cb()); },
            { P, SCH, { "title", "a1" }, { "imgUrl", "a2" }, { "startTime", "a3" }, { "endTime", "a4" } } },
        { "ApiVideo::getLssVideoinfo", post, "video/getLssVideoinfo", [] { ApiVideo::getLssVideoinfo("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiVideo::getVideoinfo", post, "video/getVideoinfo", [] { ApiVideo::getVideoinfo("a1", cb()); },
            { P, { "id", "a1" } } },
        { "ApiVideo::deleteLssVideo", post, "video/deleteLssVideo", [] { ApiVideo::deleteLssVideo("a1", cb()); },
            { P, { "id", "a1" } } },
    };
}

// ApiCourseware
std::vector<Row> coursewareRows()
{
    // getCoursewareList has id and rangeId before the type, so the type is 103 and the paging 104
    // and 105; the other three lists start with the type, which is then 101. In all four the size
    // comes before the page. getCoursewareRankList and downloadCourseware do not send the school,
    // so SCH must stay out of their rows.
    return {
        { "ApiCourseware::getCoursewareHomePage", post, "courseware/getCoursewareHomePage",
            [] { ApiCourseware::getCoursewareHomePage(cb()); }, { P, SCH } },
        { "ApiCourseware::getCoursewareList", list, "courseware/getCoursewareList",
            [] { ApiCourseware::getCoursewareList("a1", "a2", 103, 104, 105, del()); },
            { P, SCH, { "type", "103" }, { "id", "a1" }, { "rangeId", "a2" }, { "pagesize", "104" },
                { "pageno", "105" } } },
        { "ApiCourseware::getCoursewareRankList", list, "courseware/getCoursewareRankList",
            [] { ApiCourseware::getCoursewareRankList(101, 102, 103, del()); },
            { P, { "type", "101" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiCourseware::getCoursewareFamousList", list, "courseware/getCoursewareFamousList",
            [] { ApiCourseware::getCoursewareFamousList(101, 102, 103, del()); },
            { P, SCH, { "type", "101" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiCourseware::getMyCoursewareList", list, "courseware/getMyCoursewareList",
            [] { ApiCourseware::getMyCoursewareList(101, 102, 103, del()); },
            { P, SCH, { "type", "101" }, { "pagesize", "102" }, { "pageno", "103" } } },
        { "ApiCourseware::downloadCourseware", post, "courseware/downloadCourseware",
            [] { ApiCourseware::downloadCourseware("a1", cb()); }, { P, { "id", "a1" } } },
        { "ApiCourseware::getCoursewareInfo", post, "courseware/getCoursewareInfo",
            [] { ApiCourseware::getCoursewareInfo("a1", cb()); }, { P, SCH, { "id", "a1" } } },
    };
}

} // namespace

// Joins the groups into one table, built anew on each call. ApiOperationsTest requires the names
// to be unique across the groups and the total to be 238, so adding or removing a row means
// changing that number too. Building the table sends nothing; a request goes out when a row's call
// is invoked.
std::vector<Row> operationRows()
{
    // A function per group of operations: one initializer of every row took
    // minutes to compile under the sanitizers.
    std::vector<Row> rows;
    // A new group function must be named here, or its rows are not run. The braces form an
    // initializer_list of function pointers, so the functions must share one signature. The vector
    // that group() returns lives until the inner loop ends, which allows its rows to be moved out
    // instead of copied.
    for (auto group : { userRows, utilRows, uploadRows, shareRows, classGroupRows, praiseRows, snsRows, groupRows,
             mornexaminaRows, studentinfoRows, dictRows, leaveRows, recipeRows, recruitRows, providerRows, orderRows,
             courseRows, squareRows, dynamicRows, videoRows, coursewareRows })
        for (Row& row : group())
            rows.push_back(std::move(row));
    return rows;
}

// Cases where the value of an argument changes which keys go out, or lies at an edge such as
// empty, zero or no picture. They repeat operations from operationRows, so adding them there would
// upset its count of 238.
std::vector<Row> variantRows()
{
    // Whether an empty value is sent or left out depends on the operation, so a rule must not be
    // carried from one row to another. login drops a std::nullopt phone but sends "" as an empty
    // one. ApiRecruit::getCourseInfo drops an empty id, ApiCourse::getCourseInfo sends it. A
    // pageno of 0 goes out as 0, yet group type 0 in getMsgHome leaves groupType out. False drops
    // type in getNewMsg, but is sent as status 0 in changeCourseStatus.
    return {
        { "a nil text leaves its key out", post, "user/login", [] { ApiUser::login(std::nullopt, "a2", cb()); },
            { { "password", "a2" } } },
        { "an empty text is sent empty", post, "user/login", [] { ApiUser::login("", "a2", cb()); },
            { { "phone", "" }, { "password", "a2" } } },
        { "an integer 0 is sent", list, "user/getFeedbackList", [] { ApiUser::getFeedbackList(0, 10, del()); },
            { P, { "pageno", "0" }, { "pagesize", "10" } } },
        { "an upload without data keeps its other parts", uploadFull, "upload/getImageUrl",
            [] { ApiUpload::getImageUrl(8, std::nullopt, ucb()); }, { { "type", "8" }, P } },
        { "feedback with a video", post, "user/addFeedback", [] { ApiUser::addFeedback("a1", "a2", 2, "a4", cb()); },
            { P, { "videoUrl", "a4" }, { "content", "a1" }, { "contact", "a2" }, { "type", "2" } } },
        { "a video post without a task", post, "classgroup/saveClassMsg",
            [] { ApiClassGroup::saveClassMsgWithType(2, "a2", "a3", cb()); },
            { P, CLS, SCH, { "videoUrl", "a2" }, { "content", "a3" }, { "type", "2" } } },
        { "a video task message", post, "classgroup/saveTaskMsg",
            [] { ApiClassGroup::saveTaskMsg(2, "a2", "a3", "a4", 0, cb()); },
            { P, CLS, SCH, { "videoUrl", "a2" }, { "content", "a3" }, { "type", "2" }, { "taskId", "a4" },
                { "flag", "0" } } },
        { "a private chat, every message", post, "sns/getMsgList",
            [] { ApiSns::getMsgList("a1", "a2", false, false, "a5", cb()); },
            { P, { "firstId", "a2" }, { "seeUserId", "a5" }, { "pagesize", "10" }, { "chatUserId", "a1" } } },
        { "new messages, every message", post, "sns/getNewMsg",
            [] { ApiSns::getNewMsg("a1", "a2", false, "a4", cb()); },
            { P, { "groupId", "a1" }, { "lastId", "a2" }, { "seeUserId", "a4" } } },
        { "sending, every message", post, "sns/sendMsg",
            [] { ApiSns::sendMsg("a1", "a2", false, "a4", "a5", "a6", 1, "a8", cb()); },
            { P, { "groupId", "a1" }, { "lastId", "a2" }, { "seeUserId", "a4" }, { "content", "a5" },
                { "imgUrls", "a6" }, { "contentType", "1" }, { "seconds", "a8" } } },
        { "the message home of group type 0", list, "sns/getMsgHome", [] { ApiSns::getMsgHome(0, 2.5, 3.5, del()); },
            { { "lat", "2.5" }, { "lng", "3.5" }, P } },
        { "a message without pictures", post, "sns/sendMsgToUser", [] { ApiSns::sendMsgToUser("a1", "a2", "", cb()); },
            { P, { "ids", "a1" }, { "content", "a2" } } },
        { "leaving the family group", post, "group/changeRelativeGroupStatus",
            [] { ApiGroup::changeRelativeGroupStatus("a1", false, cb()); }, { { "isAdd", "0" }, { "id", "a1" }, P } },
        { "pausing a course", post, "recruit/changeCourseStatus",
            [] { ApiRecruit::changeCourseStatus("a1", false, cb()); }, { { "id", "a1" }, { "status", "0" }, P } },
        { "a new course has no id", post, "recruit/getCourseInfo", [] { ApiRecruit::getCourseInfo("", cb()); }, { P } },
        { "the course display sends the id as given", post, "course/getCourseInfo",
            [] { ApiCourse::getCourseInfo("", cb()); }, { { "id", "" }, P } },
        { "a business licence goes only with a head picture", uploadRelative, "user/modifyUserInfo",
            [] {
                // The business picture is given but the head picture is not, and neither part is
                // expected. The pair and the record still go out as a multipart request.
                ApiUser::modifyUserInfo(rec({ { "nickName", "n" } }), std::nullopt, img("b"), ucb());
            },
            { P, { "nickName", "n" } } },
        { "personal data without pictures", uploadRelative, "user/modifyUserInfo",
            [] {
                // Without a new picture the headImgUrl text stays in the record and is sent.
                // updateUserInfo differs: it takes the image key out even when no picture is
                // given.
                ApiUser::modifyUserInfo(rec({ { "headImgUrl", "http://h" } }), std::nullopt, std::nullopt, ucb());
            },
            { P, { "headImgUrl", "http://h" } } },
        { "push registration without a device token", post, "util/addRegTarget",
            [] { ApiUtil::addRegTarget("a1", "", cb()); },
            { P, { "regCheck", pushCheck("a1") }, { "regId", "a1" }, { "clientType", "2" } } },
        { "the square without a fix sends the default place", post, "square/saveSquare",
            [] {
                // No location is set here, so the shared location must hold no fix when this row
                // runs. The expected coordinates go through DataValueText::fromDouble, so the row
                // checks the two numbers without tying itself to the digits of their text.
                ApiSquare::saveSquare(rec({ { "messageContent", "m" } }), cb());
            },
            { { "messageContent", "m" }, P, { "lat", DataValueText::fromDouble(31.217464) },
                { "lng", DataValueText::fromDouble(121.618784) } } },
    };
}

} // namespace api_test
