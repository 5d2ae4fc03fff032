#include "CoursewareTagGridView.h"

#include "CoursewareListViewController.h"
#include "CoursewareTagGridCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItemArray.h"
#include "platform/os/WeakSelf.h"

#include <cmath>

namespace {
constexpr double kTagGap = 10;
constexpr std::size_t kTagsPerRow = 3;
} // namespace

std::shared_ptr<CoursewareTagGridView> CoursewareTagGridView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<CoursewareTagGridView>();
    view->setFrame(frame);
    view->setBackgroundColor(ui::Color::white());
    return view;
}

double CoursewareTagGridView::heightForData(const DataItemArrayPtr& records)
{
    const std::size_t count = records ? records->size() : 0;
    const double rows = std::ceil(double(count) / kTagsPerRow);
    return rows * kTagGap + rows * CoursewareTagGridCell::sizeForCell().height;
}

void CoursewareTagGridView::setupData(const DataItemArrayPtr& records)
{
    if (!records || records->isEmpty())
        return;
    records_ = records;
    for (auto& cell : cells_)
        cell->removeFromSuperview();
    cells_.clear();
    const ui::Size size = CoursewareTagGridCell::sizeForCell();
    auto weak = os::weakSelf(this);
    ui::View::animate(0.2, [&] {
        for (std::size_t i = 0; i < records->size(); ++i) {
            const double row = double(i / kTagsPerRow);
            const double column = double(i % kTagsPerRow);
            auto cell = CoursewareTagGridCell::create({ kTagGap + column * (size.width + kTagGap),
                kTagGap + row * (size.height + kTagGap), size.width, size.height });
            cell->bindCellData(records->getItem(i), int(i));
            const int index = int(i);
            cell->addTarget(ui::ControlEvent::TouchUpInside, [weak, index] {
                if (auto self = weak.lock())
                    self->didSelectItemAtIndex(index);
            });
            addSubview(cell);
            cells_.push_back(cell);
        }
    });
}

void CoursewareTagGridView::didSelectItemAtIndex(int index)
{
    if (!records_ || index < 0 || std::size_t(index) >= records_->size())
        return;
    CoursewareListViewController::openCoursewareListViewController(
        ControllerPresenter::presenterFor(*this), records_->getItem(std::size_t(index)));
}
