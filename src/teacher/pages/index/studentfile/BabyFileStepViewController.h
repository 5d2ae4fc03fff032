#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>

class DataSilentLoader;
class FormData;
class FormView;

namespace ui {
class Button;
}

// What the four pages of the student record wizard share: each loads its part
// of the current student's file ("stepType" 1 to 4), edits it in a form and
// saves it back. The bar button "保存" saves and stays; the footer button saves
// and moves on to the next step (at once when nothing changed, 1.5 s after a
// successful save).
class BabyFileStepViewController : public BaseViewController,
                                   public ListViewDelegate,
                                   public EventLoadingViewDelegate,
                                   public FormDataCellDelegate {
public:
    // Who asked for the save: only the footer button moves on.
    enum class SaveCaller { BarButton, FooterButton };

    enum class Keyboard { Ascii, Chinese, Number };
    // One row of a step's table. A row without a key is a blank gap; a row
    // whose key is not bound (a guardian's heading) shows only its title.
    struct Row {
        const char* key = nullptr;
        std::int32_t type = 0;
        const char* title = "";
        const char* placeholder = "";
        Keyboard keyboard = Keyboard::Ascii;
        bool arrow = false;
    };
    // One bound key in the order of the required check; no text: optional.
    struct Binding {
        const char* key;
        const char* requiredText;
    };

    static constexpr double kFooterHeight = 65;
    static constexpr double kReplyTipSeconds = 1.5;
    static constexpr const char* kUnchangedTip = "数据未更改，不用保存";

    ~BabyFileStepViewController() override;

    virtual std::int32_t stepType() const = 0;

    // Saves as the bar button or the footer button does.
    void save(SaveCaller caller);
    // Asks the server for this step's part of the file.
    void loadStepData();
    // Empties the form's rows and fills them again from the step's table.
    void setupFormData();

    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<ui::View>& footerView() const { return footerView_; }
    const std::shared_ptr<ui::Button>& footerButton() const { return footerButton_; }

    // Back on a form with edits not saved asks first ("确认放弃本次修改吗？").
    void closeViewController(bool animated = true) override;
    // A load cut short by the end of the session is made again once the
    // user has signed in (the page waited under the login page).
    void onUserStatusChanged() override;

    static constexpr const char* kDiscardQuestion = "确认放弃本次修改吗？";

    // ListViewDelegate: a tap on a row opens the picker of its key.
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;

protected:
    void init() override;
    void viewDidLoad() override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

    // The step's table and binding order.
    virtual std::span<const Row> rows() const = 0;
    virtual std::span<const Binding> bindings() const = 0;
    virtual std::string footerTitle() const { return "下一步"; }
    // The row of a form key was tapped.
    virtual void onRowTapped(const std::string& formKey) { }
    // Dresses a row before it is shown (pictures, default dates).
    virtual void dressRow(DataItem& row) { }
    // The step's part arrived; called before the form takes it.
    virtual void onStepDataLoaded(const DataItem& detail) { }
    // Checks before the change test; false stops the save.
    virtual bool checkBeforeChange() { return true; }
    // Whether an unchanged form is saved anyway (the last step saves every time).
    virtual bool savesUnchanged() const { return false; }
    virtual bool dataHasChanged();
    // Edits made since the form was loaded or last saved.
    virtual bool hasUnsavedEdits();
    // Checks on changed data; false stops the save.
    virtual bool checkChangedData() { return true; }
    // The saved item: the form's values, "stepType" and "id" by default.
    virtual DataItemPtr savedItem();
    virtual std::optional<std::string> spinnerText() const { return std::nullopt; }
    // After a successful save, before the footer moves on.
    virtual void onSaved(const DataItem& item) { }
    // The footer button's way on after a save.
    virtual void goNext() = 0;

    // Writes a picked value and shows it.
    void writePick(const std::string& formKey, const std::string& value);

private:
    void onStepDataReply(const DataResultPtr& reply);
    void sendItem(const DataItemPtr& item, SaveCaller caller);
    void layoutForKeyboard(double keyboardHeight);

    std::shared_ptr<FormData> formData_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ui::View> footerView_;
    std::shared_ptr<ui::Button> footerButton_;
    std::shared_ptr<DataSilentLoader> loader_;
};
