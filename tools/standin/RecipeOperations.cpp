// The school's meal plans.
#include "OperationTable.h"

#include "OperationBuilders.h"
#include "SchoolFeeds.h"

#include "shared/api/ApiPaths.h"

// The two reads are answered by named SchoolFeeds handlers, while the save handler is built here
// from a collection name, a scope and a field list.
void addRecipeOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    table.add(ApiPath::recipe::getRecipeList, Access::Session, SchoolFeeds::recipeList);
    table.add(ApiPath::recipe::getRecipeMsgById, Access::Session, SchoolFeeds::recipeDetail);
    table.add(ApiPath::recipe::saveRecipeMsg, Access::Session,
        Serve::save("recipes", Scope::school, { "messageContent", "imgUrls?" }));
}
