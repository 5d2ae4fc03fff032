#include "CoursewareTopView.h"

#include "CoursewareGridCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/WeakSelf.h"
#include "shared/util/SharedPages.h"

#include <cmath>

namespace {
constexpr double kTileSpacing = 20;
constexpr double kTileInsetTop = 10;
constexpr double kTileInsetLeft = 20;
} // namespace

std::shared_ptr<CoursewareTopView> CoursewareTopView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<CoursewareTopView>();
    view->setFrame(frame);
    view->setBackgroundColor(ui::Color::white());
    view->records_ = DataItemArray::create();
    view->records_->addObject(DataItem::fromDictionary({ { "icon", "courseware/courseware_famous_school" } }));
    view->records_->addObject(DataItem::fromDictionary({ { "icon", "courseware/courseware_specialist" } }));
    view->reloadData();
    view->autoAdjustGridHeight();
    return view;
}

void CoursewareTopView::reloadData()
{
    for (auto& cell : cells_)
        cell->removeFromSuperview();
    cells_.clear();
    const ui::Size tile = CoursewareGridCell::sizeForCell();
    for (std::size_t i = 0; i < records_->size(); ++i) {
        const int row = int(i / 2);
        const int column = int(i % 2);
        auto cell = CoursewareGridCell::create({ kTileInsetLeft + column * (tile.width + kTileSpacing),
            kTileInsetTop + row * (tile.height + 10), tile.width, tile.height });
        cell->bindCellData(records_->getItem(i), int(i));
        const int index = int(i);
        cell->addTarget(ui::ControlEvent::TouchUpInside,
            os::bindWeak(this, [index](CoursewareTopView& self) { self.didSelectItemAtIndex(index); }));
        addSubview(cell);
        cells_.push_back(cell);
    }
}

void CoursewareTopView::autoAdjustGridHeight()
{
    const double rows = std::ceil(double(records_->size()) / 2);
    auto frame = this->frame();
    frame.size.height = rows * 10 + 10 + rows * CoursewareGridCell::sizeForCell().height;
    setFrame(frame);
}

void CoursewareTopView::didSelectItemAtIndex(int index)
{
    if (index == 0)
        SharedPages::links().showEliteSchools(ControllerPresenter::presenterFor(*this));
    else if (index == 1)
        SharedPages::links().showEredars(ControllerPresenter::presenterFor(*this));
}
