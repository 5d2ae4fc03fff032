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

// A user's square page: a header with their picture, name and how many
// posts they published, above their posts ten a page. The header is built
// once, from the first successful reply for page 1.
class PersonalHomeViewController : public BaseViewController, public ListViewDelegate {
public:
    // Pushes the home of the user from `from`.
    static std::shared_ptr<PersonalHomeViewController> openPersonalHome(
        const std::shared_ptr<ui::ViewController>& from, const std::string& userId);

    ~PersonalHomeViewController() override;
    std::string className() const override { return "PersonalHomeViewController"; }

    const std::string& userId() const { return userId_; }
    void setUserId(std::string userId) { userId_ = std::move(userId); }

    void setupHeaderView();

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const DataResultPtr& userData() const { return userData_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& headerView() const { return headerView_; }
    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& tipsMessage() const { return tipsMessage_; }

protected:
    void viewDidLoad() override;

private:
    std::string userId_;
    DataResultPtr userData_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> headerView_;
    std::shared_ptr<ui::ImageView> icon_;
    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> tipsMessage_;
};
