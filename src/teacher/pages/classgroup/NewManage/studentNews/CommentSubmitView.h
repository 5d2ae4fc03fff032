#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

namespace ui {
class Button;
}

// What the comment bar asks of its page.
class commentSubmitViewDelegate {
public:
    virtual ~commentSubmitViewDelegate() = default;
    // The user sent the text field (return key, trimmed text not empty).
    virtual void submitComment() = 0;
    // The user tapped the praise button.
    virtual void addNice(ui::Button& button) = 0;
};

// The bar at the bottom of a news or activity: the comment field ("请您点评",
// sent with the return key), the praise button and the share button. The
// praise button turns to the praised picture for good once the user is
// among the praisers.
class CommentSubmitView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr double kHeight = 41;

    static std::shared_ptr<CommentSubmitView> init();
    CommentSubmitView();
    std::string className() const override { return "CommentSubmitView"; }

    void setPraises(const DataItemArrayPtr& praises);
    const DataItemArrayPtr& praises() const { return praises_; }
    void setShareItem(const DataItemPtr& shareItem) { shareItem_ = shareItem; }
    const DataItemPtr& shareItem() const { return shareItem_; }
    void setDelegate(std::weak_ptr<commentSubmitViewDelegate> delegate) { delegate_ = std::move(delegate); }
    // The praise button shows the praised picture and takes no more taps.
    void markPraised();

    bool textFieldShouldReturn(ui::TextField& field) override;

    const std::shared_ptr<ui::TextField>& inputTF() const { return inputTF_; }
    const std::shared_ptr<ui::Button>& addNiceButton() const { return addNice_; }
    const std::shared_ptr<ui::Button>& shareButton() const { return share_; }

private:
    void setUp();
    void onAddNice();
    void onShare();

    std::shared_ptr<ui::TextField> inputTF_;
    std::shared_ptr<ui::Button> addNice_;
    std::shared_ptr<ui::Button> share_;
    std::shared_ptr<ui::View> line_;
    DataItemPtr shareItem_;
    DataItemArrayPtr praises_;
    std::weak_ptr<commentSubmitViewDelegate> delegate_;
};
