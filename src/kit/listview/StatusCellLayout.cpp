#include "kit/listview/StatusCellLayout.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppGlobals.h"
#include "kit/listview/ListView.h"

#include <algorithm>

namespace StatusCellLayout {

double messageRowHeight(ListView& listView, const std::string& message)
{
    double width = listView.frame().width() - 2 * APP_UI_TABLE_PADDING();
    double text = NSStringMisc::sizeWithFontSize(message, 14, width).height;
    return std::max(APP_UI_CELL_DEFAULT_HEIGHT(), text + 20);
}

double fullHeight(ListView& listView, int section)
{
    auto data = listView.dataOfSection(section);
    if (data && data->sectionHeight() > 0)
        return data->sectionHeight();
    return listView.frame().height();
}

} // namespace StatusCellLayout
