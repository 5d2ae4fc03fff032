#pragma once

#include "kit/listview/FlatTableCell.h"
#include "platform/ui/Image.h"

#include <memory>

class RoundBgLabelView;

namespace ui {
class ImageView;
class Label;
class View;
} // namespace ui

// Cell type 11: one picture beside a title (a head picture, a child's photo,
// a certificate, a live cover). A tap picks a picture, cropped to the row's
// rate unless the row asks for the plain picker; the cell keeps it in the
// row ("cellImage"), writes its size as the row's value and tells the page,
// which uploads it with the upload type of its feature.
class FormTitleImagePickCell : public FlatTableCell {
public:
    std::string className() const override { return "FormTitleImagePickCell"; }

    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;
    void layoutSubviews() override;

    void onPickImage();
    void onPickedImage(const ui::ImagePtr& picture);
    void onCellImageChanged(const DataItemPtr& row);

    // The value written for a picked picture: its size in points, "{w, h}".
    static std::string sizeText(const ui::Image& picture);

    const std::shared_ptr<ui::ImageView>& requiredMark() const { return requiredMark_; }
    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::ImageView>& image() const { return image_; }
    const std::shared_ptr<RoundBgLabelView>& roundBgLabelView() const { return roundBgLabelView_; }
    const std::shared_ptr<ui::View>& maskView() const { return maskView_; }

private:
    std::shared_ptr<ui::ImageView> requiredMark_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::ImageView> image_;
    std::shared_ptr<RoundBgLabelView> roundBgLabelView_;
    std::shared_ptr<ui::View> maskView_;
};
