#pragma once

#include "Control.h"

namespace ui {

// A row of dots, one per page, the current one highlighted. A tap on either
// half moves one page and sends value-changed.
class PageControl : public Control {
public:
    PageControl();
    explicit PageControl(const Rect& frame);
    std::string className() const override { return "PageControl"; }
    std::string debugState() const override;

    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return hidesForSinglePage_; }
    void setHidesForSinglePage(bool on);
    void setPageIndicatorTintColor(const Color& c);
    void setCurrentPageIndicatorTintColor(const Color& c);

    Size sizeThatFits(Size size) const override;
    void draw(Painter& painter, const Rect& rect) override;

protected:
    void endTracking(const Touch& touch) override;

private:
    void updateHidden();

    int pages_ = 0;
    int current_ = 0;
    bool hidesForSinglePage_ = false;
    Color dot_ = Color::white(1, 0.3);
    Color currentDot_ = Color::white();
};

} // namespace ui
