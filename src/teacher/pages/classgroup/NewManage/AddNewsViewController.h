#pragma once

#include "AddNewOneTopViewDelegate.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/pages/media/ImageMultiTake.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class AddNewOneTopView;
class FormData;
class ListView;

namespace ui {
class Button;
}

// Writes a class news item, or changes one ("班级新闻"): the header with the
// title, the content and the pictures, the pin row and "发布". Publishing asks
// first, uploads the new pictures, then saves (a new item) or updates (an
// existing one); success posts "AddNewsPublishSuccess" and leaves. A failed
// save keeps everything on the page; pictures changed after it are uploaded
// by the next submit. The multi-shot camera it opens tells that the first
// photo becomes the cover. The activity editor derives from it.
class AddNewsViewController : public BaseViewController,
                              public ListViewDelegate,
                              public FormDataCellDelegate,
                              public AddNewOneTopViewDelegate,
                              public CoverPhotoEditorPage {
public:
    static constexpr const char* kPublishNotify = "AddNewsPublishSuccess";

    static std::shared_ptr<AddNewsViewController> openAddNewsViewControllerWithId(
        const std::shared_ptr<ui::ViewController>& from, const std::optional<std::string>& uid);
    std::string className() const override { return "AddNewsViewController"; }
    // The record type sent under "type": 1 news.
    static std::int32_t typeOfManage() { return 1; }
    virtual std::int32_t manageType() const { return typeOfManage(); }

    // 1: grey, untouchable; any other type: green.
    static void buttonChangeType(int type, ui::Button& button);
    // "发布": asks "确定要发布？" (or "确定要更新？"), then runs processSubmit.
    void onPublish();
    void processSubmit();

    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;
    // FormDataCellDelegate
    void switchValueDidChange(const DataItemPtr& row) override;
    // AddNewOneTopViewDelegate
    void onResizeAddNewOneTopView() override;
    void onImageUrls(const std::string& urls) override;
    void newsContentDidChangeWithType(int type) override;

    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    const std::optional<std::string>& uid() const { return uid_; }
    void setUid(std::optional<std::string> uid) { uid_ = std::move(uid); }
    bool isUpdate() const { return isUpdate_; }
    const DataItemPtr& detail() const { return detail_; }
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<AddNewOneTopView>& topView() const { return topView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Button>& publishButton() const { return publishButton_; }
    bool checkImage() const { return checkImage_; }
    const std::string& imgUrls() const { return imgUrls_; }
    const std::string& firstImgUrl() const { return firstImgUrl_; }
    bool isSending() const { return sending_; }

protected:
    template <class T>
    static std::shared_ptr<T> openEditor(
        const std::shared_ptr<ui::ViewController>& from, const std::optional<std::string>& uid)
    {
        auto page = create<T>();
        page->setUid(uid && !uid->empty() ? uid : std::nullopt);
        page->setShowNavBar(true);
        page->showBaseViewController(from);
        return page;
    }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    virtual std::string editorTitle() const { return "班级新闻"; }
    virtual std::string titlePlaceholder() const { return "请输入新闻标题"; }
    virtual std::string contentPlaceholder() const { return "请输入新闻内容"; }
    virtual int gridType() const { return 1; }
    // Rows the editor adds to section 0 before loading (the activity's).
    virtual void buildActivityRows() { }
    // Takes the loaded item into the header and the form.
    virtual void setDetail(const DataItemPtr& detail);

private:
    void published();
    void updated();
    void sendDone(const DataResultPtr& result);
    // Whether the grid still holds the pictures the last picture pass reported.
    bool picturesUnchanged() const;

    std::optional<std::string> uid_;
    bool isUpdate_ = false;
    DataItemPtr detail_;
    // The loaded item's own picture addresses (those kept need not be sent again).
    DataItemPtr loaded_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<AddNewOneTopView> topView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Button> publishButton_;
    bool checkImage_ = true;
    std::string imgUrls_;
    std::string firstImgUrl_;
    // Every address the last picture pass reported.
    std::string passUrls_;
    bool sending_ = false;
};
