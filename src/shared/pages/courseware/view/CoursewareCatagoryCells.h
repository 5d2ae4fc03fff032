#pragma once

#include "kit/listview/DataTableCell.h"
#include "kit/listview/FlatTableCell.h"
#include "kit/listview/ListView.h"

#include <memory>

namespace ui {
class Label;
} // namespace ui

// A first-level subject: the marked one ("checked") reads green on white,
// the others grey on light grey.
class CoursewareCatagoryLeftCell : public DataTableCell {
public:
    static constexpr double kHeight = 50;

    std::string className() const override { return "CoursewareCatagoryLeftCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

// A second-level subject; while a touch is down it shows the theme colour.
class CoursewareCatagoryRightCell : public FlatTableCell {
public:
    static constexpr double kHeight = 50;

    std::string className() const override { return "CoursewareCatagoryRightCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return kHeight; }

    void bindCellView() override;
    void bindCellData() override;
    void setHighlighted(bool highlighted, bool animated = false) override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }

private:
    std::shared_ptr<ui::Label> titleLabel_;
};

// A list that does not scroll and is as tall as its rows. Its user adds the
// section (with its cell class) before handing it records.
class CoursewareCatagoryListView : public ListView {
public:
    using ListView::ListView;
    std::string className() const override { return "CoursewareCatagoryListView"; }

    // Only a record array is taken: it replaces the first section's rows, and
    // the list's height becomes its content height.
    void setupData(const DataValue& data);

protected:
    void didCreate() override;
};
