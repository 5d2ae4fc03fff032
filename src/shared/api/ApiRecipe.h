/*
 * Declares stateless calls for listing, reading, saving and commenting on meal plans, each
 * answered through the receiver it is given.
 */
#pragma once

#include "ApiRequest.h"

// Operations of the server module "recipe": the school's meal plans.
class ApiRecipe {
public:
    ApiRecipe() = delete;

    // The page number and size are sent as given, with no range check.
    static DataCenterPtr getRecipeList(std::int32_t pageno, std::int32_t pagesize, ApiDelegate delegate);
    static DataSilentLoaderPtr getRecipeMsgById(const ApiText& recipeId, ApiCallback callback);
    static DataSilentLoaderPtr saveRecipeMsg(
        const ApiText& messageContent, const ApiText& imgUrls, ApiCallback callback);
    static DataSilentLoaderPtr addComment(
        const ApiText& relatedId, std::int32_t type, const ApiText& content, ApiCallback callback);
};
