// The school's recorded videos and live broadcasts.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationBuilders.h"
#include "OperationHelpers.h"
#include "StandinServer.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

namespace {

// The school may hold this many broadcasts at once.
constexpr std::size_t kMaxLiveBroadcasts = 10;

// Counts this school's rows whatever their "sessionStatus", so a broadcast takes up a place until
// its row is removed.
bool liveCapReached(ApiCall& call)
{
    auto all = call.school.collection("lssVideos");
    std::size_t held = 0;
    for (std::size_t i = 0; i < all->size(); ++i) {
        auto row = all->getItem(i);
        // The whole condition is one bool, adding 1 for a row of this school and 0 for another
        // school's row or a null one.
        held += row && row->getString("schoolId") == call.school.schoolId();
    }
    return held >= kMaxLiveBroadcasts;
}

// Adds the flag to a finished reply; a reply without a detail object passes through unchanged.
DataResultPtr withCap(DataResultPtr reply, ApiCall& call)
{
    if (auto info = reply->detailinfo())
        info->setBool(liveCapReached(call), "isMaxCount");
    return reply;
}

// Checks everything before nextId() is called, so a refused request takes no id and leaves no row.
// The times are only required to be present; their format is not checked.
DataResultPtr createLive(ApiCall& call)
{
    for (const char* key : { "title", "startTime", "endTime" }) {
        if (call.param(key).empty())
            return ApiReply::failure(std::string("缺少参数：") + key);
    }
    if (liveCapReached(call))
        return ApiReply::failure("当前直播已达到最大直播量!");
    auto record = std::make_shared<DataItem>();
    const std::string id = call.school.nextId();
    record->setString(id, "id");
    record->setString(call.user->getString("userId"), "userId");
    record->setString(call.school.schoolId(), "schoolId");
    record->setString(call.param("title"), "title");
    record->setString(call.param("imgUrl"), "imgUrl");
    record->setString(call.param("startTime"), "startTime");
    record->setString(call.param("endTime"), "endTime");
    record->setInt(1, "sessionStatus");
    record->setString("0", "visitCount");
    record->setInt(0, "praiseCount");
    record->setBool(false, "praiseStatus");
    record->setString(call.options.livePushUrl, "pushUrl");
    // The key and the play address are built from the same id and must stay in step: id "57" gives
    // the key "lss-57" and an "rtmpUrl" ending in "/lss-57".
    record->setString("lss-" + id, "pushKey");
    // Viewers play what the broadcast publishes.
    record->setString(call.options.livePushUrl + "/lss-" + id, "rtmpUrl");
    record->setString(nowText(), "createDate");
    // Index 0 puts the newest broadcast at the head of the collection.
    call.school.collection("lssVideos")->addObject(record, 0);
    return ApiReply::detail(record);
}

} // namespace

void addVideoOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::video::getVideoList, Access::Session, Serve::pagedList("videos", Scope::school));
    table.add(ApiPath::video::getVideoinfo, Access::Session, Serve::byId("videos", Scope::school));
    // Captured by value below, since this local is gone by the time a request runs the handler.
    auto liveList = Serve::pagedList("lssVideos", Scope::school);
    table.add(ApiPath::video::getLssVideoList, Access::Session,
        [liveList](ApiCall& call) { return withCap(liveList(call), call); });
    table.add(ApiPath::video::getLssVideoinfo, Access::Session, Serve::byId("lssVideos", Scope::school));
    table.add(ApiPath::video::createLssVideo, Access::Session, createLive);
    auto remove = Serve::remove("lssVideos", Scope::school);
    // The removal runs first, as the argument, and the count after it, so deleting one of ten
    // broadcasts reports "isMaxCount" false.
    table.add(ApiPath::video::deleteLssVideo, Access::Session,
        [remove](ApiCall& call) { return withCap(remove(call), call); });
}
