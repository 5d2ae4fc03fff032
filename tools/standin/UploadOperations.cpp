// Picture uploads, kept in memory and served back under /img/.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "PngPicture.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

constexpr std::size_t kMaxUploadBytes = 4 * 1024 * 1024;

DataResultPtr getImageUrl(ApiCall& call)
{
    const UploadedFile* image = call.file("image");
    if (!image || image->bytes.empty())
        return ApiReply::failure("请选择要上传的图片");
    if (image->bytes.size() > kMaxUploadBytes)
        return ApiReply::failure("图片不能超过4MB");
    if (!PngPicture::contentType(image->bytes).starts_with("image/"))
        return ApiReply::failure("只能上传图片");
    std::string name = call.school.addUpload(image->bytes);
    std::string address = call.school.baseUrl() + "/img/" + name + ".png";
    return ApiReply::detail(
        DataItem::fromDictionary({ { "id", name }, { "imgUrl", address }, { "thumbnailUrl", address } }));
}

// Removes a picture by the id its upload answered; it is no longer served.
DataResultPtr delImage(ApiCall& call)
{
    std::string id = call.param("id");
    if (id.empty())
        return ApiReply::failure("缺少参数：id");
    if (!call.school.removeUpload(id))
        return ApiReply::failure("图片不存在");
    return ApiReply::success();
}

} // namespace

void addUploadOperations(OperationTable& table)
{
    table.add(ApiPath::upload::getImageUrl, Access::Session, getImageUrl);
    table.add(ApiPath::upload::delImage, Access::Session, delImage);
}
