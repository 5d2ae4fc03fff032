#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;
class UIGifImageView;

namespace ui {
class Label;
class View;
} // namespace ui

// "我的积分": the user's total under an animated picture, a note, and the
// entries to the points history and the points store; the rules are a page
// of the product's web host.
class MinePointViewController : public BaseViewController, public ListViewDelegate {
public:
    std::string className() const override { return "MinePointViewController"; }

    // Pushes the page, with its navigation bar, from `from`.
    static std::shared_ptr<MinePointViewController> openMinePointViewController(
        const std::shared_ptr<ui::ViewController>& from);
    // The points rules on the product's web host.
    static std::string pointRulesUrl();

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onPointRules();

    const std::shared_ptr<ui::View>& bgView() const { return bgView_; }
    const std::shared_ptr<UIGifImageView>& gifView() const { return gifView_; }
    const std::shared_ptr<ui::Label>& totalPoint() const { return totalPoint_; }
    const std::shared_ptr<ui::Label>& notes() const { return notes_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

protected:
    void viewDidLoad() override;

private:
    void loadTotalPoint();

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<UIGifImageView> gifView_;
    std::shared_ptr<ui::Label> totalPoint_;
    std::shared_ptr<ui::Label> notes_;
    std::shared_ptr<ListView> listView_;
};
