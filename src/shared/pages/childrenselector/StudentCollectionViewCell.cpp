#include "StudentCollectionViewCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageMine.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

constexpr double kNameGap = 2.5;
constexpr double kMarkSide = 16;

} // namespace

ui::Size StudentCollectionViewCell::sizeForCell()
{
    return sizeForScreenWidth(ui::Screen::kWidth);
}

ui::Size StudentCollectionViewCell::sizeForScreenWidth(double screenWidth)
{
    const double width = std::floor((screenWidth - 50) * 0.25);
    return { width, width + 24 };
}

void StudentCollectionViewCell::bindCellView()
{
    const double side = sizeForCell().width;
    imageView_ = ui::ImageView::create({ 0, 0, side, side });
    imageView_->setClipsToBounds(true);
    contentView().addSubview(imageView_);

    nameLabel_ = ViewUtil::labelBlack(15);
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    const double nameHeight = nameLabel_->sizeThatFits({ side, 100 }).height;
    nameLabel_->setFrame({ 0, side + kNameGap, side, nameHeight });
    contentView().addSubview(nameLabel_);

    selectIcon_ = ui::ImageView::create({ side - 30, 3, kMarkSide, kMarkSide });
    selectIcon_->setHidden(true);
    contentView().addSubview(selectIcon_);
}

void StudentCollectionViewCell::bindCellData(const DataItemPtr& item, ui::IndexPath indexPath,
    const std::shared_ptr<ui::CollectionView>& collectionView, bool mode)
{
    MultiLayerCollectionViewCell::bindCellData(item, indexPath, collectionView, mode);
    item_ = item;
    bEditMode_ = mode;
    const std::string url = item ? item->getString("headImgUrl") : std::string();
    auto placeholder = ImageMine::mine_baby_square_headpic_default();
    if (url.empty()) {
        WebImageManager::sharedManager()->cancelCurrentImageLoad(imageView_.get());
        imageView_->setImage(placeholder);
    } else {
        ImageMaxInnerSquareLoader::loader()->load(url).placeholder(placeholder).error(placeholder).into(imageView_);
    }
    nameLabel_->setText(item ? item->getString("childName") : std::string());
    if (mode) {
        if (item)
            item->setBool(false, "LocalSelected");
        selectIcon_->setImage(ImageBtn::checkbox_unchecked());
        selectIcon_->setHidden(false);
    } else {
        selectIcon_->setHidden(true);
    }
}
