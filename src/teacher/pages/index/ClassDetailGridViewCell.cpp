#include "ClassDetailGridViewCell.h"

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

constexpr double kTileNameGap = 2.5;
constexpr double kTileMarkSide = 16;
constexpr const char* kTileSelectedKey = "LocalSelected";

} // namespace

ClassDetailGridViewCell::ClassDetailGridViewCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    const double side = sizeForCell().width;
    setFrame({ { 0, 0 }, sizeForCell() });
    imageView_ = ui::ImageView::create({ 0, 0, side, side });
    imageView_->setClipsToBounds(true);
    contentView().addSubview(imageView_);

    nameLabel_ = ViewUtil::labelBlack(15);
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    const double nameHeight = nameLabel_->sizeThatFits({ side, 100 }).height;
    nameLabel_->setFrame({ 0, side + kTileNameGap, side, nameHeight });
    contentView().addSubview(nameLabel_);

    selectIcon_ = ui::ImageView::create({ side - 30, 3, kTileMarkSide, kTileMarkSide });
    selectIcon_->setHidden(true);
    contentView().addSubview(selectIcon_);
}

ui::Size ClassDetailGridViewCell::sizeForCell()
{
    return sizeForScreenWidth(ui::Screen::kWidth);
}

ui::Size ClassDetailGridViewCell::sizeForScreenWidth(double screenWidth)
{
    const double width = std::floor((screenWidth - 40) * 0.25);
    return { width, width + 24 };
}

void ClassDetailGridViewCell::bindCellData(const DataItemPtr& item, bool mode)
{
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
    showMark();
}

void ClassDetailGridViewCell::onTouch()
{
    if (bEditMode_ && item_)
        item_->setBool(!item_->getBool(kTileSelectedKey), kTileSelectedKey);
    showMark();
}

void ClassDetailGridViewCell::showMark()
{
    if (!bEditMode_ || !item_) {
        selectIcon_->setHidden(true);
        return;
    }
    selectIcon_->setHidden(false);
    selectIcon_->setImage(
        item_->getBool(kTileSelectedKey) ? ImageBtn::checkbox_checked() : ImageBtn::checkbox_unchecked());
}
