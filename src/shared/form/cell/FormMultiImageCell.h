#pragma once

#include "kit/listview/FlatTableCell.h"
#include "shared/form/view/ImageAddGridViewDelegate.h"

#include <memory>

class ImageAddGridView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Cell type 3: the titled image-add grid of a form. The row keeps the
// pictures under "cellImages" and their comma-joined addresses as its value.
// The cell owns the grid's server work (upload with the row's upload type,
// replace, delete); a page that adopts ImageAddGridViewDelegate hears every
// change and may run any of the three requests itself.
class FormMultiImageCell : public FlatTableCell, public ImageAddGridViewDelegate {
public:
    std::string className() const override { return "FormMultiImageCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    void onChangedData(ImageAddGridView& grid, const DataItemArrayPtr& list) override;
    bool replaceItem(
        ImageAddGridView& grid, const DataItemPtr& item, const DataBytes& imageData, Callback callback) override;
    bool addImageData(ImageAddGridView& grid, const DataBytes& imageData, Callback callback) override;
    bool removeItem(ImageAddGridView& grid, const DataItemPtr& item, Callback callback) override;

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ImageAddGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ui::Label>& tipsLabel() const { return tipsLabel_; }

private:
    // The form's page when it hears the grid.
    std::shared_ptr<ImageAddGridViewDelegate> pageDelegate() const;
    void placeViews();

    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ImageAddGridView> gridView_;
    std::shared_ptr<ui::Label> tipsLabel_;
};
