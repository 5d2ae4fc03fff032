#pragma once

#include "shared/pages/chat/chatgroup/CreateMessageGroupViewController.h"
#include "shared/pages/chat/chatinput/AutoHeightInputViewDelegate.h"

#include <memory>

class AutoHeightInputView;

// The mass text to parents: the parents of the teacher's class to tick,
// grouped by letter, and the chat input bar below; one text goes to every
// ticked parent at once. The ticks stay after sending.
class ContactViewController : public CreateMessageGroupViewController, public AutoHeightInputViewDelegate {
public:
    static constexpr double kInputRoom = 48;
    static constexpr double kLaceHeight = 6;

    std::string className() const override { return "ContactViewController"; }

    void updateRightButtonText() override;
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    // AutoHeightInputViewDelegate
    void autoHeightInputView(AutoHeightInputView& view, const DataItemPtr& item) override;
    void autoHeightInputViewOnKeyboardHeight(AutoHeightInputView& view, double height) override;
    void autoHeightInputViewOnHeight(AutoHeightInputView& view, double height) override;

    void adjustInputViewAndListView();
    void commentTableViewTouchInSide();

    const std::shared_ptr<AutoHeightInputView>& inputView() const { return inputView_; }

protected:
    void viewDidLoad() override;

private:
    std::shared_ptr<AutoHeightInputView> inputView_;
};
