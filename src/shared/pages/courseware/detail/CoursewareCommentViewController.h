#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/tag/ORVTagViewDelagate.h"

#include <array>
#include <memory>

class CommonStarView;
class DataSilentLoader;
class ListView;
class ORVTagView;
class UIPlaceHolderTextView;

namespace ui {
class Button;
}

// Rating and commenting a courseware: three star ratings, quick-comment
// tags, the text and the others' comments below. A comment needs a text,
// and "发送" takes no second tap until the reply; a saved comment is
// announced with "CoursewareCommentSuccessNotify".
class CoursewareCommentViewController : public BaseViewController, public ListViewDelegate, public ORVTagViewDelagate {
public:
    static constexpr const char* kCommentSuccessNotify = "CoursewareCommentSuccessNotify";
    static constexpr std::int32_t kCoursewareType = 7;

    static std::shared_ptr<CoursewareCommentViewController> openCoursewareCommentViewController(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& record);
    ~CoursewareCommentViewController() override;
    std::string className() const override { return "CoursewareCommentViewController"; }

    void onSubmit();

    const DataItemPtr& item() const { return item_; }
    void setItem(const DataItemPtr& record);
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::array<std::shared_ptr<CommonStarView>, 3>& starViews() const { return starViews_; }
    const std::shared_ptr<ORVTagView>& tagView() const { return tagView_; }
    const std::shared_ptr<UIPlaceHolderTextView>& inputView() const { return inputView_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return sendButton_; }
    bool isSending() const { return sending_; }

    // ORVTagViewDelagate
    void tagValue(ORVTagView& view, const std::string& value) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void listViewOnReloaded(ListView& listView) override;

protected:
    void viewDidLoad() override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    void buildHeader(const DataItemArrayPtr& tags);

    DataItemPtr item_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::View> header_;
    std::array<std::shared_ptr<CommonStarView>, 3> starViews_;
    std::shared_ptr<ORVTagView> tagView_;
    std::shared_ptr<UIPlaceHolderTextView> inputView_;
    std::shared_ptr<ui::Button> sendButton_;
    std::shared_ptr<DataSilentLoader> tagLoader_;
    std::shared_ptr<DataSilentLoader> sendLoader_;
    bool sending_ = false;
};
