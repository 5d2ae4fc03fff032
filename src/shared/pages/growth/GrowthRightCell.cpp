#include "GrowthRightCell.h"

void GrowthRightCell::layout()
{
    layoutContent(layoutYearHeading(false), false);
}
