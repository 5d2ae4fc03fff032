/*
 * Keeps a button's titles, colours and images in one map per kind, keyed by control state, and
 * shows the values that fit the current state. Setters and state changes lead to updateContent,
 * which copies the current values into the label and image view and asks for layout;
 * layoutSubviews then puts both where place() computes. The background image and the touch glow
 * have no views of their own and are painted in draw(). Touches pass an optional application-wide
 * filter before they reach Control.
 */
#include "Button.h"

#include "ImageView.h"
#include "Label.h"
#include "Painter.h"

#include "platform/os/Environment.h"

#include <algorithm>
#include <cmath>

namespace ui {

namespace {

// The application's rules for every button (one set per environment).
struct ButtonRules {
    Button::TouchFilter filter;
    bool exclusiveTouch = false;
};

// Gives null when there is no environment, so a button can be built without one; callers have to
// test the result.
std::shared_ptr<ButtonRules> buttonRules()
{
    if (!os::Environment::exists())
        return nullptr;
    return os::Environment::current().existingSingleton<ButtonRules>();
}

} // namespace

Button::Button(ButtonType type)
    : type_(type)
{
    setOpaque(false);
    // Read once at construction: changing the default later leaves existing buttons as they are.
    if (auto rules = buttonRules(); rules && rules->exclusiveTouch)
        setExclusiveTouch(true);
    if (type_ != ButtonType::Custom)
        titleLabel().setFont(Font::systemFont(15));
}

std::shared_ptr<Button> Button::create(ButtonType type, const Rect& frame)
{
    auto b = std::make_shared<Button>(type);
    b->setFrame(frame);
    return b;
}

// Tries the exact state, then normal, and never a part of a combination: with images for normal
// and selected, a button selected and highlighted gets the normal one. The pointer leads into the
// map, so it is good only until that entry is erased.
template <class T> const T* Button::lookup(const PerState<T>& values, unsigned state)
{
    auto it = values.find(state);
    if (it != values.end())
        return &it->second;
    it = values.find(ControlState::Normal);
    return it != values.end() ? &it->second : nullptr;
}

void Button::setTitle(std::optional<std::string> title, unsigned state)
{
    // No value removes the entry, so the state falls back to normal again. An empty string is
    // stored and does not fall back: set for highlighted, it hides the title while pressed.
    if (title)
        titles_[state] = std::move(*title);
    else
        titles_.erase(state);
    if (!titleLabel_ && !titles_.empty())
        titleLabel();
    updateContent();
}

void Button::setTitleColor(std::optional<Color> color, unsigned state)
{
    if (color)
        titleColors_[state] = *color;
    else
        titleColors_.erase(state);
    updateContent();
}

void Button::setTitleShadowColor(std::optional<Color> color, unsigned state)
{
    if (color)
        titleShadowColors_[state] = *color;
    else
        titleShadowColors_.erase(state);
    updateContent();
}

void Button::setImage(ImagePtr image, unsigned state)
{
    if (image)
        images_[state] = std::move(image);
    else
        images_.erase(state);
    if (!imageView_ && !images_.empty())
        imageView();
    updateContent();
}

void Button::setBackgroundImage(ImagePtr image, unsigned state)
{
    if (image)
        backgroundImages_[state] = std::move(image);
    else
        backgroundImages_.erase(state);
    // The background is painted by draw() rather than held in a subview, so a repaint is enough
    // and updateContent is not needed.
    setNeedsDisplay();
}

std::optional<std::string> Button::title(unsigned state) const
{
    const std::string* t = lookup(titles_, state);
    return t ? std::optional<std::string>(*t) : std::nullopt;
}

Color Button::titleColor(unsigned state) const
{
    if (const Color* c = lookup(titleColors_, state))
        return *c;
    if (type_ == ButtonType::Custom)
        return Color::white();
    // Disabled is tested before highlighted, so a button in both states gets the grey and not the
    // faded tint.
    if (state & ControlState::Disabled)
        return Color::white(0.55);
    Color tint = tintColor();
    return (state & ControlState::Highlighted) ? tint.withAlpha(0.3) : tint;
}

std::optional<Color> Button::titleShadowColor(unsigned state) const
{
    const Color* c = lookup(titleShadowColors_, state);
    return c ? std::optional<Color>(*c) : std::nullopt;
}

ImagePtr Button::image(unsigned state) const
{
    const ImagePtr* i = lookup(images_, state);
    return i ? *i : nullptr;
}

ImagePtr Button::backgroundImage(unsigned state) const
{
    const ImagePtr* i = lookup(backgroundImages_, state);
    return i ? *i : nullptr;
}

std::string Button::debugState() const
{
    std::string s = View::debugState();
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    if (!currentTitle().empty())
        add("title=\"" + currentTitle() + "\"");
    if (currentImage())
        add("image");
    if (isSelected())
        add("selected");
    if (isHighlighted())
        add("highlighted");
    if (!isEnabled())
        add("disabled");
    return s;
}

Label& Button::titleLabel()
{
    if (!titleLabel_) {
        titleLabel_ = std::make_shared<Label>();
        titleLabel_->setFont(Font::systemFont(type_ == ButtonType::Custom ? 18 : 15));
        titleLabel_->setLineBreakMode(LineBreakMode::TruncatingMiddle);
        addSubview(titleLabel_);
        // The member is set by now, so updateContent finds the label and fills it with the title
        // and colours stored before it existed.
        updateContent();
    }
    return *titleLabel_;
}

ImageView& Button::imageView()
{
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        // Index 0 puts the image behind the title, whichever of the two was created first.
        insertSubview(imageView_, 0);
        updateContent();
    }
    return *imageView_;
}

void Button::setContentEdgeInsets(const EdgeInsets& insets)
{
    contentInsets_ = insets;
    setNeedsLayout();
}

void Button::setTitleEdgeInsets(const EdgeInsets& insets)
{
    titleInsets_ = insets;
    setNeedsLayout();
}

void Button::setImageEdgeInsets(const EdgeInsets& insets)
{
    imageInsets_ = insets;
    setNeedsLayout();
}

bool Button::isImageDimmed() const
{
    unsigned s = state();
    // Looks for the whole state, not the highlighted part alone: a selected button being pressed
    // counts as dimmed even with an image for highlighted, unless one is set for both together.
    if ((s & ControlState::Highlighted) && adjustsWhenHighlighted_ && !images_.contains(s))
        return true;
    return (s & ControlState::Disabled) && adjustsWhenDisabled_ && !images_.contains(s);
}

void Button::stateDidChange()
{
    updateContent();
    setNeedsDisplay();
}

void Button::updateContent()
{
    unsigned s = state();
    if (titleLabel_) {
        titleLabel_->setText(title(s).value_or(""));
        titleLabel_->setTextColor(titleColor(s));
        titleLabel_->setShadowColor(titleShadowColor(s));
        titleLabel_->setHidden(titleLabel_->text().empty());
    }
    if (imageView_) {
        imageView_->setImage(image(s));
        imageView_->setAlpha(isImageDimmed() && type_ != ButtonType::Custom ? 0.5 : 1.0);
        imageView_->setHidden(!imageView_->image());
    }
    // A new title or image can have another size, which moves both parts, so each update asks for
    // layout.
    setNeedsLayout();
}

Size Button::titleSize(double maxWidth) const
{
    if (!titleLabel_ || titleLabel_->text().empty())
        return { 0, 0 };
    return titleLabel_->sizeThatFits({ maxWidth, 0 });
}

// Lays image and title side by side as one group, the image first. For example, bounds of 200 x 44
// without insets, an image of 20 x 20 and a title of 60 x 18, centred: the group is 80 wide and
// starts at 100 - 40 = 60, so the image goes to (60, 12) and the title to (80, 13).
Button::Placement Button::place(const Rect& b) const
{
    Rect content = b.inset(contentInsets_);
    ImagePtr img = currentImage();
    Size imageSize = img ? img->size() : Size { 0, 0 };
    // A picture larger than the button is squeezed into its content, each way on its own.
    imageSize.width = std::min(imageSize.width, std::max(0.0, content.width()));
    imageSize.height = std::min(imageSize.height, std::max(0.0, content.height()));
    // The image takes its width first and the title gets what is left; the floor of 0 covers
    // insets wider than the content.
    double titleMax = std::max(0.0, content.width() - imageSize.width - titleInsets_.horizontal());
    Size ts = titleSize(titleMax);
    // Holds the title to its share even if the label answers with a wider size.
    ts.width = std::min(ts.width, titleMax);
    double group = imageSize.width + ts.width;

    double x = content.midX() - group / 2;
    switch (contentHorizontalAlignment()) {
    case ContentHorizontalAlignment::Left:
        x = content.x();
        break;
    case ContentHorizontalAlignment::Right:
        x = content.maxX() - group;
        break;
    default:
        break;
    }
    // Image and title are aligned vertically each by its own height, so a low title is centred
    // beside a tall image.
    auto yFor = [&](double h) {
        switch (contentVerticalAlignment()) {
        case ContentVerticalAlignment::Top:
            return content.y();
        case ContentVerticalAlignment::Bottom:
            return content.maxY() - h;
        default:
            return content.midY() - h / 2;
        }
    };
    // Insets move each part: by half their difference when centred, else by the leading or trailing inset.
    auto shift = [&](const EdgeInsets& e) {
        // A left inset of 10 with a right inset of 0 moves a centred part by 5, a left-aligned
        // part by 10 and a right-aligned part not at all.
        double dx = contentHorizontalAlignment() == ContentHorizontalAlignment::Left ? e.left
            : contentHorizontalAlignment() == ContentHorizontalAlignment::Right      ? -e.right
                                                                                     : (e.left - e.right) / 2;
        double dy = contentVerticalAlignment() == ContentVerticalAlignment::Top ? e.top
            : contentVerticalAlignment() == ContentVerticalAlignment::Bottom    ? -e.bottom
                                                                                : (e.top - e.bottom) / 2;
        return Point { dx, dy };
    };
    Placement p;
    Point si = shift(imageInsets_), st = shift(titleInsets_);
    p.image = Rect(x + si.x, yFor(imageSize.height) + si.y, imageSize.width, imageSize.height);
    p.title = Rect(x + imageSize.width + st.x, yFor(ts.height) + st.y, ts.width, ts.height);
    return p;
}

Rect Button::titleRect() const
{
    return place(bounds()).title;
}

Rect Button::imageRect() const
{
    return place(bounds()).image;
}

Size Button::sizeThatFits(Size) const
{
    ImagePtr img = currentImage();
    Size is = img ? img->size() : Size { 0, 0 };
    // Ignores the size offered and measures the title with a width of 0, not with the button's
    // present width. Title and image insets are not added, only the content insets.
    Size ts = titleSize(0);
    ImagePtr bg = currentBackgroundImage();
    Size bs = bg ? bg->size() : Size { 0, 0 };
    double w = is.width + ts.width + contentInsets_.horizontal();
    double h = std::max(is.height, ts.height) + contentInsets_.vertical();
    if (type_ != ButtonType::Custom)
        h = std::max(h, 30.0);
    // The background image sets a lower bound: content of 90 x 30 over a background of 100 x 24
    // gives 100 x 30.
    return { std::max(w, bs.width), std::max(h, bs.height) };
}

void Button::layoutSubviews()
{
    Placement p = place(bounds());
    if (imageView_)
        imageView_->setFrame(p.image);
    if (titleLabel_)
        titleLabel_->setFrame(p.title);
}

void Button::draw(Painter& painter, const Rect&)
{
    if (ImagePtr bg = currentBackgroundImage()) {
        // Save and restore keep the lowered opacity from reaching the glow painted afterwards.
        painter.save();
        if (isHighlighted() && adjustsWhenHighlighted_ && !backgroundImages_.contains(state()))
            painter.setOpacity(0.7);
        painter.drawImage(*bg, bounds());
        painter.restore();
    }
    if (showsTouch_ && isHighlighted()) {
        Rect b = bounds();
        // The radius is 20 at most and shrinks to fit: 15 on a button of 60 x 30.
        double r = std::min(20.0, std::min(b.width(), b.height()) / 2);
        painter.fillEllipse({ b.midX() - r, b.midY() - r, 2 * r, 2 * r }, Color::white(1.0, 0.5));
    }
}

void Button::setTouchFilter(TouchFilter filter)
{
    os::Environment::current().singleton<ButtonRules>()->filter = std::move(filter);
}

void Button::setExclusiveTouchByDefault(bool on)
{
    os::Environment::current().singleton<ButtonRules>()->exclusiveTouch = on;
}

void Button::touchesBegan(const TouchList& touches, const Event& event)
{
    auto rules = buttonRules();
    // The filter is asked once, when the touch begins. Its answer stays in touchRefused_, so
    // Control sees either the whole touch or none of it.
    touchRefused_ = rules && rules->filter && !rules->filter(*this);
    if (!touchRefused_)
        Control::touchesBegan(touches, event);
}

void Button::touchesMoved(const TouchList& touches, const Event& event)
{
    if (!touchRefused_)
        Control::touchesMoved(touches, event);
}

void Button::touchesEnded(const TouchList& touches, const Event& event)
{
    // The end of a refused touch only clears the flag; cancelling does the same, so the refusal
    // does not outlast its touch.
    if (touchRefused_)
        touchRefused_ = false;
    else
        Control::touchesEnded(touches, event);
}

void Button::touchesCancelled(const TouchList& touches, const Event& event)
{
    if (touchRefused_)
        touchRefused_ = false;
    else
        Control::touchesCancelled(touches, event);
}

} // namespace ui
