#pragma once

#include "FormMultiInputViewControllerDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>
#include <string>

class ListView;
class UIORVEditToolbar;

namespace ui {
class BarButtonItem;
}

// A page whose whole body is one text area, for long texts (remarks,
// descriptions). "完成" hands the trimmed text back to the delegate and
// closes the page; a required page refuses an empty text. The character
// limit only shows on the keyboard toolbar's counter; the text is handed
// back whole.
class FormMultiInputViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    static std::shared_ptr<FormMultiInputViewController> showMultiInput(const std::shared_ptr<ui::ViewController>& from,
        const std::string& text, const std::string& placeholder, const std::string& title, bool isRequired,
        std::int32_t maxCnWords, std::weak_ptr<FormMultiInputViewControllerDelegate> delegate);
    std::string className() const override { return "FormMultiInputViewController"; }

    void submitData() override;
    void onEditingChanged(ui::View& input) override;
    void onEndEdited(ui::View& input) override;

    const std::string& srcText() const { return srcText_; }
    const std::string& placeholder() const { return placeholder_; }
    bool isRequired() const { return isRequired_; }
    std::int32_t maxCnWords() const { return maxCnWords_; }
    const std::string& inputText() const { return inputText_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<UIORVEditToolbar>& toolBar() const { return toolBar_; }
    const std::shared_ptr<ui::BarButtonItem>& doneItem() const { return doneItem_; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    void takeText(ui::View& input);
    void sizeTextArea(double height);

    std::string srcText_;
    std::string placeholder_;
    bool isRequired_ = false;
    std::int32_t maxCnWords_ = 0;
    std::weak_ptr<FormMultiInputViewControllerDelegate> delegate_;
    std::string inputText_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<UIORVEditToolbar> toolBar_;
    std::shared_ptr<ui::BarButtonItem> doneItem_;
    bool focusedOnce_ = false;
};
