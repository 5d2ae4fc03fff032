#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>

class ImageDownloader;
class LittleVideoView;

namespace ui {
class GestureRecognizer;
class ImageView;
} // namespace ui

// The mosaic of a class message: up to four pictures in a fixed puzzle
// layout (picture views tagged 1 to 4), or a silent preview of its short
// video (tag 5). A tap opens the viewer or the video page.
class JigsawView : public ui::View {
public:
    static constexpr int kVideoTag = 5;
    static constexpr std::size_t kMaxPictures = 4;

    explicit JigsawView(const ui::Rect& frame);
    static std::shared_ptr<JigsawView> create(const ui::Rect& frame);
    std::string className() const override { return "JigsawView"; }

    // "type" 1 shows the pictures of "pic", 2 the video of "videoUrl"; any
    // other type shows nothing, so a reused mosaic never keeps another record's pictures.
    void setDetail(const DataItemPtr& detail);
    DataItemPtr detail() const { return detail_.lock(); }
    void showImage();
    void showVideo();
    // Hides every part.
    void reset();
    void layoutImage(ui::ImageView& imageView, std::size_t index, std::size_t max);
    void loadingImage(const std::string& url, const std::shared_ptr<ui::ImageView>& imageView,
        const std::shared_ptr<ImageDownloader>& loader);
    void showBigImage(ui::GestureRecognizer& recognizer);
    void onPlayerTap();

    std::shared_ptr<ui::ImageView> imageViewWithTag(int tag) const;
    const std::shared_ptr<LittleVideoView>& videoView() const { return videoView_; }

private:
    void build();

    // The message shown: a tap opens its pictures or video.
    std::weak_ptr<DataItem> detail_;
    std::vector<std::shared_ptr<ui::ImageView>> imageViews_;
    std::shared_ptr<LittleVideoView> videoView_;
};
