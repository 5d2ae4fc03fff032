#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

class EventLoadingView;
class UILoadingView;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// The owner of an EventLoadingView: told when the user taps the error state.
class EventLoadingViewDelegate {
public:
    virtual ~EventLoadingViewDelegate() = default;
    virtual void reloadByEventLoadingView(EventLoadingView& view) = 0;
};

// The placeholder of a page that loads one record: a spinner with a text
// while the request runs; after a failure an optional picture and the error
// text, and then the whole view is a button asking the owner to retry.
class EventLoadingView : public ui::View {
public:
    // Width given; height 0 follows the content, a positive one is fixed.
    // `create` also wires the reload button.
    static std::shared_ptr<EventLoadingView> create(
        std::weak_ptr<EventLoadingViewDelegate> delegate, double width, double height);
    EventLoadingView(std::weak_ptr<EventLoadingViewDelegate> delegate, double width, double height);
    static std::shared_ptr<EventLoadingView> viewForDelegate(
        std::weak_ptr<EventLoadingViewDelegate> delegate, double width);
    static std::shared_ptr<EventLoadingView> viewForDelegate(
        std::weak_ptr<EventLoadingViewDelegate> delegate, ui::Size size);
    std::string className() const override { return "EventLoadingView"; }

    // Empty or nullopt shows "Loading".
    void showLoadingText(const std::optional<std::string>& text);
    // Empty or nullopt shows "Data loading error!".
    void showErrorText(const std::optional<std::string>& text) { showErrorText(text, nullptr); }
    void showErrorText(const std::optional<std::string>& text, const ui::ImagePtr& errorImage);
    void hiddenAll();
    void tryReloadData();
    // The height stays `maxHeight` when that is positive.
    void setFrame(const ui::Rect& frame);

    double maxHeight() const { return maxHeight_; }
    void setMaxHeight(double height) { maxHeight_ = height; }
    const std::shared_ptr<ui::Button>& reloadButton() const { return reloadButton_; }
    const std::shared_ptr<ui::Label>& errorLabel() const { return errorLabel_; }
    const std::shared_ptr<ui::ImageView>& errorImageView() const { return errorImageView_; }
    const std::shared_ptr<UILoadingView>& loadingView() const { return loadingView_; }

private:
    void heightFromSubViews(double bottomMargin);

    double maxHeight_;
    std::shared_ptr<ui::ImageView> errorImageView_;
    std::shared_ptr<ui::Button> reloadButton_;
    std::shared_ptr<ui::Label> errorLabel_;
    std::shared_ptr<UILoadingView> loadingView_;
    std::weak_ptr<EventLoadingViewDelegate> delegate_;
};
