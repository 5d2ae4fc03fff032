#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class ButtonGroupDelegate;
class ButtonGroupItem;

// A row of equal text buttons with separators: the screen's width and 44
// points high whatever frame it is given. A grey line along its top edge
// shows once titles are set.
class ButtonGroupView : public ui::View {
public:
    ButtonGroupView();
    static std::shared_ptr<ButtonGroupView> create();
    std::string className() const override { return "ButtonGroupView"; }

    const std::vector<std::string>& titles() const { return titles_; }
    // Replaces the buttons, one per title; no titles give the one title "标题".
    void setTitles(const std::vector<std::string>& titles);
    // Recolours the current buttons only.
    void setTextColor(const ui::Color& color);
    // The title at `index`, nothing when out of range.
    std::optional<std::string> getTitle(int index) const;
    std::shared_ptr<ButtonGroupDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ButtonGroupDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::vector<std::shared_ptr<ButtonGroupItem>>& items() const { return items_; }
    const ui::View& topLine() const { return *topLine_; }

private:
    void itemTapped(int index);

    std::vector<std::string> titles_;
    std::vector<std::shared_ptr<ButtonGroupItem>> items_;
    std::shared_ptr<ui::View> topLine_;
    std::weak_ptr<ButtonGroupDelegate> delegate_;
};
