#include "MessageImageView.h"

#include "kit/category/UIScreen+ScreenSize.h"

#include <cmath>

std::shared_ptr<MessageImageView> MessageImageView::create()
{
    return std::make_shared<MessageImageView>();
}

ui::Size MessageImageView::moreSizeWithCount(double) const
{
    const double side = std::ceil((UIScreenScreenSize::screenWidth() - 100) / 3);
    return { side, side };
}

double MessageImageView::calcHeight(const DataItemArrayPtr& list)
{
    return MessageImageView().calcHeightWithSizes(list);
}
