#include "PointDetailTopView.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/util/ViewUtil.h"

std::shared_ptr<PointDetailTopView> PointDetailTopView::create(double width)
{
    auto view = std::make_shared<PointDetailTopView>();
    view->build(width);
    return view;
}

void PointDetailTopView::build(double width)
{
    const double screen = ui::Screen::kWidth;
    const double column = (screen - 40) / 3;
    setFrame({ 0, 0, width, 44 });
    setBackgroundColor(ui::Color::white());
    auto label = [&](const char* text, double x, ui::TextAlignment alignment) {
        auto made = ViewUtil::labelBlack(12);
        made->setText(text);
        made->setTextAlignment(alignment);
        made->sizeToFit();
        const double h = made->frame().height();
        made->setFrame({ x, (44 - h) / 2, column, h });
        addSubview(made);
        return made;
    };
    date_ = label("日期", 20, ui::TextAlignment::Left);
    type_ = label("类型", date_->frame().maxX(), ui::TextAlignment::Center);
    score_ = label("明细", type_->frame().maxX(), ui::TextAlignment::Right);
    line_ = ViewUtil::lineGrayHorizontal(screen);
    auto lineFrame = line_->frame();
    lineFrame.origin = { 0, 44 };
    line_->setFrame(lineFrame);
    addSubview(line_);
}
