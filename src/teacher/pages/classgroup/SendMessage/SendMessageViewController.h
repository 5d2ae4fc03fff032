#pragma once

#include "shared/pages/media/AddMediaDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class AddMediaGridView;
class LaceView;
class UIPlaceHolderTextView;

namespace ui {
class ScrollView;
class View;
} // namespace ui

// The form of a class circle post: a text over a media grid and a lace
// strip. "发送" first has the grid upload what it holds, then saves the post
// with the addresses the grid hands back; a failed upload or save keeps the
// text and the media on the page. The picture and video pages choose the
// grid and the post type.
//
// Pages that send other kinds of posts derive from the picture or video
// page and override `onRightBar`: with `urls()` set (and still those of the
// grid, `urlsMatchMedia()`) they send their own request, else they call
// `requestUrls` on `mediaView()`; `onMediaUrls` stores the addresses and
// calls the page's own `onRightBar` again.
class SendMessageViewController : public BaseViewController, public AddMediaDelegate {
public:
    static constexpr double kTextFontSize = 15;

    ~SendMessageViewController() override;
    std::string className() const override { return "SendMessageViewController"; }

    // "发送".
    void onRightBar() override;
    // AddMediaDelegate
    void onMediaUrls(const std::string& urls) override;
    void onResizeAddMediaGridView(AddMediaGridView& grid) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;
    // Closes animated, then hides every tip.
    void closeViewController(bool animated = true) override;

    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    const std::string& urls() const { return urls_; }
    void setUrls(std::string urls) { urls_ = std::move(urls); }
    const std::string& message() const { return message_; }
    void setMessage(std::string message) { message_ = std::move(message); }
    const std::shared_ptr<ui::ScrollView>& scrollView() const { return scrollView_; }
    const std::shared_ptr<ui::View>& contentArea() const { return contentArea_; }
    const std::shared_ptr<LaceView>& laceView() const { return laceView_; }
    const std::shared_ptr<AddMediaGridView>& mediaView() const { return mediaView_; }
    const std::shared_ptr<UIPlaceHolderTextView>& textView() const { return textView_; }
    // Whether a save is on its way (a second "发送" meanwhile is ignored).
    bool isSending() const { return sending_; }

protected:
    void viewDidLoad() override;
    // For the concrete pages: puts the grid under the text and sizes the form around it.
    void installMediaView(const std::shared_ptr<AddMediaGridView>& grid, int maxCount);
    // Whether the stored addresses are still those of the media on the page:
    // media added or removed after a failed save must be uploaded and sent.
    virtual bool urlsMatchMedia() const;
    void setSending(bool sending) { sending_ = sending; }

private:
    std::int32_t type_ = 0;
    std::string urls_;
    std::string message_;
    std::shared_ptr<ui::ScrollView> scrollView_;
    std::shared_ptr<ui::View> contentArea_;
    std::shared_ptr<LaceView> laceView_;
    std::shared_ptr<AddMediaGridView> mediaView_;
    std::shared_ptr<UIPlaceHolderTextView> textView_;
    bool sending_ = false;
};
