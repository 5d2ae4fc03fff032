#include "ClassSelectorClassCell.h"

#include "kit/category/NSString+Conversion.h"

ui::Color ClassSelectorClassCell::rowColor() const
{
    return NSStringConversion::toColor("#EDEBEC");
}
