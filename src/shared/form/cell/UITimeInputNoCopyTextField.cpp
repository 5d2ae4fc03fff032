#include "UITimeInputNoCopyTextField.h"

std::shared_ptr<UITimeInputNoCopyTextField> UITimeInputNoCopyTextField::create(const ui::Rect& frame)
{
    return std::make_shared<UITimeInputNoCopyTextField>(frame);
}
