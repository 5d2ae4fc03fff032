#pragma once

#include "BottomCommentViewDelegate.h"

#include "kit/category/KeyboardNotificationsDelegate.h"
#include "kit/data/model/DataValue.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class BottomCommentView;
class FullScreenCommentDelegate;

// A comment bar over the keyboard on a nearly invisible full-window mask: it
// posts the comment itself ("comment/addComment" with the target's keys) and
// hands the new comment to its delegate. A tap on the mask closes it; it
// keeps itself alive from `show` to its one close.
class FullScreenCommentView : public ui::View, public BottomCommentViewDelegate, public KeyboardNotificationsDelegate {
public:
    explicit FullScreenCommentView(const ui::Rect& frame);
    ~FullScreenCommentView() override;
    static std::shared_ptr<FullScreenCommentView> create(const ui::Rect& frame);
    std::string className() const override { return "FullScreenCommentView"; }

    // A new overlay over the screen for `item`, shown.
    static std::shared_ptr<FullScreenCommentView> showFullScreenComment(
        const DataItemPtr& item, std::weak_ptr<FullScreenCommentDelegate> delegate);

    void setItem(const DataItemPtr& item);
    const DataItemPtr& item() const { return item_; }
    void setDelegate(std::weak_ptr<FullScreenCommentDelegate> delegate) { delegate_ = std::move(delegate); }
    void show();
    void onClose();

    const std::shared_ptr<BottomCommentView>& commentView() const { return bar_; }
    const std::shared_ptr<ui::View>& maskView() const { return mask_; }
    bool isPosting() const { return posting_; }

    void text(BottomCommentView& bar, const std::string& text) override;
    void keyboardWillShow(const os::Notification& notification) override;
    void keyboardWillHidden(const os::Notification& notification) override;

private:
    void build();
    void placeBarBottom(double bottom);

    std::shared_ptr<ui::View> mask_;
    std::shared_ptr<BottomCommentView> bar_;
    DataItemPtr item_;
    std::weak_ptr<FullScreenCommentDelegate> delegate_;
    bool held_ = false;
    bool posting_ = false;
    bool closed_ = false;
};
