// The user's profile: basic information and personal data, the review states,
// identity verification with certificate photos, and the provider advert with
// its promotion pictures. Everything is kept on the caller's stored record.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PngPicture.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/Text.h"
#include "shared/api/ApiPaths.h"

#include <string>
#include <vector>

namespace {

using Access = OperationTable::Access;

// The bound is inclusive: a picture of exactly 4194304 bytes is still accepted by keptPicture.
constexpr std::size_t kMaxPictureBytes = 4 * 1024 * 1024;
constexpr std::size_t kMaxAdPictures = 9;
constexpr std::size_t kMaxIntroduction = 1000;
// The state a successful submission sets; it must stay equal to the case in reviewText that
// answers "审核中".
constexpr int kInReview = 2;

// Turns a stored state into the text shown for it; a value outside 1 to 3 reads as not filled in.
const char* reviewText(int flag)
{
    switch (flag) {
    case 3:
        return "已通过";
    case 2:
        return "审核中";
    case 1:
        return "已填写";
    default:
        return "未填写";
    }
}

// The caller's stored record, given its demo profile (profiles.json) the
// first time a profile operation reads it.
DataItem& profileOf(ApiCall& call)
{
    DataItem& user = *call.user;
    if (user.getBool("profileLoaded"))
        return user;
    // Marked before the lookup, so an account without a demo profile is not searched for again
    // either.
    user.setBool(true, "profileLoaded");
    auto demo = call.school.collection("profiles")->firstItemMatchesValue(user.getString("userId"), "userId");
    if (demo) {
        // Only keys the user lacks are taken over, so values already on the record win over the
        // demo ones.
        for (const char* key : { "sex", "userType", "userTypeStr", "basicFlag", "providerName" }) {
            if (demo->hasKey(key) && !user.hasKey(key))
                user.setObject(demo->getObject(key), key);
        }
        // The sub-records are copied, as later edits to the user's identity or advert must not
        // reach the demo collection.
        for (const char* key : { "identity", "organAd" }) {
            if (auto record = demo->getDataItem(key); record && !user.getDataItem(key))
                user.setDataItem(record->copy(), key);
        }
    }
    return user;
}

// The sub-record `key` of the user's stored record, made on first use.
DataItemPtr part(DataItem& user, const char* key)
{
    // Callers write through the returned record and never set it back, so it has to be the one
    // attached to the user.
    auto record = user.getDataItem(key);
    if (!record) {
        record = DataItem::create();
        user.setDataItem(record, key);
    }
    return record;
}

// The first empty key of `keys`, as the service's missing-key envelope.
DataResultPtr missing(const ApiCall& call, std::initializer_list<const char*> keys)
{
    // The keys are tried in the order given and the first gap is reported; a null result means
    // that none is missing.
    for (const char* key : keys) {
        // Trimmed first, so a value of spaces alone counts as missing.
        if (NSStringMisc::trim(call.param(key)).empty())
            return ApiReply::failure(std::string("缺少参数：") + key);
    }
    return nullptr;
}

// Keeps the picture part `name` and answers its address; "" without one;
// nullopt (and `refused` set) for a part that is not a picture or that the
// uploader's bound refuses.
std::optional<std::string> keptPicture(ApiCall& call, const char* name, DataResultPtr& refused)
{
    // The result has three forms: an address for a kept picture, an empty string when nothing was
    // sent, and nullopt with `refused` filled in. Callers must test for nullopt before they look
    // at the string.
    const UploadedFile* file = call.file(name);
    if (!file || file->bytes.empty())
        return std::string();
    // The kind is judged by the leading bytes, not by a file name or a declared type.
    if (file->bytes.size() > kMaxPictureBytes || !PngPicture::contentType(file->bytes).starts_with("image/")) {
        refused = ApiReply::failure("只能上传4MB以内的图片");
        return std::nullopt;
    }
    // The keeper is passed along so that the upload can be counted against it; a refusal text from
    // there goes to the client unchanged.
    auto kept = call.school.addUpload(file->bytes, uploadKeeper(call));
    if (!kept.refusal.empty()) {
        refused = ApiReply::failure(kept.refusal);
        return std::nullopt;
    }
    // The address ends in .png whatever format was uploaded. modifyUserInfo accepts only addresses
    // with this same "/img/" beginning, so the two must change together.
    return call.school.baseUrl() + "/img/" + kept.name + ".png";
}

// Sums up four flags in one state. A passed idFlag wins over everything: idFlag 3 with organFlag 2
// gives 3. Otherwise one flag in review is enough, so idFlag 0 with organFlag 2 gives 2. Other
// mixtures give 0, even organFlag 3 without idFlag 3.
int identityFlag(const DataItem& identity)
{
    if (identity.getInt("idFlag") == 3)
        return 3;
    for (const char* key : { "idFlag", "teaImgFlag", "proImgFlg", "organFlag" }) {
        if (identity.getInt(key) == kInReview)
            return kInReview;
    }
    return 0;
}

DataResultPtr getUserInfoStatus(ApiCall& call)
{
    DataItem& user = profileOf(call);
    const int basic = user.getInt("basicFlag");
    // part makes an absent sub-record, so an account that never submitted anything can be read
    // here without a null check.
    const int identity = identityFlag(*part(user, "identity"));
    const int advert = part(user, "organAd")->getInt("adFlag");
    return ApiReply::detail(DataItem::fromDictionary(
        { { "basicFlag", basic }, { "basicFlagStr", reviewText(basic) }, { "identityFlag", identity },
            { "identityFlagStr", reviewText(identity) }, { "adFlag", advert }, { "adFlagStr", reviewText(advert) } }));
}

// Saves the basic information and sends it to review. The checks come before the first write, so a
// refused request leaves the profile fields as they were.
DataResultPtr updateUserInfo(ApiCall& call)
{
    if (auto refused = missing(call, { "realName", "nickName", "sex", "userTypeStr" }))
        return refused;
    DataResultPtr refused;
    auto picture = keptPicture(call, "image", refused);
    if (!picture)
        return refused;
    DataItem& user = profileOf(call);
    // A picture is needed only when the record has none yet; otherwise the earlier one stays.
    if (picture->empty() && user.getString("headImgUrl").empty())
        return ApiReply::failure("请选择一个头像");
    for (const char* key : { "realName", "nickName", "sex", "userType", "userTypeStr" })
        user.setString(NSStringMisc::trim(call.param(key)), key);
    if (!picture->empty())
        user.setString(*picture, "headImgUrl");
    // Each save starts a new review, also when the state had been passed before.
    user.setInt(kInReview, "basicFlag");
    return ApiReply::success("保存成功");
}

// Gives the title for a role id; an id not listed here, an empty one included, falls back to the
// general word for staff.
std::string roleName(const std::string& roleId)
{
    if (roleId == "4")
        return "校长";
    if (roleId == "5")
        return "老师";
    if (roleId == "7")
        return "保健医生";
    return "教职工";
}

// The institution the account works for: a staff member's is the school,
// whatever the profile was given at registration.
std::string institutionName(ApiCall& call, const DataItem& user)
{
    // Membership is checked on each call, so the answer follows the user's present state and not a
    // stored name.
    return call.school.isMember(user) ? call.school.schoolName() : user.getString("providerName");
}

DataResultPtr accessUserInfo(ApiCall& call)
{
    const DataItem& user = profileOf(call);
    return ApiReply::detail(DataItem::fromDictionary(
        { { "nickName", user.getString("nickName") }, { "headImgUrl", user.getString("headImgUrl") },
            { "sex", user.getString("sex") }, { "phone", user.getString("phone") },
            { "providerName", institutionName(call, user) }, { "roleName", roleName(user.getString("roleId")) } }));
}

// Changes nickname, picture and sex only. Unlike updateUserInfo it takes the picture as an address
// and leaves basicFlag alone, so no review begins.
DataResultPtr modifyUserInfo(ApiCall& call)
{
    if (auto refused = missing(call, { "nickName", "headImgUrl", "sex" }))
        return refused;
    std::string head = call.param("headImgUrl");
    // Only an address under this service's own picture path is taken, the form that keptPicture
    // hands out.
    if (!head.starts_with(call.school.baseUrl() + "/img/"))
        return ApiReply::failure("参数格式错误：headImgUrl");
    DataItem& user = profileOf(call);
    user.setString(NSStringMisc::trim(call.param("nickName")), "nickName");
    user.setString(head, "headImgUrl");
    user.setString(call.param("sex"), "sex");
    return ApiReply::success("保存成功");
}

DataResultPtr getUserIdentityStatus(ApiCall& call)
{
    auto identity = part(profileOf(call), "identity");
    auto detail = DataItem::create();
    // The flags are copied under their stored names; "proImgFlg" is spelled this way wherever it
    // is read or written, and must stay so.
    for (const char* key : { "idFlag", "teaImgFlag", "proImgFlg", "organFlag" })
        detail->setInt(identity->getInt(key), key);
    return ApiReply::detail(detail);
}

// verifyType picks which fields are returned and which flag goes with them. An unknown type
// returns from the switch, so flagKey is set whenever the code below it runs.
DataResultPtr getUserIdentityInfo(ApiCall& call)
{
    const int type = call.intParam("verifyType");
    auto identity = part(profileOf(call), "identity");
    auto detail = DataItem::create();
    std::vector<const char*> keys;
    const char* flagKey = nullptr;
    switch (type) {
    case 1:
        keys = { "idName", "idType", "idTypeStr", "idCard", "idImageUrl" };
        flagKey = "idFlag";
        break;
    case 2:
        keys = { "teacherImageUrl" };
        flagKey = "teaImgFlag";
        break;
    case 3:
        keys = { "professionImageUrl" };
        flagKey = "proImgFlg";
        break;
    case 4:
        keys = { "organName", "organCode", "organImageUrl", "businessCode", "businessImageUrl" };
        flagKey = "organFlag";
        break;
    default:
        return ApiReply::failure("参数格式错误：verifyType");
    }
    for (const char* key : keys)
        detail->setString(identity->getString(key), key);
    const int flag = identity->getInt(flagKey);
    // Type 1 is the exception: its state is stored as "idFlag" but answered as "basicFlag". The
    // other types answer under the stored name.
    detail->setInt(flag, type == 1 ? "basicFlag" : flagKey);
    auto reply = ApiReply::detail(detail);
    if (flag == kInReview)
        reply->setMessage("资料审核中，审核结果将在1-3个工作日内通知你。");
    return reply;
}

// Stores one kind of certificate, chosen by verifyType, and puts its flag in review. Within each
// case the identity fields are written only after the checks have passed, so a refusal does not
// leave them half changed.
DataResultPtr saveUserIdentityInfo(ApiCall& call)
{
    const int type = call.intParam("verifyType");
    auto identity = part(profileOf(call), "identity");
    DataResultPtr refused;
    switch (type) {
    case 1: {
        if ((refused = missing(call, { "idName", "idCard", "idTypeStr" })))
            return refused;
        auto photo = keptPicture(call, "image", refused);
        if (!photo)
            return refused;
        // On a second submission the text can be changed without sending the photo again, since
        // the stored one still counts.
        if (photo->empty() && identity->getString("idImageUrl").empty())
            return ApiReply::failure("请选择证件照片");
        for (const char* key : { "idName", "idType", "idTypeStr", "idCard" })
            identity->setString(NSStringMisc::trim(call.param(key)), key);
        if (!photo->empty())
            identity->setString(*photo, "idImageUrl");
        identity->setInt(kInReview, "idFlag");
        break;
    }
    case 2:
    case 3: {
        auto photo = keptPicture(call, "image", refused);
        if (!photo)
            return refused;
        // These two types consist of the photo alone, so a new one is required each time, unlike
        // types 1 and 4.
        if (photo->empty())
            return ApiReply::failure("请上传证件照片");
        identity->setString(*photo, type == 2 ? "teacherImageUrl" : "professionImageUrl");
        identity->setInt(kInReview, type == 2 ? "teaImgFlag" : "proImgFlg");
        break;
    }
    case 4: {
        if ((refused = missing(call, { "organName", "organCode", "businessCode" })))
            return refused;
        auto organ = keptPicture(call, "organImg", refused);
        if (!organ)
            return refused;
        auto business = keptPicture(call, "busImg", refused);
        if (!business)
            return refused;
        // Each of the two pictures may come from this request or from an earlier one. With a
        // stored organ picture and a new business one, the submission passes.
        if ((organ->empty() && identity->getString("organImageUrl").empty())
            || (business->empty() && identity->getString("businessImageUrl").empty()))
            return ApiReply::failure("请上传机构证件照片");
        for (const char* key : { "organName", "organCode", "businessCode" })
            identity->setString(NSStringMisc::trim(call.param(key)), key);
        if (!organ->empty())
            identity->setString(*organ, "organImageUrl");
        if (!business->empty())
            identity->setString(*business, "businessImageUrl");
        identity->setInt(kInReview, "organFlag");
        break;
    }
    default:
        return ApiReply::failure("参数格式错误：verifyType");
    }
    return ApiReply::success("提交成功，请等待审核");
}

// The advert's picture list, attached when absent so that addImage can append to it directly.
DataItemArrayPtr adPictures(DataItem& advert)
{
    auto pictures = advert.getDataItemArray("pic");
    if (!pictures) {
        pictures = DataItemArray::create();
        advert.setDataItemArray(pictures, "pic");
    }
    return pictures;
}

DataResultPtr getOrganAdInfo(ApiCall& call)
{
    auto advert = part(profileOf(call), "organAd");
    // Called for its effect: it adds the list if missing, so the copy made next carries "pic" even
    // when empty.
    adPictures(*advert);
    auto reply = ApiReply::detail(advert->copy());
    if (advert->getInt("adFlag") == kInReview)
        reply->setMessage("宣传信息审核中，审核通过后将展示给家长。");
    return reply;
}

DataResultPtr saveOrganAdInfo(ApiCall& call)
{
    if (auto refused = missing(call, { "name", "address", "phone", "desc" }))
        return refused;
    // Counted in UTF-16 units, not bytes: a common Chinese character counts as one, a character
    // beyond the basic plane as two. The text is measured before trimming, so outer spaces count.
    if (os::utf16Length(call.param("desc")) > kMaxIntroduction)
        return ApiReply::failure("机构介绍不能超过1000字");
    auto advert = part(profileOf(call), "organAd");
    // The pictures arrive through addImage in requests of their own, so at least one has to be
    // there before the text can be saved.
    if (adPictures(*advert)->size() == 0)
        return ApiReply::failure("请选择宣传图片");
    for (const char* key : { "name", "address", "phone", "desc" })
        advert->setString(NSStringMisc::trim(call.param(key)), key);
    advert->setInt(kInReview, "adFlag");
    return ApiReply::success("保存成功");
}

DataResultPtr addImage(ApiCall& call)
{
    DataResultPtr refused;
    auto address = keptPicture(call, "image", refused);
    if (!address)
        return refused;
    if (address->empty())
        return ApiReply::failure("请选择要上传的图片");
    auto pictures = adPictures(*part(profileOf(call), "organAd"));
    // With eight pictures stored a ninth is added; with nine the request is refused.
    if (pictures->size() >= kMaxAdPictures)
        return ApiReply::failure("宣传图片最多9张");
    // No smaller version is made, so the thumbnail has the address of the full picture.
    auto record = DataItem::fromDictionary(
        { { "id", call.school.nextId() }, { "imgUrl", *address }, { "thumbnailUrl", *address } });
    pictures->addObject(record);
    return ApiReply::detail(record->copy());
}

DataResultPtr replaceImage(ApiCall& call)
{
    auto pictures = adPictures(*part(profileOf(call), "organAd"));
    // An empty id is treated as not found without searching. The lookup comes before keptPicture,
    // so an unknown id does not store an upload.
    auto picture = call.param("id").empty() ? nullptr : pictures->firstItemMatchesValue(call.param("id"), "id");
    if (!picture)
        return ApiReply::failure("图片不存在");
    DataResultPtr refused;
    auto address = keptPicture(call, "image", refused);
    if (!address)
        return refused;
    if (address->empty())
        return ApiReply::failure("请选择要上传的图片");
    // The entry is changed in place and so keeps its id and its position in the list.
    picture->setString(*address, "imgUrl");
    picture->setString(*address, "thumbnailUrl");
    return ApiReply::detail(picture->copy());
}

DataResultPtr delImage(ApiCall& call)
{
    auto pictures = adPictures(*part(profileOf(call), "organAd"));
    auto picture = call.param("id").empty() ? nullptr : pictures->firstItemMatchesValue(call.param("id"), "id");
    if (!picture)
        return ApiReply::failure("图片不存在");
    // This takes the entry off the advert; the uploaded picture itself is not touched here.
    pictures->removeObject(DataValue(picture));
    return ApiReply::success("删除成功");
}

} // namespace

// Ties each path to its handler. The handlers use call.user without a null check, mostly through
// profileOf, so they depend on Access::Session to provide it.
void addProfileOperations(OperationTable& table)
{
    table.add(ApiPath::user::getUserInfoStatus, Access::Session, getUserInfoStatus);
    table.add(ApiPath::user::updateUserInfo, Access::Session, updateUserInfo);
    table.add(ApiPath::user::accessUserInfo, Access::Session, accessUserInfo);
    table.add(ApiPath::user::modifyUserInfo, Access::Session, modifyUserInfo);
    table.add(ApiPath::user::getUserIdentityStatus, Access::Session, getUserIdentityStatus);
    table.add(ApiPath::user::getUserIdentityInfo, Access::Session, getUserIdentityInfo);
    table.add(ApiPath::user::saveUserIdentityInfo, Access::Session, saveUserIdentityInfo);
    table.add(ApiPath::user::getOrganAdInfo, Access::Session, getOrganAdInfo);
    table.add(ApiPath::user::saveOrganAdInfo, Access::Session, saveOrganAdInfo);
    table.add(ApiPath::user::addImage, Access::Session, addImage);
    table.add(ApiPath::user::replaceImage, Access::Session, replaceImage);
    table.add(ApiPath::user::delImage, Access::Session, delImage);
}
