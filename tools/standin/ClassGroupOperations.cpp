// The class group: the notices of a class.
#include "OperationTable.h"

#include "ClassNews.h"
#include "OperationBuilders.h"

#include "shared/api/ApiPaths.h"

void addClassGroupOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::classgroup::getNoticeList, Access::Session, Serve::pagedList("notices", Scope::klass));
    table.add(ApiPath::classgroup::getNoticeInfo, Access::Session, Serve::byId("notices", Scope::school));
    table.add(ApiPath::classgroup::publishNotice, Access::Session,
        [save = Serve::save("notices", Scope::klass, { "content" })](
            ApiCall& call) { return ClassNews::noticeSent(call, save(call)); });
    table.add(ApiPath::classgroup::updateNotice, Access::Session, Serve::save("notices", Scope::klass, { "content" }));
    table.add(ApiPath::classgroup::deleteNotice, Access::Session, Serve::remove("notices", Scope::school));
}
