#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/api/ApiRequest.h"
#include "shared/form/view/FormDataCellDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class FormData;
class FormView;
class SectionData;
class UIORVEditToolbar;

namespace ui {
class View;
}

// The form of the pages that publish a text with pictures (a square post, a
// meal plan, a growth record): the text row with its placeholder and the
// toolbar's count, the picture row that uploads what is picked, the "发布"
// button, the refusal of a post without text and pictures, the waiting tip,
// and on success the page's notification and its close. Each page gives its
// own texts, limits and rows; a failure keeps what the user wrote.
class PublishFormViewController : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    const std::shared_ptr<FormData>& formData() const { return formData_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<UIORVEditToolbar>& editToolbar() const { return editToolbar_; }

protected:
    struct Form {
        std::string title;
        // The text row ("messageContent"): its limit is counted, not enforced.
        std::int32_t maxWords = 0;
        std::string placeholder;
        std::optional<std::string> textTitle;
        // The picture row ("imgUrls").
        std::int32_t uploadType = 1;
        std::optional<std::int64_t> maxPictures;
        // A gap row above the text and between the two rows, not only below.
        bool gapsAround = false;
        // Shown when the post has neither text nor pictures.
        std::string emptyTip;
        // Asked, with the form's page, before anything is sent; none lets
        // every user publish.
        std::function<bool(const std::shared_ptr<ui::ViewController>& from)> loginGate;
    };
    // What a post that may go holds: the form's post item, its text and its
    // picture addresses (the form keeps every value trimmed).
    struct Post {
        DataItemPtr item;
        std::string text;
        std::string pictures;
    };

    virtual Form form() const = 0;
    // The "发布" button's action.
    virtual void publish() = 0;
    // Keys bound after "messageContent" and "imgUrls".
    virtual void bindExtraKeys() { }
    // Rows added after the picture row, before the last gap.
    virtual void addExtraRows(SectionData&) { }
    // A view under the form's rows.
    virtual std::shared_ptr<ui::View> footerView() { return nullptr; }

    void init() override;
    void viewDidLoad() override;
    void initFormSettings();
    void initFormData();

    // The post when it may go: it has a text or pictures (else the form's
    // tip) and the login gate lets it through.
    std::optional<Post> checkedPost();
    // Shows the waiting tip and hands `send` the reply's handling: the
    // reply's message as a tip (none just hides the waiting tip), and on
    // success `notify` posted and the page closed.
    void sendPost(const char* notify, const std::function<void(ApiCallback)>& send);

private:
    std::shared_ptr<FormData> formData_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<UIORVEditToolbar> editToolbar_;
};
