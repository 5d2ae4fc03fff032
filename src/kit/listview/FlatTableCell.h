#pragma once

#include "kit/listview/DataTableCell.h"

#include <cstdint>

// The base of flat-looking rows: it paints its own fill and separator lines
// (full width above the first and below the last row of a group, inset
// between rows, a row record with "isSection" starting a new group) and its
// own accessory pictures.
class FlatTableCell : public DataTableCell {
public:
    std::string className() const override { return "FlatTableCell"; }

    // The width of the disclosure picture, looked up once.
    static int getAccessoryImageWidth();
    // Separator thickness on a screen of that scale.
    static double lineThickness(double screenScale) { return screenScale == 1 ? 1.2 : 0.6; }

    void bindCellViewInherited() override;
    // 0 none, 1 disclosure arrow, 3 check mark; other kinds show none.
    void setAccessoryType(std::int64_t kind);
    std::int64_t accessoryType() const { return cellAccessoryType_; }
    double accessoryWidth() const override;
    void setBgColor(const ui::Color& color) override;
    bool showTopLine() const { return showTopLine_; }
    void setShowTopLine(bool show);
    double leftPadding() const { return leftPadding_; }
    void setLeftPadding(double padding)
    {
        leftPadding_ = padding;
        setNeedsLayout();
    }
    double accessoryViewTop() const { return accessoryViewTop_; }
    void setAccessoryViewTop(double top) { accessoryViewTop_ = top; }
    const std::shared_ptr<ui::View>& topLine() const { return topLine_; }
    const std::shared_ptr<ui::View>& bottomLine() const { return bottomLine_; }

    // Places the two lines for the row (part of its layout).
    void placeLines(double screenScale);
    void layoutSubviews() override;
    void draw(ui::Painter& painter, const ui::Rect& rect) override;

private:
    std::int64_t cellAccessoryType_ = 0;
    bool showTopLine_ = true;
    double leftPadding_ = 0;
    double accessoryViewTop_ = 0;
    std::shared_ptr<ui::View> topLine_;
    std::shared_ptr<ui::View> bottomLine_;
};
