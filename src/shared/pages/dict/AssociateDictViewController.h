#pragma once

#include "AssociateDictDelegate.h"

#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

class DataSilentLoader;
class ListView;

namespace ui {
class BarButtonItem;
class Control;
} // namespace ui

// Names a place by part of its name or pinyin, from the server's suggestions
// near the last known position. Communities (1) and institutions (3) are
// closed lists: a tapped suggestion is the answer, and when nothing matches
// the place can be added on the map. Schools (2) and detailed addresses (4)
// are open: a suggestion only fills the input, "完成" answers the typed text.
// Every change of the text searches at once; the search before it is
// dropped, so an older answer never replaces a newer one.
class AssociateDictViewController : public BaseViewController,
                                    public EventLoadingViewDelegate,
                                    public ListViewDelegate,
                                    public ui::TextFieldDelegate {
public:
    enum Kind : std::int32_t { kCommunity = 1, kSchool = 2, kProvider = 3, kAddress = 4 };
    using Delegate = std::weak_ptr<AssociateDictDelegate>;

    static std::shared_ptr<AssociateDictViewController> showCommunityPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<AssociateDictViewController> showSchoolPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<AssociateDictViewController> showProviderPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);
    static std::shared_ptr<AssociateDictViewController> showAddressPicker(
        const std::shared_ptr<ui::ViewController>& from, Delegate delegate);

    ~AssociateDictViewController() override;
    std::string className() const override { return "AssociateDictViewController"; }

    // Searches with the trimmed text at the last known position.
    void loadAssociateDictData();
    // A change of the text: "完成" follows it, then a new search.
    void textFieldDidChanged();
    // "完成": the trimmed text is the answer.
    void onDone();

    std::int32_t dictType() const { return dictType_; }
    void setDictType(std::int32_t type) { dictType_ = type; }
    const std::string& dictTitle() const { return dictTitle_; }
    void setDictTitle(const std::string& text) { dictTitle_ = text; }
    const std::string& dictPlaceholder() const { return dictPlaceholder_; }
    void setDictPlaceholder(const std::string& text) { dictPlaceholder_ = text; }
    const std::string& dictEmptyTips() const { return dictEmptyTips_; }
    void setDictEmptyTips(const std::string& text) { dictEmptyTips_ = text; }
    const std::string& dictAddButtonText() const { return dictAddButtonText_; }
    void setDictAddButtonText(const std::string& text) { dictAddButtonText_ = text; }
    std::string dictInputValue() const;
    void setDictInputValue(const std::string& text);
    const Delegate& delegate() const { return delegate_; }
    void setDelegate(Delegate delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<ui::TextField>& input() const { return input_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Control>& maskView() const { return maskView_; }
    const std::shared_ptr<ui::BarButtonItem>& doneButton() const { return doneButton_; }

    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;
    // ui::TextFieldDelegate: the return key does nothing.
    bool textFieldShouldReturn(ui::TextField&) override { return false; }

protected:
    void viewDidLoad() override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    static std::shared_ptr<AssociateDictViewController> open(const std::shared_ptr<ui::ViewController>& from,
        std::int32_t type, const std::string& title, const std::string& placeholder, const std::string& emptyTips,
        const std::string& addText, Delegate delegate);
    bool isOpenKind() const { return dictType_ == kSchool || dictType_ == kAddress; }

    std::shared_ptr<ui::TextField> input_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Control> maskView_;
    std::shared_ptr<ui::BarButtonItem> doneButton_;
    std::shared_ptr<DataSilentLoader> associateDataLoader_;
    std::uint64_t searchGeneration_ = 0;
    std::int32_t dictType_ = kCommunity;
    std::string dictTitle_;
    std::string dictPlaceholder_;
    std::string dictEmptyTips_;
    std::string dictAddButtonText_;
    // The text set before the view exists.
    std::string pendingInput_;
    Delegate delegate_;
};
