#include "GrowthLeftCell.h"

void GrowthLeftCell::layout()
{
    layoutContent(layoutYearHeading(true), true);
}
