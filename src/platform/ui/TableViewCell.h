#pragma once

#include "CellBackgrounds.h"
#include "View.h"

#include <memory>
#include <string>

namespace ui {

class ImageView;
class Label;

enum class TableViewCellStyle { Default, Value1, Value2, Subtitle };
enum class TableViewCellAccessoryType { None, DisclosureIndicator, DetailDisclosureButton, Checkmark, DetailButton };
enum class TableViewCellSelectionStyle { None, Blue, Gray, Default };
enum class TableViewCellEditingStyle { None, Delete, Insert };

// One row of a table: a content view (subclasses add their views there), the
// standard labels and image of its style, an accessory at the right, and the
// selected and highlighted looks. Cells with a reuse identifier are recycled.
class TableViewCell : public View {
public:
    explicit TableViewCell(TableViewCellStyle style = TableViewCellStyle::Default, std::string reuseIdentifier = {});
    std::string className() const override { return "TableViewCell"; }
    std::string debugState() const override;

    TableViewCellStyle style() const { return style_; }
    const std::string& reuseIdentifier() const { return reuseIdentifier_; }

    View& contentView() { return *contentView_; }
    // The style's labels and image, made on first use (no detail label in the default style).
    Label& textLabel();
    Label* detailTextLabel();
    ImageView& imageView();
    bool hasTextLabel() const { return textLabel_ != nullptr; }

    TableViewCellAccessoryType accessoryType() const { return accessoryType_; }
    void setAccessoryType(TableViewCellAccessoryType type);
    const std::shared_ptr<View>& accessoryView() const { return accessoryView_; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return selectionStyle_; }
    void setSelectionStyle(TableViewCellSelectionStyle style) { selectionStyle_ = style; }

    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected, bool animated = false);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted, bool animated = false);
    bool isEditing() const { return editing_; }
    virtual void setEditing(bool editing, bool animated = false);

    const std::shared_ptr<View>& backgroundView() const { return backgrounds_.background(); }
    const std::shared_ptr<View>& selectedBackgroundView() const { return backgrounds_.selectedBackground(); }
    void setBackgroundView(std::shared_ptr<View> view);
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    // The line under the row, set by the table.
    void setSeparator(bool shown, const Color& color, double leftInset);
    bool showsSeparator() const { return showsSeparator_; }

    // Called before the table hands the cell out again.
    virtual void prepareForReuse();

    void layoutSubviews() override;
    void draw(Painter& painter, const Rect& rect) override;

protected:
    // For cells made by a class factory rather than this constructor: the
    // style and pool are chosen before the cell builds its views.
    void initCell(TableViewCellStyle style, std::string reuseIdentifier)
    {
        style_ = style;
        reuseIdentifier_ = std::move(reuseIdentifier);
    }

private:
    void updateLooks();
    double accessoryWidth() const;

    TableViewCellStyle style_;
    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    std::shared_ptr<Label> textLabel_;
    std::shared_ptr<Label> detailTextLabel_;
    std::shared_ptr<ImageView> imageView_;
    std::shared_ptr<View> accessoryView_;
    CellBackgrounds backgrounds_;
    TableViewCellAccessoryType accessoryType_ = TableViewCellAccessoryType::None;
    TableViewCellSelectionStyle selectionStyle_ = TableViewCellSelectionStyle::Default;
    bool selected_ = false;
    bool highlighted_ = false;
    bool editing_ = false;
    bool showsSeparator_ = false;
    Color separatorColor_ = Color::rgb(200, 199, 204);
    double separatorInset_ = 15;
};

} // namespace ui
