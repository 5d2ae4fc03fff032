#pragma once

#include "kit/listview/FlatTableCell.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// A row of the about page: a title with an arrow over an inset separator, 44 high.
class AboutUsListCell : public FlatTableCell {
public:
    std::string className() const override { return "AboutUsListCell"; }
    static double heightForCell(ListView&, ui::IndexPath) { return 44; }

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    const std::shared_ptr<ui::Label>& titleLabel() const { return title_; }

private:
    std::shared_ptr<ui::View> line_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> arrow_;
};

// "关于我们": the logo with the edition and version, the user agreement, the
// service telephone, and the slogan with the product's domain at the foot.
class AboutUsViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr const char* kAgreementPath = "/1/html?htmlType=agreement";
    static constexpr const char* kAgreementTitle = "用户服务协议";

    std::string className() const override { return "AboutUsViewController"; }

    // The logo's side for a page of that width: 16 up to a half width of 32,
    // else half the first of 64, 128, 256, ... that is not below the half width.
    static double logoSide(double pageWidth);
    // The product's domain as shown at the foot: the host of the web host setting.
    static std::string productDomain();

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::ImageView>& logoView() const { return logo_; }
    const std::shared_ptr<ui::Label>& versionLabel() const { return version_; }

protected:
    void viewDidLoad() override;

private:
    void buildHeader();
    void buildList();
    void buildFooter();

    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::ImageView> logo_;
    std::shared_ptr<ui::Label> version_;
};
