// The application's share record.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

constexpr const char* kDownloadUrl = "https://www.quillmere.example/download";

DataResultPtr sendAppToFriend(ApiCall& call)
{
    return ApiReply::detail(DataItem::fromDictionary({
        { "shareSubject", "推荐你使用Orvalis" },
        { "shareContent", "晨检、班级群、家校沟通，一个应用全搞定。" },
        { "shareUrl", kDownloadUrl },
        { "shareIconUrl", call.school.schoolLogoUrl() },
    }));
}

} // namespace

void addShareOperations(OperationTable& table)
{
    table.add(ApiPath::share::sendAppToFriend, Access::Open, sendAppToFriend);
}
