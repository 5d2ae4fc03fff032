#pragma once

#include "platform/os/NotificationCenter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class BottomCommentViewDelegate;

namespace ui {
class Button;
}

// A one-line comment bar with "发送", screen-wide and 55 high. It only
// collects the trimmed text (at most `maxLength` UTF-16 units) and hands it
// to its delegate; the send button is enabled while there is text.
class BottomCommentView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr double kHeight = 55;
    static constexpr std::size_t kDefaultMaxLength = 500;

    BottomCommentView();
    ~BottomCommentView() override;
    static std::shared_ptr<BottomCommentView> create(std::weak_ptr<BottomCommentViewDelegate> delegate);
    std::string className() const override { return "BottomCommentView"; }

    void clear();
    void showKeyboard();

    const std::shared_ptr<ui::TextField>& commentInputBox() const { return commentInputBox_; }
    const std::shared_ptr<ui::Button>& sendButton() const { return send_; }
    std::size_t maxLength() const { return maxLength_; }
    void setMaxLength(std::size_t length) { maxLength_ = length; }
    const std::string& text() const { return text_; }
    void setDelegate(std::weak_ptr<BottomCommentViewDelegate> delegate) { delegate_ = std::move(delegate); }

    bool textFieldShouldReturn(ui::TextField& field) override;

    // The send button's action.
    void onSend();

private:
    void build();
    void updateSendButton();
    std::string trimmedInput() const;

    std::shared_ptr<ui::TextField> commentInputBox_;
    std::shared_ptr<ui::Button> send_;
    std::shared_ptr<ui::View> line_;
    std::string text_;
    std::size_t maxLength_ = kDefaultMaxLength;
    std::weak_ptr<BottomCommentViewDelegate> delegate_;
    std::vector<os::NotificationCenter::Token> observers_;
};
