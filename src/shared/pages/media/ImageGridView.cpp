#include "ImageGridView.h"

#include "kit/tips/Tips.h"
#include "platform/ui/Screen.h"
#include "platform/ui/View.h"

#include <algorithm>

std::shared_ptr<ImageGridView> ImageGridView::create(const ui::Rect& frame)
{
    auto grid = std::make_shared<ImageGridView>(frame);
    grid->setDataSource(grid);
    grid->setCollectionDelegate(grid);
    grid->registerCell(ImageGridCell::kReuseIdentifier, [] { return std::make_shared<ImageGridCell>(); });
    return grid;
}

ImageGridView::ImageGridView(const ui::Rect& frame)
    : ui::CollectionView(frame)
{
    ui::CollectionViewFlowLayout layout;
    const double side = (ui::Screen::kWidth - 20) / 4;
    layout.itemSize = { side, side };
    layout.minimumInteritemSpacing = 4;
    layout.minimumLineSpacing = 4;
    layout.sectionInset = { 4, 4, 4, 4 };
    setFlowLayout(layout);
    setClipsToBounds(true);
    setBackgroundColor(ui::Color::hex(0xEFEFF4));
}

void ImageGridView::setupData(const std::vector<services::PhotoAlbum::Asset>& assets)
{
    allItems_.clear();
    selectedItems_.clear();
    for (const auto& asset : assets)
        allItems_.push_back({ asset, false });
    ui::View::animate(0.2, [this] { show(); });
}

void ImageGridView::addPhoto(const services::PhotoAlbum::Asset& asset)
{
    allItems_.push_back({ asset, false });
    if (long(selectedItems_.size()) < max_) {
        allItems_.back().selected = true;
        selectedItems_.push_back(allItems_.size() - 1);
        if (onSelected_)
            onSelected_(long(selectedItems_.size()));
    }
    ui::View::animate(0.2, [this] { show(); });
}

void ImageGridView::onTouch(std::size_t index)
{
    if (index >= allItems_.size())
        return;
    auto& item = allItems_[index];
    if (item.selected) {
        item.selected = false;
        selectedItems_.erase(std::remove(selectedItems_.begin(), selectedItems_.end(), index), selectedItems_.end());
    } else if (long(selectedItems_.size()) < max_) {
        // A file named as a picture that holds something else is refused
        // when chosen, not sent on.
        if (!services::PhotoAlbum::isPictureFile(item.asset.path)) {
            Tips::showTipsAutoHidden(kNotAPicture);
            return;
        }
        item.selected = true;
        selectedItems_.push_back(index);
    } else {
        return; // at the limit a tap changes nothing
    }
    if (onSelected_)
        onSelected_(long(selectedItems_.size()));
    if (auto cell
        = std::dynamic_pointer_cast<ImageGridCell>(ui::CollectionView::cellForItemAtIndexPath({ 0, int(index) })))
        cell->bindCellData(item);
}

void ImageGridView::show()
{
    reloadData();
    layoutIfNeeded();
    const double overflow = contentSize().height - bounds().height();
    if (overflow > 0)
        setContentOffset({ 0, overflow });
}

int ImageGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(allItems_.size()) + (cannotTakePhotos_ ? 0 : 1);
}

std::shared_ptr<ui::CollectionViewCell> ImageGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell
        = std::static_pointer_cast<ImageGridCell>(view.dequeueReusableCell(ImageGridCell::kReuseIdentifier, indexPath));
    std::size_t row = std::size_t(indexPath.row);
    if (row < allItems_.size())
        cell->bindCellData(allItems_[row]);
    else
        cell->showCamera();
    return cell;
}

void ImageGridView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    std::size_t row = std::size_t(indexPath.row);
    if (row < allItems_.size())
        onTouch(row);
    else if (onCamera_)
        onCamera_();
}
