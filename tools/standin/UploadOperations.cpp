// Picture uploads, kept in memory and served back under /img/.
#include "OperationTable.h"

#include "ApiReply.h"
#include "CoursePictures.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "PngPicture.h"
#include "SmsCodeStore.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

constexpr std::size_t kMaxUploadBytes = 4 * 1024 * 1024;

// The failure for a picture part that cannot be kept, or nullptr.
DataResultPtr refusedPicture(const UploadedFile* image)
{
    if (!image || image->bytes.empty())
        return ApiReply::failure("请选择要上传的图片");
    if (image->bytes.size() > kMaxUploadBytes)
        return ApiReply::failure("图片不能超过4MB");
    if (!PngPicture::contentType(image->bytes).starts_with("image/"))
        return ApiReply::failure("只能上传图片");
    return nullptr;
}

DataResultPtr keptPicture(ApiCall& call, const UploadedFile& image)
{
    auto kept = call.school.addUpload(
        image.bytes, uploadKeeper(call), call.user ? call.user->getString("userId") : std::string());
    if (!kept.refusal.empty())
        return ApiReply::failure(kept.refusal);
    const std::string& name = kept.name;
    std::string address = call.school.baseUrl() + "/img/" + name + ".png";
    return ApiReply::detail(
        DataItem::fromDictionary({ { "id", name }, { "imgUrl", address }, { "thumbnailUrl", address } }));
}

// The upload an address of ours names ("<base>/img/<name>.png"), or "".
std::string uploadNamed(ApiCall& call, const std::string& address)
{
    std::string prefix = call.school.baseUrl() + "/img/";
    if (!address.starts_with(prefix) || !address.ends_with(".png"))
        return {};
    return address.substr(prefix.size(), address.size() - prefix.size() - 4);
}

DataResultPtr getImageUrl(ApiCall& call)
{
    // Registration uploads the head picture (type 8) and the licence (type 3)
    // before the account exists, with the proof pair of its checked phone;
    // every other upload needs a session.
    const std::string type = call.param("type");
    if (!call.user
        && ((type != "8" && type != "3")
            || !call.codes.isRegistrationProof(call.param("userId"), call.param("userToken"))))
        return ApiReply::relogin();
    const UploadedFile* image = call.file("image");
    if (auto refused = refusedPicture(image))
        return refused;
    return keptPicture(call, *image);
}

// Only the uploader changes or removes a picture; a picture uploaded
// without a session (during registration) is changed by no one.
bool ownsUpload(ApiCall& call, const std::string& name)
{
    const std::string owner = call.school.uploadOwner(name);
    return !owner.empty() && owner == call.user->getString("userId");
}

// Keeps the new picture in place of the one at "url" and answers the new
// addresses; the old picture is no longer served.
DataResultPtr replaceImageUrl(ApiCall& call)
{
    std::string url = call.param("url");
    if (url.empty())
        return ApiReply::failure("缺少参数：url");
    const UploadedFile* image = call.file("image");
    if (auto refused = refusedPicture(image))
        return refused;
    std::string old = uploadNamed(call, url);
    if (old.empty() || !call.school.upload(old))
        return ApiReply::failure("图片不存在");
    if (!ownsUpload(call, old))
        return ApiReply::failure("只能修改自己上传的图片");
    call.school.removeUpload(old);
    return keptPicture(call, *image);
}

// Removes a picture by its address.
DataResultPtr delImageUrl(ApiCall& call)
{
    std::string url = call.param("url");
    if (url.empty())
        return ApiReply::failure("缺少参数：url");
    std::string name = uploadNamed(call, url);
    if (name.empty() || !call.school.upload(name))
        return ApiReply::failure("图片不存在");
    if (!ownsUpload(call, name))
        return ApiReply::failure("只能删除自己上传的图片");
    call.school.removeUpload(name);
    return ApiReply::success("删除成功");
}

// Removes a picture by the id its upload answered; it is no longer served.
// A course's picture ("type" 2 with the course as "relatedId") also leaves
// the course.
DataResultPtr delImage(ApiCall& call)
{
    std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    if (call.params->hasKey("relatedId"))
        return CoursePictures::removeCoursePicture(call, id);
    if (!call.school.upload(id))
        return ApiReply::failure("图片不存在");
    if (!ownsUpload(call, id))
        return ApiReply::failure("只能删除自己上传的图片");
    call.school.removeUpload(id);
    return ApiReply::success();
}

} // namespace

void addUploadOperations(OperationTable& table)
{
    table.add(ApiPath::upload::getImageUrl, Access::Open, getImageUrl);
    table.add(ApiPath::upload::delImage, Access::Session, delImage);
    table.add(ApiPath::upload::replaceImageUrl, Access::Session, replaceImageUrl);
    table.add(ApiPath::upload::delImageUrl, Access::Session, delImageUrl);
}
