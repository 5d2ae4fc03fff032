#pragma once

#include "Control.h"
#include "Font.h"
#include "Label.h"
#include "TextBuffer.h"
#include "TextInput.h"
#include "TextInputTraits.h"

#include <memory>
#include <optional>
#include <string>

namespace ui {

class Button;
class TextField;

// Optional hooks of a text field's delegate; the defaults allow everything.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // `range` counts UTF-16 units of the current text; refusing keeps the text.
    virtual bool shouldChangeCharactersInRange(TextField&, TextRange, const std::string& /*replacement*/)
    {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

// One line of editable text. Typing goes through the delegate's
// should-change hook, then sends editing-changed and posts the text-did-change
// notification; setting `text` in code does neither. A tap makes it the first
// responder; the keyboard (or `inputView`) is shown by the window while it is.
// While it edits, a tap places the caret, and it edits as a desktop field
// (TextInput); text wider than the field slides to keep the caret in sight.
class TextField : public Control, public TextInput {
public:
    TextField();
    explicit TextField(const Rect& frame);
    ~TextField() override;
    static std::shared_ptr<TextField> create(const Rect& frame = {});
    std::string className() const override { return "TextField"; }
    std::string debugState() const override;

    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { delegate_ = std::move(delegate); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }

    const std::string& text() const { return buffer_.text(); }
    void setText(std::string text);
    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string text);
    const Color& placeholderColor() const { return placeholderColor_; }
    void setPlaceholderColor(const Color& color);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color);
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a);
    TextBorderStyle borderStyle() const { return borderStyle_; }
    void setBorderStyle(TextBorderStyle style);
    TextFieldViewMode clearButtonMode() const { return clearMode_; }
    void setClearButtonMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& leftView() const { return leftView_; }
    void setLeftView(std::shared_ptr<View> view);
    TextFieldViewMode leftViewMode() const { return leftMode_; }
    void setLeftViewMode(TextFieldViewMode mode);
    const std::shared_ptr<View>& rightView() const { return rightView_; }
    void setRightView(std::shared_ptr<View> view);
    TextFieldViewMode rightViewMode() const { return rightMode_; }
    void setRightViewMode(TextFieldViewMode mode);
    bool clearsOnBeginEditing() const { return clearsOnBegin_; }
    void setClearsOnBeginEditing(bool on) { clearsOnBegin_ = on; }

    TextInputTraits& traits() { return traits_; }
    const TextInputTraits& traits() const { return traits_; }
    bool isSecureTextEntry() const { return traits_.secureTextEntry; }
    void setSecureTextEntry(bool on);
    KeyboardType keyboardType() const { return traits_.keyboardType; }
    void setKeyboardType(KeyboardType type) { traits_.keyboardType = type; }
    ReturnKeyType returnKeyType() const { return traits_.returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { traits_.returnKeyType = type; }

    // Shown instead of the keyboard while editing (a date picker).
    const std::shared_ptr<View>& inputView() const { return inputView_; }
    void setInputView(std::shared_ptr<View> view) { inputView_ = std::move(view); }
    const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
    // Tells the keyboard that the input view changed.
    void reloadInputViews();

    bool isEditing() const { return editing_; }
    TextRange selectedRange() const { return buffer_.selectedRange(); }
    void setSelectedRange(TextRange range) { buffer_.setSelectedRange(range); }

    // Keyboard input, as the keyboard (or a test) types it. "\n" is the return key.
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    bool acceptsEditing() const override;
    const TextInputTraits& inputTraits() const override { return traits_; }
    Rect caretRect() const override;
    // The clear button.
    void clear();
    // Edit-menu actions; a subclass refuses by answering false.
    virtual bool canPerformAction(EditAction action) const;
    bool paste(const std::string& text);

    // What is drawn: bullets for secure entry.
    std::string displayText() const;
    Rect textRect() const;
    bool isClearButtonShown() const;
    Button* clearButton() const { return clearButton_.get(); }

    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(Painter& painter, const Rect& rect) override;
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;

protected:
    TextBuffer& buffer() override { return buffer_; }
    const TextBuffer& buffer() const override { return buffer_; }
    bool replaceText(TextRange range, const std::string& replacement) override { return replace(range, replacement); }
    void selectionDidChange() override;
    std::size_t positionAtPoint(Point point) const override;
    std::string pastedText(const std::string& text) const override;
    bool allowsAction(EditAction action) const override { return canPerformAction(action); }

private:
    // Where the line is drawn: its text, the left edge of its first character
    // (left of the text rect when slid to show the caret) and the caret's offset.
    struct Line {
        std::string text;
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        double caretX = 0;
        bool placeholder = false;
    };
    Line lineLayout() const;
    // The x offset of UTF-16 position `position` of the shown text.
    double offsetOf(std::size_t position) const;
    bool replace(TextRange range, const std::string& replacement);
    bool shows(TextFieldViewMode mode) const;
    void post(const char* name);

    std::weak_ptr<TextFieldDelegate> delegate_;
    TextBuffer buffer_;
    std::string placeholder_;
    Color placeholderColor_ = Color::white(0.7);
    Font font_ = Font::systemFont(17);
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    TextBorderStyle borderStyle_ = TextBorderStyle::None;
    TextFieldViewMode clearMode_ = TextFieldViewMode::Never;
    TextFieldViewMode leftMode_ = TextFieldViewMode::Never;
    TextFieldViewMode rightMode_ = TextFieldViewMode::Never;
    std::shared_ptr<View> leftView_;
    std::shared_ptr<View> rightView_;
    std::shared_ptr<Button> clearButton_;
    std::shared_ptr<View> inputView_;
    std::shared_ptr<View> inputAccessoryView_;
    TextInputTraits traits_;
    bool editing_ = false;
    bool clearsOnBegin_ = false;
    // A press that began while editing selects with the mouse until it ends.
    bool selectingByMouse_ = false;
};

} // namespace ui
