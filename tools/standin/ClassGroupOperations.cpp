// The class group: the notices of a class.
#include "OperationTable.h"

#include "ClassNews.h"
#include "OperationBuilders.h"

#include "shared/api/ApiPaths.h"

// Registers the notice operations of a class, assembled from the Serve builders. Publishing alone
// wraps its save: the reply passes through ClassNews::noticeSent, which sets the read counts and
// sends the push once the notice is stored. Updating uses the plain save and leaves both alone.
void addClassGroupOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::classgroup::getNoticeList, Access::School, Serve::pagedList("notices", Scope::klass));
    table.add(ApiPath::classgroup::getNoticeInfo, Access::School, Serve::byId("notices", Scope::school));
    table.add(ApiPath::classgroup::publishNotice, Access::School,
        [save = Serve::save("notices", Scope::klass, { "content" })](
            ApiCall& call) { return ClassNews::noticeSent(call, save(call)); });
    table.add(ApiPath::classgroup::updateNotice, Access::School, Serve::save("notices", Scope::klass, { "content" }));
    table.add(ApiPath::classgroup::deleteNotice, Access::School, Serve::remove("notices", Scope::school));
}
