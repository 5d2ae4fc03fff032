#include "RecipeGridView.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kGap = 5;

int columnsFor(std::size_t count)
{
    const double side = RecipeGridView::cellSide();
    const int columns = int(std::floor((ui::Screen::kWidth - 70) / (side + 10)));
    return std::max(1, std::min(columns, int(count)));
}

} // namespace

std::shared_ptr<RecipeGridView> RecipeGridView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<RecipeGridView>();
    view->setFrame(frame);
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

double RecipeGridView::cellSide()
{
    return std::floor((ui::Screen::kWidth - 70) / 3 - 10);
}

double RecipeGridView::heightForData(const DataItemArrayPtr& pictures)
{
    if (!pictures || pictures->isEmpty())
        return 0;
    const int columns = int(std::floor((ui::Screen::kWidth - 70) / (cellSide() + 10)));
    const double rows = std::ceil(double(pictures->size()) / std::max(1, columns));
    return rows * cellSide() + kGap * rows + kGap;
}

void RecipeGridView::setupData(const DataItemArrayPtr& pictures)
{
    if (!pictures || pictures->isEmpty())
        return;
    items_ = pictures;
    for (auto& tile : tiles_)
        tile->removeFromSuperview();
    tiles_.clear();

    const double side = cellSide();
    const int columns = columnsFor(pictures->size());
    for (std::size_t i = 0; i < pictures->size(); ++i) {
        const int row = int(i) / columns;
        const int column = int(i) % columns;
        auto tile = ui::ImageView::create({ column * (side + 10), kGap + row * (side + kGap), side, side });
        tile->setContentMode(ui::ContentMode::ScaleAspectFill);
        tile->setClipsToBounds(true);
        auto picture = pictures->getItem(i);
        const std::string url = picture ? picture->getString("imgUrl") : std::string();
        if (url.empty())
            tile->setImage(ImageCommon::placeholder_square_error());
        else
            ImageMaxInnerSquareLoader::loader()
                ->load(url)
                .placeholder(ImageCommon::placeholder_square())
                .error(ImageCommon::placeholder_square_error())
                .into(tile);
        addSubview(tile);
        tiles_.push_back(tile);
    }
}
