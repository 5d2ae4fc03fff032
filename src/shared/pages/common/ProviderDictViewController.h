#pragma once

#include "ProviderDictDelagate.h"
#include "shared/api/PhoneProof.h"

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
class Control;
}

// Finds an institution by part of its name or pinyin: every change of the
// text asks the service again (the search before it is dropped, so an older
// answer never replaces a newer one) and lists the matches; the tapped
// institution goes back to the opener and the page closes. While the
// keyboard is up the list is dimmed, and a tap on it closes the keyboard.
class ProviderDictViewController : public BaseViewController,
                                   public ListViewDelegate,
                                   public EventLoadingViewDelegate,
                                   public ui::TextFieldDelegate {
public:
    // Pushes the search from `from`; while registering, with the phone's proof pair.
    static std::shared_ptr<ProviderDictViewController> openProviderDictViewController(
        const std::shared_ptr<ui::ViewController>& from, std::weak_ptr<ProviderDictDelagate> delegate,
        PhoneProof proof = {});

    ~ProviderDictViewController() override;
    std::string className() const override { return "ProviderDictViewController"; }

    // Searches with the field's text as typed.
    void search();

    const std::string& dictPlaceholder() const { return dictPlaceholder_; }
    void setDictPlaceholder(const std::string& text) { dictPlaceholder_ = text; }
    std::shared_ptr<ProviderDictDelagate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ProviderDictDelagate> delegate) { delegate_ = std::move(delegate); }
    // While registering, the searches go with the phone's proof pair (set
    // before the page loads, which searches at once).
    void setPhoneProof(PhoneProof proof) { proof_ = std::move(proof); }
    const std::shared_ptr<ui::TextField>& searchField() const { return searchField_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }
    const std::shared_ptr<ui::Control>& maskView() const { return maskView_; }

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
    std::shared_ptr<ui::TextField> searchField_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ListView> listView_;
    std::shared_ptr<ui::Control> maskView_;
    std::shared_ptr<DataSilentLoader> dataLoader_;
    std::uint64_t searchGeneration_ = 0;
    std::string dictPlaceholder_;
    std::weak_ptr<ProviderDictDelagate> delegate_;
    PhoneProof proof_;
};
