#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

class SearchReaultViewController;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One kind of courseware source: a green-tinted tile with its picture and
// its name over it.
class CoursewareTypeGridCell : public ui::Button {
public:
    static std::shared_ptr<CoursewareTypeGridCell> create(const ui::Rect& frame);
    std::string className() const override { return "CoursewareTypeGridCell"; }
    // w = floor((screen width - 50) / 2 - 10) wide, w / 2 high.
    static ui::Size sizeForCell();

    void bindCellData(const DataItemPtr& record, int cellIndex);

    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> label_;
};

// Two tiles, "名校" and "专家", each opening the courseware list with its
// record.
class CoursewareTypeGridView : public ui::View {
public:
    static constexpr double kSpacing = 10;

    static std::shared_ptr<CoursewareTypeGridView> create(const ui::Rect& frame);
    std::string className() const override { return "CoursewareTypeGridView"; }

    void didSelectItemAtIndex(int index);

    void setViewController(const std::weak_ptr<SearchReaultViewController>& page) { viewController_ = page; }
    std::shared_ptr<SearchReaultViewController> viewController() const { return viewController_.lock(); }
    const DataItemArrayPtr& records() const { return records_; }
    const std::vector<std::shared_ptr<CoursewareTypeGridCell>>& cells() const { return cells_; }

private:
    void setupData();

    std::weak_ptr<SearchReaultViewController> viewController_;
    DataItemArrayPtr records_;
    std::vector<std::shared_ptr<CoursewareTypeGridCell>> cells_;
};
