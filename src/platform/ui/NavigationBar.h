#pragma once

#include "Color.h"
#include "Font.h"
#include "Image.h"
#include "View.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace ui {

class BarButtonItem;
class Button;
class Label;
class NavigationItem;

enum class BarStyle { Default, Black };

// The font and colour of the navigation bar's title.
struct TitleTextAttributes {
    std::optional<Font> font;
    std::optional<Color> color;
};

// The bar on top of a navigation stack: the top page's title (or title
// view) in the middle, its left items (or a back button) on the left and its
// right items on the right, over a background colour or image with a
// one-pixel shadow line below.
class NavigationBar : public View {
public:
    NavigationBar();
    std::string className() const override { return "NavigationBar"; }

    // Shows `item`; `backTitle` is the title of the page below (no back button when nullopt).
    void showItem(NavigationItem* item, std::optional<std::string> backTitle);
    NavigationItem* topItem() const { return item_; }
    // Runs when the back button is tapped.
    void setBackAction(std::function<void()> action) { backAction_ = std::move(action); }
    // Runs when the bar turns translucent or opaque, so the stack under it
    // can move its top page's view to where the content now starts.
    void setTranslucencyAction(std::function<void()> action) { translucencyAction_ = std::move(action); }

    BarStyle barStyle() const { return barStyle_; }
    void setBarStyle(BarStyle style);
    const std::optional<Color>& barTintColor() const { return barTint_; }
    void setBarTintColor(std::optional<Color> color);
    const ImagePtr& backgroundImage() const { return background_; }
    void setBackgroundImage(ImagePtr image);
    // Nothing draws the default hairline; an empty image draws none.
    const std::optional<ImagePtr>& shadowImage() const { return shadow_; }
    void setShadowImage(std::optional<ImagePtr> image);
    bool isTranslucent() const { return translucent_; }
    void setTranslucent(bool on);
    const TitleTextAttributes& titleTextAttributes() const { return titleAttributes_; }
    void setTitleTextAttributes(TitleTextAttributes attributes);

    // What is shown now, for tests and dumps.
    Label* titleLabel() const { return titleLabel_.get(); }
    Button* backButton() const { return backButton_.get(); }
    // The views of the left and right items, left to right.
    const std::vector<std::shared_ptr<View>>& leftViews() const { return leftViews_; }
    const std::vector<std::shared_ptr<View>>& rightViews() const { return rightViews_; }

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(Painter& painter, const Rect& rect) override;

private:
    void rebuild();
    std::shared_ptr<View> viewForItem(const std::shared_ptr<BarButtonItem>& item);
    Color itemColor() const;

    NavigationItem* item_ = nullptr;
    std::optional<std::string> backTitle_;
    std::function<void()> backAction_;
    std::function<void()> translucencyAction_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<View> titleView_;
    std::shared_ptr<Button> backButton_;
    std::vector<std::shared_ptr<View>> leftViews_;
    std::vector<std::shared_ptr<View>> rightViews_;
    BarStyle barStyle_ = BarStyle::Default;
    std::optional<Color> barTint_;
    ImagePtr background_;
    std::optional<ImagePtr> shadow_;
    bool translucent_ = true;
    TitleTextAttributes titleAttributes_;
};

} // namespace ui
