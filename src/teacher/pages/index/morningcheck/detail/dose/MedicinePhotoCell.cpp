#include "MedicinePhotoCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerRectangleLoader.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageCommon.h"

MedicinePhotoCell::MedicinePhotoCell()
{
    contentView().setBackgroundColor(ui::Color::white());
    picture_ = ui::ImageView::create();
    picture_->setContentMode(ui::ContentMode::ScaleAspectFill);
    picture_->setClipsToBounds(true);
    tips_ = ui::Label::create();
    tips_->setTextColor(ui::Color::lightGray());
    tips_->setFont(ui::Font::systemFont(12));
    tips_->setTextAlignment(ui::TextAlignment::Center);
    number_ = ui::Label::create();
    number_->setTextColor(ui::Color::lightGray());
    number_->setFont(ui::Font::systemFont(12));
    contentView().addSubview(picture_);
    contentView().addSubview(tips_);
    contentView().addSubview(number_);
}

void MedicinePhotoCell::bindCellData(const DataItemPtr& record, const ui::Size& size)
{
    const ui::Rect whole { 0, 0, size.width, size.height };
    contentView().setFrame(whole);
    tips_->setFrame(whole);
    picture_->setFrame(whole);
    const DataItem empty;
    const DataItem& item = record ? *record : empty;
    number_->setText(item.getString("number"));
    // A photo shot on the device keeps its encoded picture under "imgObj".
    const DataValue shot = item.getObject("imgObj");
    const DataBytes* bytes = shot.bytes();
    ui::ImagePtr image
        = bytes && !bytes->empty() ? ui::Image::decode(std::string(bytes->begin(), bytes->end()), 2) : nullptr;
    const std::string url = item.getString("imgUrl");
    if (image) {
        tips_->setHidden(true);
        picture_->setHidden(false);
        picture_->setImage(image);
    } else if (!url.empty()) {
        tips_->setHidden(true);
        picture_->setHidden(false);
        ImageMaxInnerRectangleLoader::loaderWithGoldenRatio()
            ->load(url)
            .placeholder(ImageCommon::placeholder_index())
            .error(ImageCommon::placeholder_index())
            .into(picture_);
    } else {
        tips_->setHidden(false);
        tips_->setText(item.getString("tips"));
        picture_->setHidden(true);
        picture_->setImage(nullptr);
    }
    setNeedsLayout();
}

void MedicinePhotoCell::layoutSubviews()
{
    ui::CollectionViewCell::layoutSubviews();
    number_->sizeToFit();
    auto f = number_->frame();
    const auto bounds = contentView().bounds();
    number_->setFrame({ (bounds.width() - f.width()) / 2, bounds.height() - 3 - f.height(), f.width(), f.height() });
    contentView().bringSubviewToFront(number_.get());
}
