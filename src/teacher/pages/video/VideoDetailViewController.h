#pragma once

#include "VideoButtonViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/BottomCommentViewDelegate.h"
#include "shared/view/player/GUIPlayerViewDelegate.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

class BottomCommentView;
class GUIPlayerView;
class ListView;
class VideoButtonView;

namespace ui {
class ImageView;
class Label;
class ScrollView;
class View;
} // namespace ui

// One recorded video or live broadcast: the 16:9 video area with its cover
// and play icon, a header with the play count, the title, praise and share,
// the comments, and the comment bar at the bottom. The title it is opened
// with ("直播" or "录播") decides what it loads.
class VideoDetailViewController : public BaseViewController,
                                  public ListViewDelegate,
                                  public GUIPlayerViewDelegate,
                                  public BottomCommentViewDelegate,
                                  public VideoButtonViewDelegate {
public:
    static constexpr const char* kVideoDetailViewControllerNotify = "VideoDetailViewControllerNotify";
    enum : std::int32_t { kTypeRecorded = 5, kTypeLive = 6 };

    static std::shared_ptr<VideoDetailViewController> openVideoDetailViewControllerWithTitle(
        const std::shared_ptr<ui::ViewController>& from, const std::string& title, const DataItemPtr& item);
    ~VideoDetailViewController() override;
    std::string className() const override { return "VideoDetailViewController"; }

    void onPlayer();
    void onSubmit(const std::string& text);
    void onAddNice();
    void onAddShare();
    void hideKeyboard();
    void loadDetailData();
    void processDetailData(const DataResultPtr& result);
    void markVideoViewAdNeesRefreshData();
    void closeViewController(bool animated = true) override;

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    // GUIPlayerViewDelegate
    void playerWillEnterFullscreen() override;
    void playerWillLeaveFullscreen() override;
    // BottomCommentViewDelegate
    void text(BottomCommentView& bar, const std::string& text) override;
    // VideoButtonViewDelegate
    void onTapVideoButtonView(VideoButtonView& button) override;

    const DataItemPtr& item() const { return item_; }
    std::int32_t type() const { return type_; }
    const DataResultPtr& recordResult() const { return recordResult_; }
    const std::shared_ptr<ui::View>& videoView() const { return videoView_; }
    const std::shared_ptr<ui::ImageView>& backImageView() const { return backImageView_; }
    const std::shared_ptr<ui::ImageView>& imageView() const { return imageView_; }
    const std::shared_ptr<ui::Label>& tip() const { return tip_; }
    const std::shared_ptr<GUIPlayerView>& playerView() const { return playerView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Label>& visitCount() const { return visitCount_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<VideoButtonView>& addnice() const { return addnice_; }
    const std::shared_ptr<VideoButtonView>& addshare() const { return addshare_; }
    const std::shared_ptr<BottomCommentView>& commentView() const { return commentView_; }

protected:
    void init() override;
    void loadView() override;
    void viewDidLoad() override;

public:
    // The keyboard hooks of the page base: the comments shrink above the keyboard.
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    std::shared_ptr<ui::View> createHeadView(const DataItemPtr& item);
    std::shared_ptr<VideoButtonView> createButtonShare();
    std::shared_ptr<VideoButtonView> createButtonNice();
    void showCover();

    DataItemPtr item_;
    std::int32_t type_ = 0;
    DataResultPtr recordResult_;
    double othersHeight_ = 0;
    std::shared_ptr<ui::ScrollView> globalView_;
    std::shared_ptr<ui::View> videoView_;
    std::shared_ptr<ui::ImageView> backImageView_;
    std::shared_ptr<ui::ImageView> imageView_;
    std::shared_ptr<ui::Label> tip_;
    std::shared_ptr<GUIPlayerView> playerView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Label> visitCount_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<VideoButtonView> addnice_;
    std::shared_ptr<VideoButtonView> addshare_;
    std::shared_ptr<ui::View> bottomLiveView_;
    std::shared_ptr<BottomCommentView> commentView_;
    std::mutex praiseLock_;
    // A comment is on its way: the bar's send does nothing until it is answered.
    bool posting_ = false;
};
