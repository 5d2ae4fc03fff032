#include "FormMultiEditOtherCell.h"

double FormMultiEditOtherCell::heightForCell(ListView&, ui::IndexPath)
{
    return 44;
}
