#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/listview/SectionData.h"
#include "kit/view/EventLoadingView.h"
#include "shared/api/ApiRequest.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/BottomCommentViewDelegate.h"

#include "platform/ui/GestureRecognizer.h"

#include <cstdint>
#include <memory>
#include <string>

class BottomCommentView;
class ListView;

namespace ui {
class ScrollView;
class View;
} // namespace ui

// The shape shared by the school feeds' detail pages (a dynamic, a recipe):
// a scroll view holding the post's header and its comments below it, and a
// comment input fixed at the foot of the screen. One detail request slot
// serves the first load and every refresh; a new request stops the running
// one, whose reply is then dropped. The first reply builds the page (and,
// when the post has comments, asks once more); every later one refills the
// comments and the header. A comment sent with success refreshes the page
// and scrolls to the comments.
class FeedDetailViewController : public BaseViewController,
                                 public ListViewDelegate,
                                 public BottomCommentViewDelegate,
                                 public EventLoadingViewDelegate,
                                 public ui::GestureRecognizerDelegate {
public:
    static constexpr double kCommentInputHeight = 55;

    ~FeedDetailViewController() override;

    // Sets `openCommentInputBox` and gives the keyboard to the comment input.
    void showCommentInputBox();
    void hideKeyboard();
    // The first load; also the error view's retry.
    void loadDetailData();
    // A later load: the comments and the header from the new reply.
    void refreshDetailData();
    void onSubmit(const std::string& text);

    // BottomCommentViewDelegate
    void text(BottomCommentView& bar, const std::string& text) override;
    // ListViewDelegate: a tap on a comment opens the input.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;
    // ui::GestureRecognizerDelegate: taps on the header itself keep the keyboard.
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;

    const DataItemPtr& item() const { return item_; }
    bool openCommentInputBox() const { return openCommentInputBox_; }
    void setOpenCommentInputBox(bool open) { openCommentInputBox_ = open; }
    const DataResultPtr& dataResult() const { return dataResult_; }
    const std::shared_ptr<DataSilentLoader>& dataSilentLoader() const { return dataSilentLoader_; }
    const std::shared_ptr<ui::ScrollView>& globalView() const { return globalView_; }
    const std::shared_ptr<ListView>& commentList() const { return commentList_; }
    const std::shared_ptr<BottomCommentView>& commentView() const { return commentView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    bool refrashCommentListView() const { return refrashCommentListView_; }

protected:
    void init() override;
    void loadView() override;
    void viewDidLoad() override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    // What the concrete page supplies.
    virtual DataSilentLoaderPtr requestDetail(ApiCallback callback) = 0;
    virtual DataSilentLoaderPtr requestAddComment(const std::string& content, ApiCallback callback) = 0;
    // The header, made once, and filled from a record.
    virtual std::shared_ptr<ui::View> createHeader() = 0;
    virtual void fillHeader(const DataItemPtr& record) = 0;
    // The record the header shows after the first reply.
    virtual DataItemPtr firstHeaderRecord(const DataResult& reply) = 0;
    virtual SectionData::CellClass commentCellClass() const = 0;
    virtual std::string commentedNotify() const = 0;
    // Whether a sent comment is announced before the input closes and empties, or after.
    virtual bool announcesCommentBeforeClosingInput() const { return false; }

    const std::shared_ptr<ui::View>& header() const { return header_; }

    DataItemPtr item_;

private:
    void setupDetail();
    void addCommentSection(const DataResult& reply);
    void fitCommentList();
    void updateContentSize();
    void resetGlobalViewPosition();

    bool openCommentInputBox_ = false;
    bool refrashCommentListView_ = false;
    DataResultPtr dataResult_;
    std::shared_ptr<DataSilentLoader> dataSilentLoader_;
    std::shared_ptr<ui::ScrollView> globalView_;
    std::shared_ptr<ui::View> header_;
    std::shared_ptr<ListView> commentList_;
    std::shared_ptr<BottomCommentView> commentView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
};
