// The school's meal plans.
#include "OperationTable.h"

#include "OperationBuilders.h"

#include "shared/api/ApiPaths.h"

void addRecipeOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::recipe::getRecipeList, Access::Session, Serve::pagedList("recipes", Scope::school));
    table.add(ApiPath::recipe::getRecipeMsgById, Access::Session, Serve::byId("recipes", Scope::school));
    table.add(ApiPath::recipe::saveRecipeMsg, Access::Session,
        Serve::save("recipes", Scope::school, { "messageContent", "imgUrls?" }));
}
