#pragma once

#include "Control.h"
#include "Image.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace ui {

class ImageView;
class Label;

enum class ButtonType { Custom, System, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

// A control with a title, an image and a background image per state. A value
// not set for the current state comes from the normal state: a button both
// selected and highlighted shows its normal values unless that combination was
// set, as on the phone.
class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> create(ButtonType type = ButtonType::Custom, const Rect& frame = {});
    std::string className() const override { return "Button"; }
    std::string debugState() const override;
    ButtonType buttonType() const { return type_; }

    void setTitle(std::optional<std::string> title, unsigned state = 0);
    void setTitleColor(std::optional<Color> color, unsigned state = 0);
    void setTitleShadowColor(std::optional<Color> color, unsigned state = 0);
    void setImage(ImagePtr image, unsigned state = 0);
    void setBackgroundImage(ImagePtr image, unsigned state = 0);

    // The value for `state`, falling back to the normal state's.
    std::optional<std::string> title(unsigned state) const;
    Color titleColor(unsigned state) const;
    std::optional<Color> titleShadowColor(unsigned state) const;
    ImagePtr image(unsigned state) const;
    ImagePtr backgroundImage(unsigned state) const;

    std::string currentTitle() const { return title(state()).value_or(""); }
    Color currentTitleColor() const { return titleColor(state()); }
    ImagePtr currentImage() const { return image(state()); }
    ImagePtr currentBackgroundImage() const { return backgroundImage(state()); }

    // Created on first use.
    Label& titleLabel();
    ImageView& imageView();
    bool hasTitleLabel() const { return titleLabel_ != nullptr; }

    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& insets);
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& insets);
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& insets);
    bool adjustsImageWhenHighlighted() const { return adjustsWhenHighlighted_; }
    void setAdjustsImageWhenHighlighted(bool on) { adjustsWhenHighlighted_ = on; }
    bool adjustsImageWhenDisabled() const { return adjustsWhenDisabled_; }
    void setAdjustsImageWhenDisabled(bool on) { adjustsWhenDisabled_ = on; }
    // A soft glow in the middle while pressed.
    bool showsTouchWhenHighlighted() const { return showsTouch_; }
    void setShowsTouchWhenHighlighted(bool on) { showsTouch_ = on; }
    // True when the image is drawn dimmed (pressed or disabled without an image of its own).
    bool isImageDimmed() const;

    // Where the title and image go in the current bounds.
    Rect titleRect() const;
    Rect imageRect() const;

    Size sizeThatFits(Size size) const override;
    void layoutSubviews() override;
    void draw(Painter& painter, const Rect& rect) override;

    // Rules the application sets for every button of this environment: a
    // filter asked when a touch begins (refused, the whole touch is ignored),
    // and exclusive touch for the buttons made from then on.
    using TouchFilter = std::function<bool(Button&)>;
    static void setTouchFilter(TouchFilter filter);
    static void setExclusiveTouchByDefault(bool on);
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

protected:
    void stateDidChange() override;

private:
    template <class T> using PerState = std::map<unsigned, T>;
    template <class T> static const T* lookup(const PerState<T>& values, unsigned state);
    void updateContent();
    struct Placement {
        Rect image;
        Rect title;
    };
    Placement place(const Rect& bounds) const;
    Size titleSize(double maxWidth) const;

    ButtonType type_;
    PerState<std::string> titles_;
    PerState<Color> titleColors_;
    PerState<Color> titleShadowColors_;
    PerState<ImagePtr> images_;
    PerState<ImagePtr> backgroundImages_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
    bool adjustsWhenHighlighted_ = true;
    bool adjustsWhenDisabled_ = true;
    bool showsTouch_ = false;
    bool touchRefused_ = false;
};

} // namespace ui
