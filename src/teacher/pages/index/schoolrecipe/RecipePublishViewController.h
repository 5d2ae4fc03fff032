#pragma once

#include "shared/form/pages/PublishFormViewController.h"

#include <cstdint>
#include <memory>
#include <string>

// Publishes a meal plan: a text of at most 500 characters and pictures
// uploaded as they are added; at least one of the two.
class RecipePublishViewController : public PublishFormViewController {
public:
    static constexpr std::int32_t kRecipeUploadType = 6;
    static constexpr std::int32_t kRecipeMaxWords = 500;

    static std::shared_ptr<RecipePublishViewController> openRecipePublishViewController(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "RecipePublishViewController"; }

    void onPublish();

protected:
    Form form() const override;
    void publish() override { onPublish(); }
};
