// The home page: the modules of the user's role, the adverts and the news.
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

namespace {

using Access = OperationTable::Access;

// Answers the home page in one reply: after refusing a caller from another school, it puts the
// caller's picture, the adverts and the modules shownTo grants their role into the detail part,
// with the news posts as the rows.
DataResultPtr getProviderHomePage(ApiCall& call)
{
    if (!ownSchool(call))
        return notYourSchool();
    std::string role = call.user->getString("roleId");
    auto modules = DataItemArray::create();
    const auto& all = call.school.modules();
    for (std::size_t i = 0; i < all->size(); ++i) {
        if (auto module = shownTo(*all->getItem(i), "roles", role))
            modules->addObject(module);
    }
    auto detail = DataItem::create();
    detail->setString(call.user->getString("headImgUrl"), "headImgUrl");
    // Copied so that the reply does not hold the school's own advert list.
    detail->setDataItemArray(call.school.adverts()->copy(), "activityList");
    detail->setDataItemArray(modules, "modules");
    auto envelope = ApiReply::rows(postsOfType(call, kPostTypeNews));
    // The reply comes with a detail part already, so the fields are appended to it.
    envelope->detailinfo()->append(*detail);
    return envelope;
}

} // namespace

void addHomeOperations(OperationTable& table)
{
    table.add(ApiPath::home::getProviderHomePage, Access::Session, getProviderHomePage);
}
