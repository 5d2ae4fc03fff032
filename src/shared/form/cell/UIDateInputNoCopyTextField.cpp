#include "UIDateInputNoCopyTextField.h"

std::shared_ptr<UIDateInputNoCopyTextField> UIDateInputNoCopyTextField::create(const ui::Rect& frame)
{
    return std::make_shared<UIDateInputNoCopyTextField>(frame);
}
