#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/form/view/ImageAddGridViewDelegate.h"
#include "shared/pages/chat/chatmultiphoto/ChatMultiSendTargetViewControllerDelegate.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class FormData;
class FormView;
class UIORVEditToolbar;

// Quick send of a course provider: a text, or pictures with a text, to one
// of their course groups or to chosen members of it, without opening the
// conversation. Opened by the tab bar's centre button.
class ShortCutSendMsgViewController : public BaseViewController,
                                      public ListViewDelegate,
                                      public FormDataCellDelegate,
                                      public ImageAddGridViewDelegate,
                                      public ChatMultiSendTargetViewControllerDelegate {
public:
    static constexpr const char* kNotify = "ShortCutSendMsgViewControllerNotify";
    static constexpr const char* kNoTargetTip = "请选择接收消息的人或群后再点击发送";
    static constexpr std::int32_t kMaxWords = 200;

    // Picture mode starting with an uploaded picture ("imgUrl", "thumbnailUrl").
    static std::shared_ptr<ShortCutSendMsgViewController> openWidthImageItem(
        const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& imageItem);
    // Text mode.
    static std::shared_ptr<ShortCutSendMsgViewController> openTextMsgSender(
        const std::shared_ptr<ui::ViewController>& from);

    std::string className() const override { return "ShortCutSendMsgViewController"; }

    void setupFormSettings();
    void setupFormData();
    void submitData() override;

    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    void chatMultiSendTargetViewController(ChatMultiSendTargetViewController& picker,
        const DataItemArrayPtr& pickedItems, const std::string& userIds) override;
    // The pictures changed: kept, so the rows rebuilt after a pick show them.
    void onChangedData(ImageAddGridView& grid, const DataItemArrayPtr& list) override;

    bool onlySendText() const { return onlySendText_; }
    const DataItemArrayPtr& imageItems() const { return imageItems_; }
    const DataItemArrayPtr& pickedUsers() const { return pickedUsers_; }
    const std::string& groupId() const { return groupId_; }
    const std::string& groupName() const { return groupName_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }

protected:
    void init() override;
    void viewDidLoad() override;

private:
    static std::shared_ptr<ShortCutSendMsgViewController> open(
        const std::shared_ptr<ui::ViewController>& from, bool onlySendText, const DataItemPtr& imageItem);
    void openClassPicker();

    bool onlySendText_ = false;
    DataItemArrayPtr imageItems_;
    DataItemArrayPtr pickedUsers_;
    std::string groupId_;
    std::string groupName_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<UIORVEditToolbar> editToolbar_;
};
