#include "AppShareViewController.h"

#include "AppShareGridView.h"

#include "kit/constant/AppSettings.h"
#include "platform/media/QRCode.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kQRCodeSide = 140;

} // namespace

std::string AppShareViewController::downloadAddress()
{
    return AppSettings::current().webHost + "/download";
}

void AppShareViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("邀请好友使用Orvalis");
    const double width = view()->bounds().size.width;

    grid_ = AppShareGridView::initWithFrame({ 0, 0, width, 0 });
    view()->addSubview(grid_);

    caption_ = ViewUtil::labelBlack(14);
    caption_->setText("邀请好友扫描二维码使用Orvalis");
    caption_->sizeToFit();
    auto frame = caption_->frame();
    frame.origin = { (width - frame.size.width) / 2, grid_->frame().maxY() + 20 };
    caption_->setFrame(frame);
    view()->addSubview(caption_);

    qrCode_
        = ui::ImageView::create({ (width - kQRCodeSide) / 2, caption_->frame().maxY() + 10, kQRCodeSide, kQRCodeSide });
    // Drawn at the screen's scale, so the code stays sharp.
    qrCode_->setImage(media::QRCode::imageForText(downloadAddress(), kQRCodeSide, ui::Screen::kScale));
    view()->addSubview(qrCode_);
}
