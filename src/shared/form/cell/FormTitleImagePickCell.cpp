#include "FormTitleImagePickCell.h"

#include "FormCellViews.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+AdjustPosition.h"
#include "kit/data/model/DataItem.h"
#include "kit/external/WebImageManager.h"
#include "kit/listview/ListView.h"
#include "kit/util/UIImage+ORV.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/image/ImageIndex.h"
#include "shared/util/SharedPages.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/RoundBgLabelView.h"

#include <cstdio>

namespace {

constexpr double kPictureSide = 48;
constexpr double kNoteFontSize = 10;
constexpr double kNoteMargin = 4;

std::string pointText(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

} // namespace

double FormTitleImagePickCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    std::string note = row ? DataItemFormData::cellValueDesc(*row) : std::string();
    if (note.empty())
        return 68;
    const double listW = listView.frame().width();
    double titleWidth = NSStringMisc::sizeWithFontSize(DataItemFormData::cellTitle(*row), 14, listW - 20).width;
    double maxWidth = listW - 20 - titleWidth - 10;
    return RoundBgLabelView::heightForText(note, kNoteFontSize, maxWidth, kNoteMargin) + 73;
}

std::string FormTitleImagePickCell::sizeText(const ui::Image& picture)
{
    ui::Size size = UIImageORV::displaySize(picture);
    return "{" + pointText(size.width) + ", " + pointText(size.height) + "}";
}

void FormTitleImagePickCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setAccessoryType(0);
    setBgColor(ui::Color::white());
    const double listW = listWidth();
    requiredMark_ = FormCellViews::requiredMark();
    contentView().addSubview(requiredMark_);
    title_ = ViewUtil::labelBlack(14);
    title_->setFrame({ 10, 0, listW - 78, FormCellViews::lineHeight(14) });
    contentView().addSubview(title_);
    image_ = ui::ImageView::create();
    image_->setFrame({ listW - 10 - kPictureSide, 10, kPictureSide, kPictureSide });
    image_->setContentMode(ui::ContentMode::ScaleAspectFill);
    image_->layer().cornerRadius = 2;
    image_->setClipsToBounds(true);
    image_->setImage(ImageIndex::homepage_default_dvatar());
    contentView().addSubview(image_);
    roundBgLabelView_ = RoundBgLabelView::create({ 0, 0, 200, 20 });
    roundBgLabelView_->setFont(ui::Font::systemFont(kNoteFontSize));
    roundBgLabelView_->setTextColor(ui::Color::white());
    roundBgLabelView_->setBackgroundColor(FormCellViews::hexColor("#797979"));
    roundBgLabelView_->setHidden(true);
    contentView().addSubview(roundBgLabelView_);
    maskView_ = ui::View::create();
    maskView_->setBackgroundColor(ui::Color::clear());
    maskView_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](FormTitleImagePickCell& self, ui::GestureRecognizer& tap) {
            if (tap.state() == ui::GestureState::Ended)
                self.onPickImage();
        })));
    contentView().addSubview(maskView_);
}

void FormTitleImagePickCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    const double listW = listWidth();
    requiredMark_->setHidden(!DataItemFormData::isRequired(*row));
    title_->setText(DataItemFormData::cellTitle(*row));
    title_->sizeToFit();
    ui::Rect titleFrame = title_->frame();
    title_->setFrame({ 10, titleFrame.y(), std::min(titleFrame.width(), listW - 78), titleFrame.height() });

    WebImageManager::sharedManager()->cancelCurrentImageLoad(image_.get());
    if (auto picked = DataItemFormData::cellImage(*row)) {
        image_->setImage(picked);
    } else {
        ui::ImagePtr error = DataItemFormData::cellErrorImage(*row);
        if (!error)
            error = ImageIndex::homepage_default_dvatar();
        std::string address = DataItemFormData::formValue(*row);
        if (address.empty()) {
            image_->setImage(error);
        } else {
            ui::ImagePtr placeholder = DataItemFormData::cellPlaceHolderImage(*row);
            ImageMaxInnerSquareLoader::loader()
                ->load(address)
                .placeholder(placeholder ? placeholder : ImageIndex::homepage_default_dvatar())
                .error(error)
                .into(image_);
        }
    }

    std::string note = DataItemFormData::cellValueDesc(*row);
    roundBgLabelView_->setHidden(note.empty());
    if (!note.empty()) {
        double width = listW - 20 - title_->frame().maxX();
        roundBgLabelView_->setFrame({ listW - 10 - width, image_->frame().maxY() + 5, width, 20 });
        roundBgLabelView_->setText(note);
        ui::Rect fitted = roundBgLabelView_->frame();
        roundBgLabelView_->setFrame({ listW - 10 - fitted.width(), fitted.y(), fitted.width(), fitted.height() });
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void FormTitleImagePickCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double listW = listWidth();
    ui::Rect picture = image_->frame();
    image_->setFrame({ listW - 10 - kPictureSide, picture.y(), kPictureSide, kPictureSide });
    if (!roundBgLabelView_->isHidden()) {
        ui::Rect note = roundBgLabelView_->frame();
        roundBgLabelView_->setFrame(
            { listW - 10 - note.width(), image_->frame().maxY() + 5, note.width(), note.height() });
    }
    UIViewAdjustPosition::makeSubviewsVerticalCenter(contentView(), { image_, roundBgLabelView_ });
    UIViewAdjustPosition::verticalCenterInView(*title_, contentView());
    FormCellViews::placeRequiredMark(*requiredMark_, title_->frame().midY());
    maskView_->setFrame(contentView().bounds());
}

void FormTitleImagePickCell::onPickImage()
{
    const auto row = detail();
    if (!row)
        return;
    auto picked
        = os::bindWeak(this, [](FormTitleImagePickCell& self, ui::ImagePtr picture) { self.onPickedImage(picture); });
    if (DataItemFormData::cellImagePickerIsNormal(*row)) {
        SharedPages::links().pickPicture(ControllerPresenter::presenterFor(*this), picked);
        return;
    }
    SharedPages::links().pickCroppedPicture(
        ControllerPresenter::presenterFor(*this), DataItemFormData::cellImageCropRate(*row), picked);
}

void FormTitleImagePickCell::onPickedImage(const ui::ImagePtr& picture)
{
    const auto row = detail();
    if (!row || !picture)
        return;
    image_->setImage(picture);
    DataItemFormData::setCellImage(*row, picture);
    DataItemFormData::setFormValue(*row, sizeText(*picture));
    onCellImageChanged(row);
}

void FormTitleImagePickCell::onCellImageChanged(const DataItemPtr& row)
{
    if (auto page = FormCellViews::formDelegate(*this))
        page->onCellImageChanged(row);
}
