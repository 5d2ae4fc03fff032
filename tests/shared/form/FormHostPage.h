#pragma once

#include "FormTestSupport.h"

#include "platform/os/WeakSelf.h"
#include "shared/view/BaseViewController.h"

#include <functional>

namespace form_testing {

// A page holding a form list under its navigation bar, as form pages do; the
// test builds the rows in `build` and hears the cells like RecordingFormPage.
class FormHostPage : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    std::string className() const override { return "FormHostPage"; }

    void onEditingChanged(ui::View& input) override { heard.push_back("changed:" + RecordingFormPage::textOf(input)); }
    void onEndEdited(ui::View& input) override { heard.push_back("ended:" + RecordingFormPage::textOf(input)); }
    void submitData() override { heard.push_back("submit"); }

    std::shared_ptr<FormView> list;
    std::function<void(FormHostPage&)> build;
    std::vector<std::string> heard;

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        // Below the status and navigation bars, which lie over the page's view.
        ui::Rect bounds = view()->bounds();
        list = FormView::create({ 0, 64, bounds.width(), bounds.height() - 64 });
        list->setBackgroundColor(ui::Color::fromHexString("#efeff4").value());
        list->setCtrl(os::sharedSelf(this));
        view()->addSubview(list);
        if (build)
            build(*this);
        list->reloadData();
    }
};

} // namespace form_testing
