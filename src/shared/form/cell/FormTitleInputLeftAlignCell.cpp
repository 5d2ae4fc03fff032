#include "FormTitleInputLeftAlignCell.h"

#include "FormCellViews.h"

double FormTitleInputLeftAlignCell::titleWidth() const
{
    return FormCellViews::fiveWordsWidth();
}
