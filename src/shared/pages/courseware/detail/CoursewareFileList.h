#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListView.h"

#include <memory>

// The numbered list of every file of a courseware, 18 points a file.
class CoursewareFileList : public ListView {
public:
    explicit CoursewareFileList(const ui::Rect& frame = {}, ui::TableViewStyle style = ui::TableViewStyle::Plain);
    static std::shared_ptr<CoursewareFileList> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "CoursewareFileList"; }

    // Numbers the records 1, 2, 3 ... ("index"), shows them and answers the
    // list's height for the caller to set.
    double setItems(const DataItemArrayPtr& records);
};
