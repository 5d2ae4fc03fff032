#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/View.h"

#include <memory>
#include <vector>

class CoursewareTagGridCell;
class SearchReaultViewController;

// The search tags, three to a row; a tap opens the courseware of the tag.
class CoursewareTagGridView : public ui::View {
public:
    static std::shared_ptr<CoursewareTagGridView> create(const ui::Rect& frame);
    std::string className() const override { return "CoursewareTagGridView"; }

    // rows x 10 + rows x cell height; 0 for an empty or missing list.
    static double heightForData(const DataItemArrayPtr& records);
    // Only a list with at least one record replaces what is shown.
    void setupData(const DataItemArrayPtr& records);
    void didSelectItemAtIndex(int index);

    void setViewController(const std::weak_ptr<SearchReaultViewController>& page) { viewController_ = page; }
    std::shared_ptr<SearchReaultViewController> viewController() const { return viewController_.lock(); }
    const DataItemArrayPtr& records() const { return records_; }
    const std::vector<std::shared_ptr<CoursewareTagGridCell>>& cells() const { return cells_; }

private:
    std::weak_ptr<SearchReaultViewController> viewController_;
    DataItemArrayPtr records_;
    std::vector<std::shared_ptr<CoursewareTagGridCell>> cells_;
};
