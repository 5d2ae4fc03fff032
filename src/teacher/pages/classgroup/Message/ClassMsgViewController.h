#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class ListView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// One member's class circle posts ("圈内发言"): the member's picture and name
// over a background, then the posts grouped by day, ten days a page.
class ClassMsgViewController : public BaseViewController, public ListViewDelegate {
public:
    static constexpr double kHeaderHeight = 185;
    static constexpr std::uint32_t kPageSize = 10;

    // Pushes the timeline of the author of `record` onto `from`'s stack.
    static std::shared_ptr<ClassMsgViewController> openClassMsgViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record);

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void onDelete(const os::Notification& notification);
    // The member's picture was tapped: their contact details.
    void onTap();

    const DataItemPtr& item() const { return item_; }
    void setItem(DataItemPtr item) { item_ = std::move(item); }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::ImageView>& headImage() const { return headImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<ui::View> createHeader();

    DataItemPtr item_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::ImageView> headImage_;
    std::shared_ptr<ui::Label> nameLabel_;
};
