#include "CellGridView.h"

#include "platform/os/WeakSelf.h"

std::optional<ui::Size> CellGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return flowLayout().itemSize;
}

void CellGridView::layOutGrid(ui::Size itemSize, double itemSpacing, double lineSpacing, const ui::EdgeInsets& inset)
{
    auto layout = flowLayout();
    layout.itemSize = itemSize;
    layout.minimumInteritemSpacing = itemSpacing;
    layout.minimumLineSpacing = lineSpacing;
    layout.sectionInset = inset;
    setFlowLayout(layout);
    setBackgroundColor(ui::Color::white());
    setScrollEnabled(false);
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
}
