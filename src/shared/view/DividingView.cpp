#include "DividingView.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageCommon.h"

DividingView::DividingView(const ui::Rect& frame)
    : ui::View(frame)
{
    setBackgroundColor(ui::Color::white());
    dividing_ = ui::ImageView::create({ 0, 0, frame.size.width, 0.5 });
    if (auto line = ImageCommon::classring_dividing_line_common()) {
        // The top left of the picture, twice the screen width and 2 high in its own pixels.
        const double scale = line->scale() > 0 ? line->scale() : 1;
        dividing_->setImage(line->cropped({ 0, 0, 2 * ui::Screen::kWidth / scale, 2 / scale }));
    }
    addSubview(dividing_);
}

std::shared_ptr<DividingView> DividingView::initWithFrame(const ui::Rect& frame)
{
    return std::make_shared<DividingView>(frame);
}
