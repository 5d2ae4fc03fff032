#pragma once

#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One title of a MenuBar with a small triangle after it. Its status styles
// it: 0 normal, 1 chosen (a value other than the first title), 2 open. The
// tag is its index in the bar.
class PulldownMenu : public ui::View {
public:
    enum Status { Normal = 0, Chosen = 1, Open = 2 };
    static constexpr double kIconWidth = 10;
    static constexpr double kIconHeight = 6;
    static constexpr double kIconGap = 4;

    explicit PulldownMenu(const ui::Rect& frame = {});
    static std::shared_ptr<PulldownMenu> create(const ui::Rect& frame = {});
    std::string className() const override { return "PulldownMenu"; }

    // The first title ever set is kept as the menu's own title.
    void setTitle(const std::string& title);
    const std::string& title() const { return title_; }
    const std::string& originTitle() const { return originTitle_; }
    void revertTitle();
    // A menu still showing its first title is never shown as chosen.
    void setStatus(int status);
    int status() const { return status_; }

    const std::shared_ptr<ui::Label>& label() const { return label_; }
    const std::shared_ptr<ui::ImageView>& icon() const { return icon_; }

private:
    std::shared_ptr<ui::Label> label_;
    std::shared_ptr<ui::ImageView> icon_;
    std::string originTitle_;
    bool hasOriginTitle_ = false;
    std::string title_;
    int status_ = Normal;
};
