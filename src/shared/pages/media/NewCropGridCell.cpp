#include "NewCropGridCell.h"

#include "UIImage+Resize.h"

#include "kit/data/model/DataItem.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageCommon.h"

#include <algorithm>
#include <cmath>

NewCropGridCell::NewCropGridCell()
{
    setReuseIdentifier(kReuseIdentifier);
    titleLabel_ = std::make_shared<ui::Label>();
    titleLabel_->setText("封面");
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setTextColor(ui::Color::white());
    titleLabel_->setFont(ui::Font::systemFont(12));
    titleLabel_->setBackgroundColor(ui::Color(0, 0, 0, 0.2));
    titleLabel_->setHidden(true);
    contentView().insertSubviewAbove(titleLabel_, imageView().get());
}

ui::Size NewCropGridCell::sizeForCell()
{
    const double side = ui::Screen::kHeight / 6 - 10;
    return { side, side };
}

void NewCropGridCell::layoutSubviews()
{
    ImageGridCell::layoutSubviews();
    titleLabel_->setFrame(bounds());
}

void NewCropGridCell::bindCellData(const DataItemPtr& item, long)
{
    item_ = item;
    titleLabel_->setHidden(!(item && item->getBool(MediaItem::kShowTips)));
    selectIcon()->setHidden(false);
    selectIcon()->setImage(
        item && item->getBool(MediaItem::kChecked) ? ImageBtn::icon_comment_round_selected() : nullptr);
    imageView()->setContentMode(ui::ContentMode::ScaleAspectFill);
    auto picture = MediaItem::picture(item, MediaItem::kCutImage);
    if (!picture)
        picture = MediaItem::picture(item, MediaItem::kImgObj);
    if (picture) {
        ImageMaxInnerSquareLoader::loader()->load(std::nullopt).into(imageView());
        if (picture->pixelWidth() != picture->pixelHeight()) {
            const double pw = picture->pixelWidth(), ph = picture->pixelHeight(), side = std::min(pw, ph);
            picture = UIImageResize::croppedImage(UIImageResize::fixOrientation(picture),
                { std::floor((pw - side) / 2), std::floor((ph - side) / 2), side, side });
            MediaItem::setPicture(item, picture, MediaItem::kCutImage);
        }
        imageView()->setImage(picture);
        return;
    }
    ImageMaxInnerSquareLoader::loader()
        ->load(item ? item->getString(MediaItem::kImgUrl) : std::string())
        .placeholder(ImageCommon::placeholder_square())
        .error(ImageCommon::placeholder_square_error())
        .into(imageView());
}
