#include "PhotoPageCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageCommon.h"

PhotoPageCell::PhotoPageCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    const auto size = sizeForCell();
    setFrame({ 0, 0, size.width, size.height });
    setBackgroundColor(ui::Color::black());
    contentView().setFrame({ 0, 0, size.width, size.height });
    imageView_ = ui::ImageView::create({ 0, 0, size.width, size.height });
    imageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    contentView().addSubview(imageView_);
}

ui::Size PhotoPageCell::sizeForCell()
{
    return { ui::Screen::kWidth, ui::Screen::kWidth * 0.618 };
}

void PhotoPageCell::bindCellData(PhotoPageView&, const DataItemPtr& record, int)
{
    const std::string url = record ? record->getString("imgUrl") : std::string();
    if (url.empty()) {
        imageView_->setImage(ImageCommon::placeholder_index());
        return;
    }
    ImageMaxInnerRectangleLoader::loaderWithGoldenRatio()
        ->load(url)
        .placeholder(ImageCommon::placeholder_index())
        .error(ImageCommon::placeholder_index())
        .into(imageView_);
}
