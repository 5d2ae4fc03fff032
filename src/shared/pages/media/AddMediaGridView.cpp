#include "AddMediaGridView.h"

#include "BigPhotoViewController.h"
#include "ImageMultiPicker.h"
#include "ImageMultiTake.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/api/ApiUpload.h"
#include "shared/datamodel/MediaItem.h"

#include <algorithm>
#include <cmath>
#include <vector>

std::shared_ptr<AddMediaGridView> AddMediaGridView::create()
{
    auto grid = std::make_shared<AddMediaGridView>();
    grid->init();
    return grid;
}

std::shared_ptr<AddFourImageGridView> AddFourImageGridView::create()
{
    auto grid = std::make_shared<AddFourImageGridView>();
    grid->init();
    grid->setMaxCount(15);
    grid->setCellClass(AddFourImageGridCell::cellClass());
    return grid;
}

AddMediaGridView::AddMediaGridView()
    : ui::CollectionView({ 0, 0, ui::Screen::kWidth, 66 })
    , cellClass_(AddMediaGridCell::cellClass())
    , showItems_(DataResult::create())
    , mediaItems_(DataResult::create())
{
    showItems_->setItemUniqueKey(std::string(MediaItem::kImgUrl));
    mediaItems_->setItemUniqueKey(std::string(MediaItem::kImgUrl));
    ui::CollectionViewFlowLayout layout;
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 0;
    layout.sectionInset = {};
    layout.scrollDirection = ui::ScrollDirection::Vertical;
    setFlowLayout(layout);
    setScrollEnabled(false);
    setBackgroundColor(ui::Color::clear());
}

void AddMediaGridView::init()
{
    auto self = os::sharedSelf(this);
    setDataSource(self);
    setCollectionDelegate(self);
    initialised_ = true;
    setCellClass(cellClass_);
}

void AddMediaGridView::setCellClass(AddMediaGridCell::CellClass cellClass)
{
    cellClass_ = std::move(cellClass);
    auto factory = cellClass_.newCell;
    registerCell(AddMediaGridCell::kReuseIdentifier, [factory] { return factory(); });
    auto layout = flowLayout();
    layout.itemSize = cellClass_.sizeForCell();
    setFlowLayout(layout);
    const double side = cellClass_.sizeForCell().height;
    setFrame({ cellClass_.gap, frame().y(), ui::Screen::kWidth - cellClass_.gap, side });
    if (initialised_)
        show();
}

void AddMediaGridView::setMaxCount(int count)
{
    maxCount_ = count;
    remainingQuantity_ = std::max<long>(0, maxCount_ - long(mediaItems_->getItemsCount()));
}

DataItemPtr AddMediaGridView::itemForAddImage()
{
    auto item = DataItem::create();
    item->setInt(0, MediaItem::kCellType);
    return item;
}

std::optional<std::string> AddMediaGridView::uploadedUrls() const
{
    std::string joined;
    for (std::size_t i = 0; i < mediaItems_->getItemsCount(); ++i) {
        const std::string url = mediaItems_->getItem(i)->getString(MediaItem::kImgUrl);
        if (url.empty())
            return std::nullopt;
        if (!joined.empty())
            joined += ',';
        joined += url;
    }
    return joined;
}

void AddMediaGridView::show()
{
    showItems_->clearItems();
    const long held = long(mediaItems_->getItemsCount());
    for (std::size_t i = 0; i < mediaItems_->getItemsCount(); ++i)
        showItems_->items()->addObject(mediaItems_->getItem(i));
    if (held < maxCount_) {
        remainingQuantity_ = maxCount_ - held;
        showItems_->items()->addObject(itemForAddImage());
    } else {
        remainingQuantity_ = 0;
    }
    autoFitHeight();
    reloadData();
}

void AddMediaGridView::autoFitHeight()
{
    const double side = cellClass_.sizeForCell().height;
    const double rows = std::ceil(double(showItems_->getItemsCount()) / cellClass_.countPerRow);
    setFrame({ frame().x(), frame().y(), frame().width(), rows * side });
    if (auto owner = myDelegate_.lock())
        owner->onResizeAddMediaGridView(*this);
}

void AddMediaGridView::showItems(const DataItemArrayPtr& items)
{
    if (!items)
        return;
    for (std::size_t i = 0; i < items->size(); ++i) {
        auto item = items->getItem(i);
        if (!item)
            continue;
        item->setInt(1, MediaItem::kCellType);
        mediaItems_->addItem(item);
    }
    show();
}

void AddMediaGridView::setImgUrls(const std::string& urls)
{
    imgUrls_ = urls;
    std::size_t start = 0;
    while (start <= urls.size()) {
        std::size_t end = urls.find(',', start);
        if (end == std::string::npos)
            end = urls.size();
        std::string part = urls.substr(start, end - start);
        // An empty text (a saved post without pictures) or an empty part between
        // commas holds no medium: it would be a broken tile and an empty address.
        if (!part.empty()) {
            auto item = DataItem::create();
            item->setInt(1, MediaItem::kCellType);
            item->setString(part, MediaItem::kImgUrl);
            mediaItems_->addItem(item);
        }
        start = end + 1;
    }
    show();
}

std::pair<DataItemPtr, ui::ImagePtr> AddMediaGridView::getImageToUpload() const
{
    for (std::size_t i = 0; i < mediaItems_->getItemsCount(); ++i) {
        auto item = mediaItems_->getItem(i);
        if (!item || MediaItem::isUploaded(item))
            continue;
        if (auto picture = MediaItem::uploadPicture(item))
            return { item, picture };
    }
    return { nullptr, nullptr };
}

void AddMediaGridView::requestUrls()
{
    if (uploading_)
        return; // the upload under way goes on to the next picture by itself
    auto [item, picture] = getImageToUpload();
    if (!item) {
        deliverUrl();
        return;
    }
    Tips::showTips("上传图片中...", true);
    upload(item, picture);
}

void AddMediaGridView::upload(const DataItemPtr& item, const ui::ImagePtr& picture)
{
    uploading_ = item;
    auto& loop = os::Environment::current().runLoop();
    auto weak = os::weakSelf(this);
    // Scaling and encoding a photo takes long: on the worker, never on the main loop.
    os::WorkQueue::global()->async([weak, item, picture, &loop] {
        std::string bytes = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(picture));
        loop.post([weak, item, picture, bytes = std::move(bytes)] {
            auto self = weak.lock();
            if (!self)
                return;
            if (bytes.empty()) {
                auto failed = DataResult::create();
                failed->setHasError(true);
                failed->setLocalError(true);
                failed->setMessage("图片处理失败");
                self->uploadFinished(item, picture, failed);
                return;
            }
            ApiUpload::getImageUrl(self->uploadType_, DataBytes(bytes.begin(), bytes.end()),
                [weak, item, picture](const MultiPartRequestPtr&, const DataResultPtr& result) {
                    if (auto grid = weak.lock())
                        grid->uploadFinished(item, picture, result);
                });
        });
    });
}

void AddMediaGridView::uploadFinished(const DataItemPtr& item, const ui::ImagePtr& picture, const DataResultPtr& result)
{
    uploading_.reset();
    if (!result || result->hasError() || result->localError()) {
        Tips::showTipsAutoHidden(result ? result->message() : std::string());
        return;
    }
    updateUrl(result->detailinfo(), picture);
    reloadData();
    requestUrls();
}

void AddMediaGridView::updateUrl(const DataItemPtr& detailinfo, const ui::ImagePtr& image)
{
    if (!detailinfo || !image)
        return;
    for (std::size_t i = 0; i < mediaItems_->getItemsCount(); ++i) {
        auto item = mediaItems_->getItem(i);
        if (MediaItem::picture(item, MediaItem::kCutImage) == image
            || MediaItem::picture(item, MediaItem::kImgObj) == image) {
            item->setString(detailinfo->getString(MediaItem::kImgUrl), MediaItem::kImgUrl);
            item->setString(detailinfo->getString(MediaItem::kThumbnailUrl), MediaItem::kThumbnailUrl);
            // The server id the upload answers with is kept, so that deleting the tile
            // later can name the picture to the server.
            if (detailinfo->hasKey(MediaItem::kId))
                item->setString(detailinfo->getString(MediaItem::kId), MediaItem::kId);
            return;
        }
    }
}

void AddMediaGridView::deliverUrl()
{
    auto owner = myDelegate_.lock();
    if (!owner)
        return;
    std::string urls;
    for (std::size_t i = 0; i < mediaItems_->getItemsCount(); ++i) {
        std::string url = mediaItems_->getItem(i)->getString(MediaItem::kImgUrl);
        if (!urls.empty())
            urls += ',';
        urls += url;
    }
    owner->onMediaUrls(urls);
}

void AddMediaGridView::showMultiPicker()
{
    ImageMultiPicker::showMultiPickerWithMax(ControllerPresenter::presenterFor(*this), remainingQuantity_,
        cannotTakePhotos_, os::bindWeak(this, [](AddMediaGridView& self, DataItemArrayPtr items) {
            if (!items)
                return;
            for (std::size_t i = 0; i < items->size(); ++i)
                self.mediaItems_->addItem(items->getItem(i));
            self.show();
        }));
}

void AddMediaGridView::showMultiTake()
{
    // Not clamped here: the camera itself gives a negative count no room.
    remainingQuantity_ = maxCount_ - long(mediaItems_->getItemsCount());
    const std::string tips = type_ == 1 ? "首张照片将作为新闻封面哟！" : "首张照片将作为活动封面哟！";
    ImageMultiTake::showMultiTakeWithItems(ControllerPresenter::presenterFor(*this), mediaItems_, remainingQuantity_,
        tips, os::bindWeak(this, [](AddMediaGridView& self, DataItemArrayPtr items, bool hasWebImage) {
            self.hasWebImage_ = hasWebImage;
            // Uploaded pictures first, in their old order, then the camera's list.
            std::vector<DataItemPtr> kept;
            for (std::size_t i = 0; i < self.mediaItems_->getItemsCount(); ++i)
                if (auto item = self.mediaItems_->getItem(i); item && item->hasKey(MediaItem::kImgUrl))
                    kept.push_back(item);
            self.mediaItems_->clearItems();
            for (auto& item : kept)
                self.mediaItems_->addItem(item);
            for (std::size_t i = 0; items && i < items->size(); ++i)
                if (auto item = items->getItem(i))
                    self.mediaItems_->addItem(item);
            self.show();
        }));
}

void AddMediaGridView::mediaCellOperate(int operate, long index)
{
    auto record = tappedRecord(index);
    if (!record)
        return;
    if (operate == 1) {
        deleteMedia(index);
        return;
    }
    if (record->getInt(MediaItem::kCellType) == 0) {
        if (showImageMultiTake_)
            showMultiTake();
        else
            showMultiPicker();
        return;
    }
    BigPhotoViewController::showImagesWithData(ControllerPresenter::presenterFor(*this), mediaItems_->items(), index);
}

DataItemPtr AddMediaGridView::tappedRecord(long index)
{
    if (auto w = window())
        w->endEditing(true);
    if (index < 0 || std::size_t(index) >= showItems_->getItemsCount())
        return nullptr;
    return showItems_->getItem(std::size_t(index));
}

void AddMediaGridView::deleteMedia(long index)
{
    if (std::size_t(index) >= mediaItems_->getItemsCount())
        return;
    auto item = mediaItems_->getItem(std::size_t(index));
    mediaItems_->removeByIndex(std::size_t(index));
    // Only a picture of a saved post has a server id to delete by; a picture
    // uploaded during this edit has none.
    std::string id = item->getString(MediaItem::kId);
    if (MediaItem::isUploaded(item) && !id.empty()) {
        ApiUpload::delImage(id, uploadType_, std::nullopt, [](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (result && (result->hasError() || result->localError()))
                Tips::showTipsAutoHidden(result->message());
        });
    }
    show();
}

int AddMediaGridView::numberOfItemsInSection(ui::CollectionView&, int)
{
    return int(showItems_->getItemsCount());
}

std::shared_ptr<ui::CollectionViewCell> AddMediaGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    auto cell = std::static_pointer_cast<AddMediaGridCell>(
        view.dequeueReusableCell(AddMediaGridCell::kReuseIdentifier, indexPath));
    cell->setHasWebImage(hasWebImage_);
    cell->gridViewBindCellData(*this, showItems_->getItem(std::size_t(indexPath.row)), indexPath.row);
    return cell;
}

std::optional<ui::Size> AddMediaGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return cellClass_.sizeForCell();
}

void AddMediaGridView::didSelectItemAtIndexPath(ui::CollectionView& view, ui::IndexPath indexPath)
{
    view.deselectItemAtIndexPath(indexPath, false);
    mediaCellOperate(0, indexPath.row);
}
