#include "RecipeGridView.h"

#include "RecipeGridCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "platform/ui/CollectionViewFlowLayout.h"
#include "platform/ui/Screen.h"
#include "shared/util/SharedPages.h"
#include "shared/view/RecordGridCell.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRecipeGridReloadSeconds = 0.2;

// The rules compute in single precision, as the phone did, then round down.
double recipeGridFloor(double value)
{
    return std::floor(double(float(value)));
}

} // namespace

std::shared_ptr<RecipeGridView> RecipeGridView::create(const ui::Rect& frame)
{
    auto grid = std::make_shared<RecipeGridView>(frame);
    std::weak_ptr<RecipeGridView> self = grid;
    grid->setDataSource(self);
    grid->setCollectionDelegate(self);
    grid->registerCell(RecipeGridCell::kReuseIdentifier, [] { return std::make_shared<RecipeGridCell>(); });
    return grid;
}

RecipeGridView::RecipeGridView(const ui::Rect& frame)
    : RecordGridView(frame)
{
    setTileLayout({ cellSide(), cellSide() }, kSpacing);
    setBackgroundColor(ui::Color::white());
}

double RecipeGridView::cellSide()
{
    return recipeGridFloor((ui::Screen::kWidth - 70) / 3 - 10);
}

int RecipeGridView::columns()
{
    return std::max(1, int(recipeGridFloor((ui::Screen::kWidth - 70) / (cellSide() + 10))));
}

DataItemArrayPtr RecipeGridView::shownPictures(const DataItem& record)
{
    auto pictures = record.getDataItemArray("pic");
    if (!pictures || pictures->isEmpty() || pictures->size() > 9)
        return nullptr;
    return pictures;
}

double RecipeGridView::heightForData(const DataItemArrayPtr& pictures)
{
    const std::size_t count = pictures ? pictures->size() : 0;
    const double rows = std::ceil(double(float(count) / float(columns())));
    return cellSide() * rows + kSpacing * rows + kSpacing;
}

DataItemArrayPtr RecipeGridView::items() const
{
    return gridData_->items();
}

void RecipeGridView::setupData(const DataItemArrayPtr& pictures)
{
    if (!pictures || pictures->isEmpty())
        return;
    gridData_->clear();
    gridData_->appendDataItemArray(pictures);
    const double shown = double(std::min<std::size_t>(std::size_t(columns()), pictures->size()));
    ui::Rect frame = this->frame();
    frame.size.width = cellSide() * shown + kSpacing * shown + kSpacing;
    setFrame(frame);
    ui::View::animate(kRecipeGridReloadSeconds, [this] { reloadData(); });
}

std::shared_ptr<ui::CollectionViewCell> RecipeGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    return boundRecordCell<RecipeGridCell>(*this, view, indexPath, gridData_);
}

std::optional<ui::Size> RecipeGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return RecipeGridCell::sizeForCell();
}

void RecipeGridView::onTapTile(long index)
{
    SharedPages::links().showPhotos(ControllerPresenter::presenterFor(*this), gridData_->items(), index);
}
