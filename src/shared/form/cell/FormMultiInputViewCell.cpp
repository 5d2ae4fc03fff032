#include "FormMultiInputViewCell.h"

#include "kit/listview/ListView.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

double FormMultiInputViewCell::heightForCell(ListView& listView, ui::IndexPath)
{
    return listView.frame().height();
}

void FormMultiInputViewCell::bindCellData()
{
    FormMultiEditCell::bindCellData();
    title()->setHidden(true);
    requiredMark()->setHidden(true);
}

void FormMultiInputViewCell::layoutSubviews()
{
    FormMultiEditCell::layoutSubviews();
    auto list = listView();
    ui::Size size = list ? list->frame().size : contentView().bounds().size;
    // The page shortens the text area while the keyboard is up.
    double height = textView()->frame().height() < size.height && textView()->frame().y() == 0
        ? textView()->frame().height()
        : size.height;
    textView()->setFrame({ 0, 0, size.width, height });
}
