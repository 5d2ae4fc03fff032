/*
 * Declares a grid item with a content view and two optional backgrounds behind it. The grid sets
 * its selected and highlighted flags and pools it under its reuse identifier.
 */
#pragma once

#include "CellBackgrounds.h"
#include "View.h"

#include <memory>
#include <string>

namespace ui {

// One item of a grid; subclasses add their views to the content view.
class CollectionViewCell : public View {
public:
    explicit CollectionViewCell(std::string reuseIdentifier = {});
    std::string className() const override { return "CollectionViewCell"; }
    std::string debugState() const override;

    const std::string& reuseIdentifier() const { return reuseIdentifier_; }
    // The grid returns a cell to the pool of this name, so changing it on a cell in use moves that
    // cell to another pool.
    void setReuseIdentifier(std::string id) { reuseIdentifier_ = std::move(id); }
    View& contentView() { return *contentView_; }
    bool isSelected() const { return selected_; }
    // An override has to call this one, or the selected background stops following the flag; the
    // same goes for setHighlighted.
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    const std::shared_ptr<View>& backgroundView() const { return backgrounds_.background(); }
    void setBackgroundView(std::shared_ptr<View> view) { backgrounds_.setBackground(*this, std::move(view)); }
    const std::shared_ptr<View>& selectedBackgroundView() const { return backgrounds_.selectedBackground(); }
    void setSelectedBackgroundView(std::shared_ptr<View> view);

    // Called before the grid hands the cell out again.
    virtual void prepareForReuse();
    void layoutSubviews() override;

private:
    void updateLooks();

    std::string reuseIdentifier_;
    std::shared_ptr<View> contentView_;
    CellBackgrounds backgrounds_;
    bool selected_ = false;
    bool highlighted_ = false;
};

} // namespace ui
