#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/Button.h"

#include <functional>
#include <memory>

namespace ui {
class ImageView;
}

// A picture tile of the courseware home: the record's "icon", dimmed while
// a touch is down.
class CoursewareGridCell : public ui::Button {
public:
    static std::shared_ptr<CoursewareGridCell> create(const ui::Rect& frame);
    std::string className() const override { return "CoursewareGridCell"; }
    // floor((screen width - 60) x 0.5) wide and width x 100 / 280 high.
    static ui::Size sizeForCell();

    void bindCellData(const DataItemPtr& record, int cellIndex);
    const std::shared_ptr<ui::ImageView>& pictureView() const { return pictureView_; }
    int cellIndex() const { return cellIndex_; }

private:
    std::shared_ptr<ui::ImageView> pictureView_;
    int cellIndex_ = 0;
};
