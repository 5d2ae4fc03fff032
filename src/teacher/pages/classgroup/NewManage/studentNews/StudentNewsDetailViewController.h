#pragma once

#include "CommentSubmitView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class LaceView;
class ListView;
class StudentNewsDetailHeadView;

// One class news item ("班级新闻"): the head view, the comments ten a page and
// the comment bar, where the reader comments, praises once and shares. After
// the reader's own comment or praise every reload scrolls to the comments.
// The activity detail derives from it.
class StudentNewsDetailViewController : public BaseViewController,
                                        public ListViewDelegate,
                                        public commentSubmitViewDelegate,
                                        public ui::GestureRecognizerDelegate {
public:
    // Related-content type of comments and praise on news and activities.
    static constexpr std::int32_t kRelatedType = 3;
    static constexpr std::int32_t kPageSize = 10;

    static std::shared_ptr<StudentNewsDetailViewController> openStudentNewsDetailViewControllerWithId(
        const std::shared_ptr<ui::ViewController>& from, const std::string& uid);
    std::string className() const override { return "StudentNewsDetailViewController"; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    void listViewOnReloaded(ListView& listView) override;
    void submitComment() override;
    void addNice(ui::Button& button) override;
    bool shouldReceiveTouch(ui::GestureRecognizer& recognizer, const ui::Touch& touch) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    const std::string& uid() const { return uid_; }
    void setUid(std::string uid) { uid_ = std::move(uid); }
    const DataItemPtr& detail() const { return detail_; }
    bool flag() const { return flag_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<StudentNewsDetailHeadView>& headView() const { return headView_; }
    const std::shared_ptr<LaceView>& laceView() const { return laceView_; }
    const std::shared_ptr<CommentSubmitView>& submitView() const { return submitView_; }

protected:
    template <class T>
    static std::shared_ptr<T> openDetail(const std::shared_ptr<ui::ViewController>& from, const std::string& uid)
    {
        auto page = create<T>();
        page->setShowNavBar(true);
        page->setUid(uid);
        page->showBaseViewController(from);
        return page;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    virtual std::string pageTitle() const { return "班级新闻"; }
    virtual std::shared_ptr<StudentNewsDetailHeadView> createHeadView();
    virtual double headHeight(std::size_t praisers, const std::string& content) const;
    virtual bool showsFooterLace() const { return true; }
    // Reloads the first page of the comments.
    void refreshDetail();

private:
    std::string uid_;
    DataItemPtr detail_;
    bool flag_ = false;
    bool commenting_ = false;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<StudentNewsDetailHeadView> headView_;
    std::shared_ptr<LaceView> laceView_;
    std::shared_ptr<CommentSubmitView> submitView_;
};
