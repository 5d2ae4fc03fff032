#include "CoursewareTypeGridView.h"

#include "CoursewareListViewController.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageCourseware.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

std::shared_ptr<CoursewareTypeGridCell> CoursewareTypeGridCell::create(const ui::Rect& frame)
{
    auto cell = std::make_shared<CoursewareTypeGridCell>();
    cell->setFrame(frame);
    const ui::Rect inner { 0, 0, frame.size.width, frame.size.height };
    cell->imageView_ = ui::ImageView::create(inner);
    cell->imageView_->setBackgroundColor(CoursewareLook::colour("#00d186").withAlpha(0.5));
    cell->imageView_->layer().cornerRadius = 10;
    cell->imageView_->setClipsToBounds(true);
    cell->imageView_->setUserInteractionEnabled(false);
    cell->addSubview(cell->imageView_);
    cell->label_ = ViewUtil::labelBlack(16);
    cell->label_->setUserInteractionEnabled(false);
    cell->imageView_->addSubview(cell->label_);
    return cell;
}

ui::Size CoursewareTypeGridCell::sizeForCell()
{
    const double width = std::floor((ui::Screen::kWidth - 50) * 0.5 - 10);
    return { width, width * 0.5 };
}

void CoursewareTypeGridCell::bindCellData(const DataItemPtr& record, int cellIndex)
{
    setTag(cellIndex);
    const DataValue* icon = record ? record->find("icon") : nullptr;
    auto picture = icon ? icon->object<ui::Image>() : nullptr;
    imageView_->setImage(picture ? picture : ImageCommon::placeholder_circle());
    label_->setText(record ? record->getString("value") : std::string());
    label_->sizeToFit();
    label_->setCenter(imageView_->bounds().center());
}

std::shared_ptr<CoursewareTypeGridView> CoursewareTypeGridView::create(const ui::Rect& frame)
{
    auto view = std::make_shared<CoursewareTypeGridView>();
    view->setFrame(frame);
    view->setBackgroundColor(ui::Color::white());
    view->setupData();
    return view;
}

void CoursewareTypeGridView::setupData()
{
    records_ = DataItemArray::create();
    auto school = DataItem::fromDictionary({ { "value", "名校" } });
    school->setObject(DataObject(ImageCourseware::courseware_search_school_icon()), "icon");
    auto expert = DataItem::fromDictionary({ { "value", "专家" } });
    expert->setObject(DataObject(ImageCourseware::courseware_search_man_icon()), "icon");
    records_->addObject(school);
    records_->addObject(expert);

    const ui::Size size = CoursewareTypeGridCell::sizeForCell();
    // Two to a row between insets of 10 left and right, 5 above and below.
    for (std::size_t i = 0; i < records_->size(); ++i) {
        const double row = double(i / 2);
        const double column = double(i % 2);
        const double between = frame().size.width - 20 - 2 * size.width;
        auto cell = CoursewareTypeGridCell::create(
            { 10 + column * (size.width + between), 5 + row * (size.height + kSpacing), size.width, size.height });
        cell->bindCellData(records_->getItem(i), int(i));
        const int index = int(i);
        cell->addTarget(ui::ControlEvent::TouchUpInside,
            os::bindWeak(this, [index](CoursewareTypeGridView& self) { self.didSelectItemAtIndex(index); }));
        addSubview(cell);
        cells_.push_back(cell);
    }
    const double rows = std::ceil(double(records_->size()) * 0.5);
    auto frame = this->frame();
    frame.size.height = rows * size.height + rows * kSpacing + 10;
    setFrame(frame);
}

void CoursewareTypeGridView::didSelectItemAtIndex(int index)
{
    if (!records_ || index < 0 || std::size_t(index) >= records_->size())
        return;
    CoursewareListViewController::openCoursewareListViewController(
        ControllerPresenter::presenterFor(*this), records_->getItem(std::size_t(index)));
}
