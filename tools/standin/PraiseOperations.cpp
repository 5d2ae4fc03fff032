// Praise of news and activities.
#include "OperationTable.h"

#include "OperationBuilders.h"

#include "shared/api/ApiPaths.h"

void addPraiseOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::praise::addPraise, Access::Session, Serve::toggle("posts", true));
    table.add(ApiPath::praise::cancelPraise, Access::Session, Serve::toggle("posts", false));
}
