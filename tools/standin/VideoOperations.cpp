// The school's recorded videos.
#include "OperationTable.h"

#include "OperationBuilders.h"

#include "shared/api/ApiPaths.h"

void addVideoOperations(OperationTable& table)
{
    table.add(ApiPath::video::getVideoList, OperationTable::Access::Session, Serve::pagedList("videos", Scope::school));
}
