#pragma once

#include "kit/data/model/DataValue.h"

#include "platform/ui/Button.h"

#include <memory>

namespace ui {
class Label;
class View;
} // namespace ui

// One search tag: orange text in an orange-edged box, filled orange while a
// touch is down.
class CoursewareTagGridCell : public ui::Button {
public:
    static std::shared_ptr<CoursewareTagGridCell> create(const ui::Rect& frame);
    std::string className() const override { return "CoursewareTagGridCell"; }
    // floor((screen width - 10) / 3 - 10) wide, 30 high.
    static ui::Size sizeForCell();

    void bindCellData(const DataItemPtr& record, int cellIndex);
    void showPressed(bool pressed);

    const std::shared_ptr<ui::View>& box() const { return box_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

private:
    std::shared_ptr<ui::View> box_;
    std::shared_ptr<ui::Label> label_;
};
