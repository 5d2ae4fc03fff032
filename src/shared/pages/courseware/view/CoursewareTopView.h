#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/View.h"

#include <memory>
#include <vector>

class CoursewareGridCell;
class CoursewareViewController;

// The two picture tiles under the courseware banner: famous schools and
// experts. It sets its own height from its rows of two.
class CoursewareTopView : public ui::View {
public:
    static std::shared_ptr<CoursewareTopView> create(const ui::Rect& frame);
    std::string className() const override { return "CoursewareTopView"; }

    void setCoursewareController(const std::weak_ptr<CoursewareViewController>& page) { coursewareController_ = page; }
    std::shared_ptr<CoursewareViewController> coursewareController() const { return coursewareController_.lock(); }

    const DataItemArrayPtr& records() const { return records_; }
    const std::vector<std::shared_ptr<CoursewareGridCell>>& cells() const { return cells_; }
    // rows x 10 + 10 + rows x tile height.
    void autoAdjustGridHeight();
    void didSelectItemAtIndex(int index);

private:
    void reloadData();

    std::weak_ptr<CoursewareViewController> coursewareController_;
    DataItemArrayPtr records_;
    std::vector<std::shared_ptr<CoursewareGridCell>> cells_;
};
