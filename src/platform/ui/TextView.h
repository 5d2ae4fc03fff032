#pragma once

#include "Font.h"
#include "Label.h"
#include "ScrollView.h"
#include "TextBuffer.h"
#include "TextInput.h"
#include "TextInputTraits.h"

#include <memory>
#include <string>
#include <vector>

namespace ui {

class TextView;

// Optional hooks of a text view's delegate; the defaults allow everything.
class TextViewDelegate : public ScrollViewDelegate {
public:
    virtual bool textViewShouldBeginEditing(TextView&) { return true; }
    virtual void textViewDidBeginEditing(TextView&) { }
    virtual bool textViewShouldEndEditing(TextView&) { return true; }
    virtual void textViewDidEndEditing(TextView&) { }
    // `range` counts UTF-16 units; "\n" arrives here too (pages send on return).
    virtual bool shouldChangeTextInRange(TextView&, TextRange, const std::string& /*replacement*/) { return true; }
    virtual void textViewDidChange(TextView&) { }
    virtual void textViewDidChangeSelection(TextView&) { }
};

// Scrolling, wrapping, editable text. Return inserts a newline unless the
// delegate refuses it. Typing posts the text-did-change notification. While
// it edits it draws its caret and selection, a tap places the caret, and it
// edits as a desktop text area (TextInput).
class TextView : public ScrollView, public TextInput {
public:
    TextView();
    explicit TextView(const Rect& frame);
    static std::shared_ptr<TextView> create(const Rect& frame = {});
    std::string className() const override { return "TextView"; }
    std::string debugState() const override;

    void setTextViewDelegate(std::weak_ptr<TextViewDelegate> delegate);
    std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textDelegate_.lock(); }

    const std::string& text() const { return buffer_.text(); }
    void setText(std::string text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    bool isEditable() const { return editable_; }
    void setEditable(bool on);
    bool isSelectable() const { return selectable_; }
    void setSelectable(bool on) { selectable_ = on; }
    EdgeInsets textContainerInset() const { return textInset_; }
    void setTextContainerInset(const EdgeInsets& inset);
    TextInputTraits& traits() { return traits_; }
    const TextInputTraits& traits() const { return traits_; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }

    TextRange selectedRange() const { return buffer_.selectedRange(); }
    void setSelectedRange(TextRange range);
    bool isEditing() const { return editing_; }

    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool acceptsEditing() const override { return editable_ && editing_ && isFirstResponder(); }
    const TextInputTraits& inputTraits() const override { return traits_; }
    Rect caretRect() const override;

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(Painter& painter, const Rect& rect) override;
    // An editable text view keeps its touches: a tap in it edits and does
    // not also select the list row it sits in.
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

protected:
    TextBuffer& buffer() override { return buffer_; }
    const TextBuffer& buffer() const override { return buffer_; }
    bool replaceText(TextRange range, const std::string& replacement) override { return replace(range, replacement); }
    void selectionDidChange() override;
    std::size_t positionAtPoint(Point point) const override;
    bool isMultiline() const override { return true; }

private:
    // A laid-out line of the shown text and the UTF-16 range it shows.
    struct Line {
        std::string text;
        std::size_t start = 0;
        std::size_t length = 0;
        double x = 0;
        double y = 0;
        double width = 0;
    };
    std::vector<Line> lines() const;
    // The line holding UTF-16 position `position` of the shown text, and the x of the position.
    Point pointOf(std::size_t position) const;
    bool replace(TextRange range, const std::string& replacement);
    void post(const char* name);
    void updateContentSize();

    std::weak_ptr<TextViewDelegate> textDelegate_;
    TextBuffer buffer_;
    Font font_ = Font::systemFont(12);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    EdgeInsets textInset_ { 8, 5, 8, 5 };
    TextInputTraits traits_;
    std::shared_ptr<View> inputView_;
    bool editable_ = true;
    bool selectable_ = true;
    bool editing_ = false;
    // A press that began while editing selects with the mouse until it ends.
    bool selectingByMouse_ = false;
};

} // namespace ui
