#pragma once

#include "kit/listview/DataTableCell.h"

#include <cstdint>
#include <memory>
#include <string>

class NiceImageView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// A growth record on the timeline: the year heading where the year changes,
// the date and year on one side of the centre line, the pictures and the
// text on the other, the writer, and "删除" on one's own records. The two
// sides place the parts in `layout`.
class GrowthCellBase : public DataTableCell {
public:
    static constexpr const char* kDeleteNotify = "DeleteGrowthCellDataSuccess";

    std::string className() const override { return "GrowthCellBase"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The row height of a record (the same on both sides).
    static double heightForRecord(const DataItem& record);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;
    virtual void layout() { }
    std::shared_ptr<ui::Label> createLabel(double fontSize, std::uint32_t colour);
    void onDeleted();

    const std::shared_ptr<ui::Label>& titleYear() const { return titleYear_; }
    const std::shared_ptr<ui::Label>& date() const { return date_; }
    const std::shared_ptr<ui::Label>& year() const { return year_; }
    const std::shared_ptr<ui::Label>& text() const { return text_; }
    const std::shared_ptr<ui::Label>& writer() const { return writer_; }
    const std::shared_ptr<ui::Label>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<ui::View>& textBackground() const { return textBackground_; }
    const std::shared_ptr<ui::ImageView>& writerIcon() const { return writerIcon_; }
    const std::shared_ptr<ui::ImageView>& pointImage() const { return pointImage_; }
    const std::shared_ptr<ui::ImageView>& pointImage2() const { return pointImage2_; }
    const std::shared_ptr<NiceImageView>& niceImage() const { return niceImage_; }

protected:
    // The running top of `layout` after the year heading (shown or hidden).
    double layoutYearHeading(bool left);
    // Places the pictures and the text from `y` with their edge at `edge` (right edge on the left side).
    double layoutContent(double y, bool left);

    std::shared_ptr<ui::Label> titleYear_;
    std::shared_ptr<ui::Label> date_;
    std::shared_ptr<ui::Label> year_;
    std::shared_ptr<ui::Label> text_;
    std::shared_ptr<ui::Label> writer_;
    std::shared_ptr<ui::Label> deleteBtn_;
    std::shared_ptr<ui::View> textBackground_;
    std::shared_ptr<ui::ImageView> writerIcon_;
    std::shared_ptr<ui::ImageView> pointImage_;
    std::shared_ptr<ui::ImageView> pointImage2_;
    std::shared_ptr<NiceImageView> niceImage_;
};
