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
    std::string address = call.school.baseUrl() + "/img/" + call.school.addUpload(image->bytes) + ".png";
    return ApiReply::detail(DataItem::fromDictionary({ { "imgUrl", address }, { "thumbnailUrl", address } }));
}

} // namespace

void addUploadOperations(OperationTable& table)
{
    table.add(ApiPath::upload::getImageUrl, Access::Session, getImageUrl);
}
