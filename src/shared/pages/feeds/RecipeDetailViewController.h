#pragma once

#include "FeedDetailViewController.h"

#include <cstdint>
#include <memory>

class RecipeDetailView;

// A recipe post with its comments ("食谱详情"), read with
// "recipe/getRecipeMsgById". The page and the recipe list share the record
// it is opened with, and each reply is taken into it: its comment count and
// praise show in the list row when the list is drawn again.
class RecipeDetailViewController : public FeedDetailViewController {
public:
    static constexpr const char* kRecipeDetailViewControllerNotify = "RecipeDetailViewControllerNotify";
    static constexpr std::int32_t kRelatedType = 2;

    static std::shared_ptr<RecipeDetailViewController> openRecipeDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item);

    std::string className() const override { return "RecipeDetailViewController"; }
    std::shared_ptr<RecipeDetailView> detailView() const;

protected:
    void viewDidLoad() override;
    DataSilentLoaderPtr requestDetail(ApiCallback callback) override;
    DataSilentLoaderPtr requestAddComment(const std::string& content, ApiCallback callback) override;
    std::shared_ptr<ui::View> createHeader() override;
    void fillHeader(const DataItemPtr& record) override;
    DataItemPtr firstHeaderRecord(const DataResult& reply) override;
    SectionData::CellClass commentCellClass() const override;
    std::string commentedNotify() const override { return kRecipeDetailViewControllerNotify; }
};
