/*
 * Builds the meal plan requests from the caller's arguments and the session, and passes comments
 * on to ApiComment. The list and the save are tied to a school through the session's schoolId,
 * read at call time, so callers don't pass one.
 */
#include "ApiRecipe.h"

#include "ApiPaths.h"

#include "ApiComment.h"

using namespace api;

DataCenterPtr ApiRecipe::getRecipeList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate)
{
    return ApiRequest::list(ApiPath::recipe::getRecipeList,
        { { "pageno", pageno }, { "pagesize", pagesize }, pair, session(SessionKey::schoolId) }, std::move(delegate));
}

DataSilentLoaderPtr ApiRecipe::getRecipeMsgById(const ApiText& recipeId, ApiCallback callback)
{
    // Names the plan by "id" only; no schoolId is sent, unlike in the list and the save.
    return ApiRequest::post(ApiPath::recipe::getRecipeMsgById, { { "id", recipeId }, pair }, std::move(callback));
}

DataSilentLoaderPtr ApiRecipe::saveRecipeMsg(
    const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback)
{
    return ApiRequest::post(ApiPath::recipe::saveRecipeMsg,
        { { "messageContent", messageContent }, { "imgUrls", imgUrls }, pair, session(SessionKey::schoolId) },
        std::move(callback));
}

// Meal plans are commented through the comment module, like every other object.
DataSilentLoaderPtr ApiRecipe::addComment(
    const ApiText& relatedId, std::int32_t type, const ApiText& content, ApiCallback callback)
{
    return ApiComment::addComment(relatedId, type, content, std::move(callback));
}
