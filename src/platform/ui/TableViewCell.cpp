/*
 * Builds a row's subviews on demand, positions them, and paints what has no view of its own: the
 * selection fill, the accessory glyph and the separator. Setters store state and then request
 * layout, redraw or both, so the results show up later through layoutSubviews and draw. Selection
 * and highlight changes go through updateLooks, which keeps the background views and label colours
 * in step with the two flags. The accessory is split between methods: accessoryWidth reserves its
 * column, layoutSubviews places a custom view there, and draw paints a glyph when there is none.
 */
#include "TableViewCell.h"

#include "ImageView.h"
#include "Label.h"
#include "Painter.h"

#include <algorithm>

namespace ui {

namespace {

// Shared by layout and drawing, so a change moves the labels, the image, a custom accessory view
// and the painted glyphs together.
constexpr double kMargin = 15;

} // namespace

TableViewCell::TableViewCell(TableViewCellStyle style, std::string reuseIdentifier)
    : style_(style)
    , reuseIdentifier_(std::move(reuseIdentifier))
    , contentView_(std::make_shared<View>())
{
    setBackgroundColor(Color::white());
    addSubview(contentView_);
    setFrame({ 0, 0, 320, 44 });
}

std::string TableViewCell::debugState() const
{
    std::string s = View::debugState();
    // Puts a space before a part only when something is already there, so an empty base state
    // leaves no leading blank.
    auto add = [&](const std::string& part) { s += (s.empty() ? "" : " ") + part; };
    if (!reuseIdentifier_.empty())
        add("reuse=" + reuseIdentifier_);
    if (selected_)
        add("selected");
    if (highlighted_)
        add("highlighted");
    return s;
}

Label& TableViewCell::textLabel()
{
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(style_ == TableViewCellStyle::Subtitle ? Font::systemFont(17) : Font::systemFont(17));
        textLabel_->setHighlightedTextColor(Color::white());
        contentView_->addSubview(textLabel_);
    }
    return *textLabel_;
}

// Null in the default style, so callers must check the result; in the other styles the first call
// creates the label.
Label* TableViewCell::detailTextLabel()
{
    if (style_ == TableViewCellStyle::Default)
        return nullptr;
    if (!detailTextLabel_) {
        detailTextLabel_ = std::make_shared<Label>();
        bool subtitle = style_ == TableViewCellStyle::Subtitle;
        detailTextLabel_->setFont(Font::systemFont(subtitle ? 12 : 17));
        detailTextLabel_->setTextColor(subtitle ? Color::black() : Color::rgb(142, 142, 147));
        if (style_ == TableViewCellStyle::Value1)
            detailTextLabel_->setTextAlignment(TextAlignment::Right);
        contentView_->addSubview(detailTextLabel_);
    }
    return detailTextLabel_.get();
}

ImageView& TableViewCell::imageView()
{
    if (!imageView_) {
        imageView_ = std::make_shared<ImageView>();
        contentView_->addSubview(imageView_);
    }
    return *imageView_;
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    accessoryType_ = type;
    // The type decides how much width the content view loses, so a redraw alone would leave the
    // labels at their old width.
    setNeedsLayout();
    setNeedsDisplay();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    // The old view must leave the cell before the pointer is replaced, or it would stay on screen
    // as a subview. Passing null brings back the accessory drawn from the type.
    if (accessoryView_)
        accessoryView_->removeFromSuperview();
    accessoryView_ = std::move(view);
    if (accessoryView_)
        addSubview(accessoryView_);
    setNeedsLayout();
}

// Either background changes what a selected row shows.
void TableViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    backgrounds_.setBackground(*this, std::move(view));
    updateLooks();
}

void TableViewCell::setSelectedBackgroundView(std::shared_ptr<View> view)
{
    backgrounds_.setSelectedBackground(*this, std::move(view));
    updateLooks();
}

// The animation flag is ignored here: the new look applies at once.
void TableViewCell::setSelected(bool selected, bool)
{
    selected_ = selected;
    updateLooks();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    highlighted_ = highlighted;
    updateLooks();
}

void TableViewCell::setEditing(bool editing, bool)
{
    editing_ = editing;
    setNeedsLayout();
}

void TableViewCell::updateLooks()
{
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    backgrounds_.showSelected(on);
    // Only the blue style turns the labels to their highlighted colour; on the grey fill they keep
    // the normal one.
    bool dark = on && selectionStyle_ == TableViewCellSelectionStyle::Blue;
    if (textLabel_)
        textLabel_->setHighlighted(dark);
    if (detailTextLabel_)
        detailTextLabel_->setHighlighted(dark);
    setNeedsDisplay();
}

void TableViewCell::setSeparator(bool shown, const Color& color, double leftInset)
{
    showsSeparator_ = shown;
    separatorColor_ = color;
    separatorInset_ = leftInset;
    setNeedsDisplay();
}

// Resets only these three states. Text, image, accessory and backgrounds survive reuse, so whoever
// fills the cell must set or clear them each time.
void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
    setEditing(false);
}

// Width taken from the content view at the right. A custom view wins over the type: one 20 wide
// reserves 20 + 15 = 35.
double TableViewCell::accessoryWidth() const
{
    if (accessoryView_)
        return accessoryView_->frame().width() + kMargin;
    switch (accessoryType_) {
    case TableViewCellAccessoryType::None:
        return 0;
    case TableViewCellAccessoryType::DetailDisclosureButton:
        return 52;
    default:
        return 33;
    }
}

void TableViewCell::layoutSubviews()
{
    Rect b = bounds();
    double accessory = accessoryWidth();
    contentView_->setFrame({ 0, 0, b.width() - accessory, b.height() });
    if (accessoryView_) {
        Rect f = accessoryView_->frame();
        accessoryView_->setFrame(
            { b.width() - kMargin - f.width(), (b.height() - f.height()) / 2, f.width(), f.height() });
    }
    backgrounds_.layout(b);

    Rect content = contentView_->bounds();
    double x = kMargin;
    // An image view without an image takes no room, so the text starts at the margin. With an
    // image 30 wide it starts at 15 + 30 + 15 = 60.
    if (imageView_ && imageView_->image()) {
        Size s = imageView_->image()->size();
        imageView_->setFrame({ kMargin, (content.height() - s.height) / 2, s.width, s.height });
        x = kMargin + s.width + kMargin;
    }
    // An accessory column already separates the text from the edge, so the right margin applies
    // only without one. In a cell 320 wide with no image, the text gets 305 - 15 = 290, or 287 -
    // 15 = 272 beside a disclosure indicator.
    double right = content.width() - (accessory > 0 ? 0 : kMargin);
    double width = std::max(0.0, right - x);
    if (!textLabel_)
        return;
    Size textSize = textLabel_->sizeThatFits({ width, 0 });
    switch (style_) {
    case TableViewCellStyle::Default:
        textLabel_->setFrame({ x, 0, width, content.height() });
        break;
    case TableViewCellStyle::Value1:
    case TableViewCellStyle::Value2: {
        double tw = std::min(textSize.width, width);
        textLabel_->setFrame({ x, (content.height() - textSize.height) / 2, tw, textSize.height });
        if (detailTextLabel_) {
            Size ds = detailTextLabel_->sizeThatFits({});
            // The main text takes its width first and the detail gets the rest after a gap of 8,
            // never below zero. With 290 available and text 200 wide, a detail of 100 is cut to
            // 82.
            double dw = std::min(ds.width, std::max(0.0, width - tw - 8));
            detailTextLabel_->setFrame({ right - dw, (content.height() - ds.height) / 2, dw, ds.height });
        }
        break;
    }
    case TableViewCellStyle::Subtitle: {
        Size ds = detailTextLabel_ ? detailTextLabel_->sizeThatFits({}) : Size {};
        // Centres both labels as one block: heights 20 and 14 in a row of 44 put the text at 5 and
        // the detail at 25.
        double top = (content.height() - textSize.height - ds.height) / 2;
        textLabel_->setFrame({ x, top, width, textSize.height });
        if (detailTextLabel_)
            detailTextLabel_->setFrame({ x, top + textSize.height, width, ds.height });
        break;
    }
    }
}

void TableViewCell::draw(Painter& painter, const Rect&)
{
    Rect b = bounds();
    bool on = (selected_ || highlighted_) && selectionStyle_ != TableViewCellSelectionStyle::None;
    // A selected background view replaces the fill. The fill comes first so that the glyph and
    // separator are painted over it.
    if (on && !backgrounds_.selectedBackground()) {
        Color fill = selectionStyle_ == TableViewCellSelectionStyle::Blue ? Color::rgb(0, 122, 255)
                                                                          : Color::rgb(217, 217, 217);
        painter.fillRect(b, fill);
    }
    if (!accessoryView_ && accessoryType_ != TableViewCellAccessoryType::None) {
        // In a cell 320 wide x is 297: the chevron spans 297 to 303, and the checkmark 293 to 305,
        // ending at the margin.
        double x = b.maxX() - kMargin - 8, y = b.midY();
        Color grey = Color::rgb(199, 199, 204);
        switch (accessoryType_) {
        case TableViewCellAccessoryType::DisclosureIndicator:
            painter.drawLine({ x, y - 6 }, { x + 6, y }, grey, 2);
            painter.drawLine({ x + 6, y }, { x, y + 6 }, grey, 2);
            break;
        case TableViewCellAccessoryType::Checkmark:
            painter.drawLine({ x - 4, y }, { x, y + 5 }, tintColor(), 2);
            painter.drawLine({ x, y + 5 }, { x + 8, y - 6 }, tintColor(), 2);
            break;
        default:
            painter.strokeEllipse({ x - 6, y - 10, 20, 20 }, tintColor(), 1);
            break;
        }
    }
    // The line lies inside the bottom half point of the bounds and runs from the inset to the
    // right edge.
    if (showsSeparator_)
        painter.fillRect({ separatorInset_, b.maxY() - 0.5, b.width() - separatorInset_, 0.5 }, separatorColor_);
}

} // namespace ui
