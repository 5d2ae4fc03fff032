#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class ImageIdentifyView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// Hears the photo the user chose to send, as JPEG data.
class ImageIdentifyViewDelegate {
public:
    virtual ~ImageIdentifyViewDelegate() = default;
    virtual void onImageIdentifyView(ImageIdentifyView& view, const DataBytes& imageData) = 0;
};

// One certificate photo to send for review: a tip, the photo box (the stored
// photo or the one picked by a tap), a second tip and "确认提交", which works
// only once a photo was picked here.
class ImageIdentifyView : public ui::View {
public:
    static constexpr double kBoxHeight = 160;
    static constexpr const char* kPhotoDownloader = "userprofile";

    static std::shared_ptr<ImageIdentifyView> initWithFrame(const ui::Rect& frame);
    explicit ImageIdentifyView(const ui::Rect& frame);
    std::string className() const override { return "ImageIdentifyView"; }

    void setHeaderTips(const std::string& text);
    void setFooterTips(const std::string& text);
    void setImageUrl(const std::string& url);
    void setDelegate(std::weak_ptr<ImageIdentifyViewDelegate> delegate) { delegate_ = std::move(delegate); }

    void pickImage();
    // A picture from the picker: reduced for upload, shown and kept to send.
    void setPickedImage(const ui::ImagePtr& picture);
    void submitImage();

    const std::shared_ptr<ui::Label>& topLabel() const { return topLabel_; }
    const std::shared_ptr<ui::View>& eventBgView() const { return eventBgView_; }
    const std::shared_ptr<ui::ImageView>& bigImageView() const { return bigImageView_; }
    const std::shared_ptr<ui::Label>& uploadTipsLabel() const { return uploadTipsLabel_; }
    const std::shared_ptr<ui::ImageView>& tipImageView() const { return tipImageView_; }
    const std::shared_ptr<ui::Label>& bottomLabel() const { return bottomLabel_; }
    const std::shared_ptr<ui::Button>& submitButton() const { return submitButton_; }
    const ui::ImagePtr& pickedImage() const { return pickedImage_; }

private:
    void build();
    void autoAdjustHeight();

    std::shared_ptr<ui::Label> topLabel_;
    std::shared_ptr<ui::View> eventBgView_;
    std::shared_ptr<ui::ImageView> bigImageView_;
    std::shared_ptr<ui::Label> uploadTipsLabel_;
    std::shared_ptr<ui::ImageView> tipImageView_;
    std::shared_ptr<ui::Label> bottomLabel_;
    std::shared_ptr<ui::Button> submitButton_;
    ui::ImagePtr pickedImage_;
    std::weak_ptr<ImageIdentifyViewDelegate> delegate_;
};
