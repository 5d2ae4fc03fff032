#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "platform/ui/TextField.h"
#include "shared/view/BaseViewController.h"

#include <memory>

class DataSilentLoader;
class ListView;
class SquareDetailView;

namespace ui {
class Button;
class ScrollView;
} // namespace ui

// One square post: its header with all its pictures and buttons, its
// comments, and a comment bar fixed at the foot of the page. The page shows
// the list's own record and writes the counts and marks into it, so the
// list shows them when it is shown again.
class SquareDetailViewController : public BaseViewController,
                                   public EventLoadingViewDelegate,
                                   public ui::TextFieldDelegate,
                                   public ListViewDelegate {
public:
    static constexpr const char* kSquareDetailViewAddNiceNotify = "SquareDetailViewAddNiceNotify";
    static constexpr const char* kSquareDetailViewCommentNotify = "SquareDetailViewCommentNotify";
    static constexpr double kCommentBarHeight = 55;

    // Pushes the post's page from `from`; the caller may set
    // `openCommentInputBox` on it right away. Nothing without a post.
    static std::shared_ptr<SquareDetailViewController> openSquareDetail(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item);

    ~SquareDetailViewController() override;
    std::string className() const override { return "SquareDetailViewController"; }

    const DataItemPtr& item() const { return item_; }
    void setItem(const DataItemPtr& item) { item_ = item; }
    bool openCommentInputBox() const { return openCommentInputBox_; }
    void setOpenCommentInputBox(bool on) { openCommentInputBox_ = on; }

    void loadSquareData();
    void refreshSquareData();
    void setupSquareDetail();
    void showCommentInputBox();
    void onSubmit();
    void hideKeyboard();
    void resetGlobalViewPosition();
    void textFieldDidChanged();

    bool textFieldShouldReturn(ui::TextField& field) override;
    void reloadByEventLoadingView(EventLoadingView& view) override;
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    const DataResultPtr& data() const { return data_; }
    bool refreshListViewForComment() const { return refreshListViewForComment_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<ui::ScrollView>& globalView() const { return globalView_; }
    const std::shared_ptr<SquareDetailView>& detailView() const { return detailView_; }
    const std::shared_ptr<ListView>& commentList() const { return commentList_; }
    const std::shared_ptr<ui::View>& commentBackground() const { return commentBackground_; }
    const std::shared_ptr<ui::TextField>& commentInputBox() const { return commentInputBox_; }
    const std::shared_ptr<ui::Button>& commentSubmitButton() const { return commentSubmitButton_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    // Puts the reply's comments into the list below the band and sizes the scroll content.
    void fillCommentList(const DataResultPtr& reply);
    void commentFinished(const DataResultPtr& reply);
    std::string trimmedInput() const;

    DataItemPtr item_;
    bool openCommentInputBox_ = false;
    DataResultPtr data_;
    std::shared_ptr<DataSilentLoader> dataLoader_;
    bool refreshListViewForComment_ = false;
    // A comment is on its way: a second send would publish it twice.
    bool commenting_ = false;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ui::ScrollView> globalView_;
    std::shared_ptr<SquareDetailView> detailView_;
    std::shared_ptr<ui::View> band_;
    std::shared_ptr<ListView> commentList_;
    std::shared_ptr<ui::View> commentBackground_;
    std::shared_ptr<ui::TextField> commentInputBox_;
    std::shared_ptr<ui::Button> commentSubmitButton_;
};
