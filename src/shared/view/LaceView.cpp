#include "LaceView.h"

#include "kit/category/NSString+Conversion.h"
#include "platform/ui/ImageView.h"
#include "shared/image/ImageCommon.h"

LaceView::LaceView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(NSStringConversion::toColor("ECECEC"));
    lace_ = ui::ImageView::create({ 0, 0, kLaceWidth, kLaceHeight });
    lace_->setImage(ImageCommon::classring_commom_lace_bg());
    addSubview(lace_);
}

std::shared_ptr<LaceView> LaceView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<LaceView>(frame);
}
