#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/UIPullDownListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <any>
#include <cstdint>
#include <memory>
#include <string>

class ListView;
class UIPullDownListView;

namespace ui {
class Button;
class ImageView;
class Label;
class View;
} // namespace ui

// "意见反馈": the public feed of what users tell the service, each post a
// text with pictures or one short video, drawn like a class circle post and
// praised and commented with type 9. A tip above the posts leads to the new
// replies to one's own posts; the floating button writes a post.
class FeedbackViewController : public BaseViewController, public ListViewDelegate, public UIPullDownListViewDelegate {
public:
    // The type of new-reply records of the feed (the related-content type of feedback posts).
    static constexpr std::int32_t kFeedbackType = 9;
    static constexpr double kTipsHeaderHeight = 60;

    ~FeedbackViewController() override;
    std::string className() const override { return "FeedbackViewController"; }

    // Lets the shared pages open the feed (a chat group's complaint row).
    static void installOpener();

    void onRefreshFeedback();
    // "FeedbackNewMessage": the new-reply record arrives as the object.
    void newMessage(const std::any& object);
    // Fills the tip from a record of type 9; an absent or empty record closes it.
    void showTips(const DataItemPtr& record);
    std::shared_ptr<ui::View> createTips();
    void onCloseTips();
    void showNewMessage();
    void mineFeedback();
    // The write button: a sheet of "小视频" and "照片".
    void writingFeedback();
    void headerRereshing();

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void listViewDidScroll(ListView& listView) override;
    // UIPullDownListViewDelegate
    void finishPullDownList(UIPullDownListView& list) override;

    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::View>& tableHeaderView() const { return tableHeaderView_; }
    const std::shared_ptr<ui::ImageView>& tipsHeadIcon() const { return tipsHeadIcon_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }
    const std::shared_ptr<ui::Button>& hoverBtn() const { return hoverBtn_; }
    // Whether the tip header is on the list now.
    bool isShowingTips() const;

protected:
    void init() override;
    void viewDidLoad() override;
    void setupListView();
    void setupHoveringButton();
    // Puts the tip header on the list.
    void attachTips();

private:
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> tableHeaderView_;
    std::shared_ptr<ui::View> tableHeader_;
    std::shared_ptr<ui::ImageView> tipsHeadIcon_;
    std::shared_ptr<ui::Label> tipsLabel_;
    std::shared_ptr<ui::Button> hoverBtn_;
};
