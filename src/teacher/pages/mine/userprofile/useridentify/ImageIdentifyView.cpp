#include "ImageIdentifyView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/category/UIView+Misc.h"
#include "kit/util/UIImage+ORV.h"
#include "kit/view/ImageDownloader.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/pages/media/ImagePicker.h"
#include "shared/util/ViewUtil.h"
#include "teacher/image/ImageUser.h"

#include <algorithm>

namespace {

constexpr double kPhotoInset = 10;
constexpr double kPhotoGap = 10;
constexpr double kPhotoTipsHeight = 40;
constexpr double kPhotoButtonHeight = 40;
constexpr double kPhotoTipPictureAlpha = 0.7;
constexpr const char* kPhotoTipColour = "#797979";
constexpr const char* kPhotoBoxColour = "#BCBCBC";
constexpr const char* kPhotoTipsBackground = "#E4E4E4";

std::shared_ptr<ui::Label> photoTipLabel(double width)
{
    auto label = ui::Label::create({ kPhotoInset, 0, std::max(0.0, width - 2 * kPhotoInset), 0 });
    label->setFont(ui::Font::systemFont(12));
    label->setTextColor(NSStringConversion::toColor(kPhotoTipColour));
    label->setNumberOfLines(0);
    return label;
}

} // namespace

std::shared_ptr<ImageIdentifyView> ImageIdentifyView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<ImageIdentifyView>(frame);
    view->build();
    return view;
}

ImageIdentifyView::ImageIdentifyView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void ImageIdentifyView::build()
{
    const double width = bounds().size.width;
    const double boxWidth = std::max(0.0, width - 2 * kPhotoInset);
    topLabel_ = photoTipLabel(width);
    topLabel_->setFrame({ kPhotoInset, kPhotoInset, boxWidth, 0 });
    addSubview(topLabel_);

    eventBgView_ = ui::View::create({ kPhotoInset, 0, boxWidth, kBoxHeight });
    eventBgView_->setBackgroundColor(NSStringConversion::toColor(kPhotoBoxColour));
    eventBgView_->layer().cornerRadius = 3;
    eventBgView_->setClipsToBounds(true);
    UIViewMisc::setTapGesture(*eventBgView_, {},
        os::bindWeak(this, [](ImageIdentifyView& view, ui::GestureRecognizer&) { view.pickImage(); }));
    addSubview(eventBgView_);

    bigImageView_ = ui::ImageView::create(eventBgView_->bounds());
    eventBgView_->addSubview(bigImageView_);

    uploadTipsLabel_ = ui::Label::create({ 0, kBoxHeight - kPhotoTipsHeight, boxWidth, kPhotoTipsHeight });
    uploadTipsLabel_->setFont(ui::Font::systemFont(14));
    uploadTipsLabel_->setBackgroundColor(NSStringConversion::toColor(kPhotoTipsBackground));
    uploadTipsLabel_->setTextAlignment(ui::TextAlignment::Center);
    uploadTipsLabel_->setText("点击上传照片");
    eventBgView_->addSubview(uploadTipsLabel_);

    auto picture = ImageUser::upload_image();
    const double tipHeight = kBoxHeight / 3;
    const double tipWidth = picture && picture->size().height > 0
        ? tipHeight * picture->size().width / picture->size().height
        : tipHeight;
    tipImageView_ = ui::ImageView::create(
        { (boxWidth - tipWidth) / 2, (kBoxHeight - kPhotoTipsHeight - tipHeight) / 2, tipWidth, tipHeight });
    tipImageView_->setImage(picture);
    tipImageView_->setAlpha(kPhotoTipPictureAlpha);
    eventBgView_->addSubview(tipImageView_);

    bottomLabel_ = photoTipLabel(width);
    addSubview(bottomLabel_);

    submitButton_ = ViewUtil::buttonOrange("确认提交", { boxWidth, kPhotoButtonHeight },
        os::bindWeak(this, [](ImageIdentifyView& view) { view.submitImage(); }));
    submitButton_->setFrame({ kPhotoInset, 0, boxWidth, kPhotoButtonHeight });
    submitButton_->setEnabled(false);
    addSubview(submitButton_);
    autoAdjustHeight();
}

void ImageIdentifyView::setHeaderTips(const std::string& text)
{
    topLabel_->setText(text);
    autoAdjustHeight();
}

void ImageIdentifyView::setFooterTips(const std::string& text)
{
    bottomLabel_->setText(text);
    autoAdjustHeight();
}

void ImageIdentifyView::autoAdjustHeight()
{
    UILabelORV::autoFitHeight(*topLabel_);
    auto box = eventBgView_->frame();
    box.origin.y = topLabel_->frame().maxY() + kPhotoGap;
    eventBgView_->setFrame(box);
    auto bottom = bottomLabel_->frame();
    bottom.origin.y = box.maxY() + kPhotoGap;
    bottomLabel_->setFrame(bottom);
    UILabelORV::autoFitHeight(*bottomLabel_);
    auto button = submitButton_->frame();
    button.origin.y
        = bottomLabel_->text().empty() ? bottomLabel_->frame().y() : bottomLabel_->frame().maxY() + kPhotoGap;
    submitButton_->setFrame(button);
}

void ImageIdentifyView::setImageUrl(const std::string& url)
{
    auto downloader = ImageDownloader::sharedDownloader(std::string(kPhotoDownloader));
    downloader->load(std::nullopt).into(bigImageView_);
    bigImageView_->setImage(nullptr);
    if (url.empty())
        return;
    downloader->load(url).placeholder(nullptr).error(nullptr).into(bigImageView_);
}

void ImageIdentifyView::pickImage()
{
    ImagePicker::showNormalPicker(
        ControllerPresenter::presenterFor(*this), os::bindWeak(this, [](ImageIdentifyView& view, ui::ImagePtr picture) {
            if (picture)
                view.setPickedImage(picture);
        }));
}

void ImageIdentifyView::setPickedImage(const ui::ImagePtr& picture)
{
    pickedImage_ = picture ? UIImageORV::croppedNetworkPostImage(picture) : nullptr;
    ImageDownloader::sharedDownloader(std::string(kPhotoDownloader))->load(std::nullopt).into(bigImageView_);
    bigImageView_->setImage(pickedImage_);
    submitButton_->setEnabled(pickedImage_ != nullptr);
}

void ImageIdentifyView::submitImage()
{
    auto delegate = delegate_.lock();
    if (!delegate || !pickedImage_)
        return;
    const std::string jpeg = UIImageORV::postImageData(pickedImage_);
    delegate->onImageIdentifyView(*this, DataBytes(jpeg.begin(), jpeg.end()));
}
