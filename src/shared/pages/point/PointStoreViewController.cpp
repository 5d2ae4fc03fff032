#include "PointStoreViewController.h"

#include "kit/app/AppUtil.h"
#include "kit/view/UIGifImageView.h"
#include "platform/ui/Label.h"
#include "shared/util/ViewUtil.h"

std::shared_ptr<PointStoreViewController> PointStoreViewController::openPointStoreViewController(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<PointStoreViewController>(from);
}

std::shared_ptr<UIGifImageView> PointStoreViewController::pointPicture(const ui::Rect& frame)
{
    auto path = AppUtil::getResourceFullPath("NativeSkin/point/integralpage_integral_sj.gif");
    if (!path)
        return std::make_shared<UIGifImageView>(frame);
    return UIGifImageView::initWithFrameFilePath(frame, *path);
}

void PointStoreViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("积分商城");
    const double w = view()->bounds().size.width;
    gifView_ = pointPicture({ w * 0.5 - 85, 0, 175, 144 });
    view()->addSubview(gifView_);
    messageContent_ = ViewUtil::labelBlack(12);
    messageContent_->setTextColor(ui::Color::hex(0x666666));
    messageContent_->setTextAlignment(ui::TextAlignment::Center);
    messageContent_->setNumberOfLines(0);
    messageContent_->setText("商城正在装修中,开张后掌柜会通知您哟～");
    const double width = w - w / 3;
    const auto fitted = messageContent_->sizeThatFits({ width, 1000 });
    messageContent_->setFrame({ (w - width) / 2, gifView_->frame().maxY() + 20, width, fitted.height });
    view()->addSubview(messageContent_);
}
