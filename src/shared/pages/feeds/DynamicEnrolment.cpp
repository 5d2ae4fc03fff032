#include "DynamicEnrolment.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "shared/image/ImageActivity.h"

namespace DynamicEnrolment {

ui::ImagePtr pictureForStatus(const DataItem& record)
{
    const std::string status = record.getString("status");
    if (status == "0")
        return nullptr;
    if (status == "1")
        return ImageActivity::activity_participation_icon();
    if (status == "2")
        return ImageActivity::activity_chat_icon();
    if (status == "3")
        return ImageActivity::activity_full_entry_icon();
    return ImageActivity::activity_end_icon();
}

bool showsButton(const DataItem& record)
{
    return record.getInt("type") == 2 && record.getString("status") != "0";
}

void applyJoinReply(DataItem& record, const DataResult& reply)
{
    if (!reply.hasError()) {
        auto info = reply.detailinfo();
        record.setString(info ? info->getString("groupId") : std::string(), "groupId");
        record.setString("2", "status");
        return;
    }
    if (reply.localError())
        return;
    record.setString(reply.statusCode() == kStatusFull ? "3" : "4", "status");
}

} // namespace DynamicEnrolment
