// The school's recorded videos.
#include "OperationTable.h"

#include "OperationBuilders.h"

#include "shared/api/ApiPaths.h"

void addVideoOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::video::getVideoList, Access::Session, Serve::pagedList("videos", Scope::school));
    table.add(ApiPath::video::getVideoinfo, Access::Session, Serve::byId("videos", Scope::school));
}
