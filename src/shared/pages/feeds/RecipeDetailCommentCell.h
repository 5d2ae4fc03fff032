#pragma once

#include "DynamicDetailCommentCell.h"

// One comment under a recipe post, drawn as a school post's comment.
class RecipeDetailCommentCell : public DynamicDetailCommentCell {
public:
    std::string className() const override { return "RecipeDetailCommentCell"; }
};
