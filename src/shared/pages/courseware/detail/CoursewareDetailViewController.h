#pragma once

#include "FileGridDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/player/GUIPlayerViewDelegate.h"

#include <memory>

class CoursewareDetailTopView;
class CoursewareFileList;
class DataSilentLoader;
class FileGridView;
class GUIPlayerView;
class ListView;

namespace ui {
class ImageView;
class ScrollView;
} // namespace ui

// One courseware: its header with like, download and comment, the
// introduction, the list of its files, the preview (the first video inline,
// document and audio tiles) and, in the teacher edition, related courseware.
// Counts go back into the row that opened it when it leaves, and only from a
// detail it received.
class CoursewareDetailViewController : public BaseViewController,
                                       public ListViewDelegate,
                                       public GUIPlayerViewDelegate,
                                       public FileGridDelegate {
public:
    static constexpr std::int32_t kPraiseType = 7;

    static std::shared_ptr<CoursewareDetailViewController> openCoursewareDetailViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& row);
    ~CoursewareDetailViewController() override;
    std::string className() const override { return "CoursewareDetailViewController"; }

    const DataItemPtr& item() const { return item_; }
    void setItem(DataItemPtr item) { item_ = std::move(item); }

    void loadCoursewareDetailData();
    void onClickPrise();
    void onClickDownload();
    void onClickComment();
    void onPlayVideo();
    void closeViewController(bool animated = true) override;

    // GUIPlayerViewDelegate
    void playerWillEnterFullscreen() override;
    void playerWillLeaveFullscreen() override;
    // FileGridDelegate
    void fileGridWillLoadFile() override;
    // ListViewDelegate (the related list)
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const DataResultPtr& reply() const { return reply_; }
    DataItemPtr detail() const;
    const DataItemArrayPtr& documents() const { return documents_; }
    const DataItemArrayPtr& videos() const { return videos_; }
    const DataItemArrayPtr& audios() const { return audios_; }
    const DataItemArrayPtr& others() const { return others_; }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<CoursewareDetailTopView>& topView() const { return topView_; }
    const std::shared_ptr<CoursewareFileList>& fileList() const { return fileList_; }
    const std::shared_ptr<FileGridView>& documentGrid() const { return documentGrid_; }
    const std::shared_ptr<FileGridView>& audioGrid() const { return audioGrid_; }
    const std::shared_ptr<ui::View>& videoArea() const { return videoArea_; }
    const std::shared_ptr<ui::ImageView>& playPicture() const { return playPicture_; }
    const std::shared_ptr<GUIPlayerView>& player() const { return player_; }
    const std::shared_ptr<ListView>& relatedList() const { return relatedList_; }
    const std::shared_ptr<ui::View>& previewSection() const { return previewSection_; }
    bool keepVideo() const { return keepVideo_; }

protected:
    void init() override;
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void buildContent();
    double addSection(double top, const std::string& title, std::shared_ptr<ui::View>& section, double& titleBottom);

    DataItemPtr item_;
    DataResultPtr reply_;
    DataItemArrayPtr documents_;
    DataItemArrayPtr videos_;
    DataItemArrayPtr audios_;
    DataItemArrayPtr others_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<CoursewareDetailTopView> topView_;
    std::shared_ptr<CoursewareFileList> fileList_;
    std::shared_ptr<FileGridView> documentGrid_;
    std::shared_ptr<FileGridView> audioGrid_;
    std::shared_ptr<ui::View> previewSection_;
    std::shared_ptr<ui::View> videoArea_;
    std::shared_ptr<ui::ImageView> playPicture_;
    std::shared_ptr<GUIPlayerView> player_;
    std::shared_ptr<ListView> relatedList_;
    std::shared_ptr<DataSilentLoader> detailLoader_;
    std::shared_ptr<DataSilentLoader> praiseLoader_;
    bool keepVideo_ = false;
};
