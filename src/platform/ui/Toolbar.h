#pragma once

#include "BarButtonItem.h"
#include "View.h"

#include <memory>
#include <vector>

namespace ui {

// A 44-point bar of items laid out left to right; fixed spaces keep their
// width and flexible spaces share what is left. Items without a custom view
// are shown as buttons the bar makes (rebuilt when an item changes).
class Toolbar : public View {
public:
    Toolbar();
    explicit Toolbar(const Rect& frame);
    ~Toolbar() override;
    std::string className() const override { return "Toolbar"; }

    const std::vector<std::shared_ptr<BarButtonItem>>& items() const { return items_; }
    void setItems(std::vector<std::shared_ptr<BarButtonItem>> items, bool animated = false);
    const Color& barTintColor() const { return barTint_; }
    void setBarTintColor(const Color& color);
    // The view showing `item` (nullptr for spaces).
    std::shared_ptr<View> viewForItem(const BarButtonItem* item) const;

    Size sizeThatFits(Size size) const override { return { bounds().width(), 44 }; }
    void layoutSubviews() override;
    void draw(Painter& painter, const Rect& rect) override;

private:
    void rebuild();
    std::shared_ptr<View> makeView(const std::shared_ptr<BarButtonItem>& item);

    std::vector<std::shared_ptr<BarButtonItem>> items_;
    std::vector<std::shared_ptr<View>> shown_; // one per item, nullptr for spaces
    Color barTint_ = Color::rgb(247, 247, 247);
};

} // namespace ui
