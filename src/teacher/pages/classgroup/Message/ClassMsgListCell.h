#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class ClassMsgListView;

namespace ui {
class Label;
}

// One day of a member's timeline: the date on the left (the day large, the
// month's Chinese name small, or a short word such as "今天" as it is) and
// that day's posts on the right.
class ClassMsgListCell : public DataTableCell {
public:
    std::string className() const override { return "ClassMsgListCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& dateLabel() const { return dateLabel_; }
    const std::shared_ptr<ClassMsgListView>& msgList() const { return msgList_; }

private:
    std::shared_ptr<ui::Label> dateLabel_;
    std::shared_ptr<ClassMsgListView> msgList_;
};
