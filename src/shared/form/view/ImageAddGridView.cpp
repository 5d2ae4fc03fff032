#include "ImageAddGridView.h"

#include "ImageAddGridCell.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/os/WorkQueue.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/util/LoginGate.h"
#include "shared/util/SharedPages.h"
#include "shared/view/RecordGridCell.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

constexpr const char* kImgUrl = "imgUrl";
constexpr const char* kThumbnailUrl = "thumbnailUrl";
constexpr const char* kCellType = "cellType";
constexpr const char* kWorking = "处理中，请稍等...";
constexpr const char* kBadReply = "服务器小弟开小差，返回数据格式不正确";
constexpr double kSpacing = 10;

bool failed(const DataResultPtr& result)
{
    return !result || result->hasError() || result->localError();
}

// A picture made ready for the network: scaled under the network's cap and
// encoded as JPEG; empty when it cannot be encoded.
DataBytes networkData(const ui::ImagePtr& picture)
{
    if (!picture)
        return {};
    std::string bytes = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(picture));
    return DataBytes(bytes.begin(), bytes.end());
}

bool describesPicture(const DataItemPtr& detail)
{
    return detail && !detail->getString(kImgUrl).empty() && !detail->getString(kThumbnailUrl).empty();
}

} // namespace

std::shared_ptr<ImageAddGridView> ImageAddGridView::init()
{
    auto grid = std::make_shared<ImageAddGridView>();
    std::weak_ptr<ImageAddGridView> self = grid;
    grid->setDataSource(self);
    grid->setCollectionDelegate(self);
    grid->registerCell(ImageAddGridCell::kReuseIdentifier, [] { return std::make_shared<ImageAddGridCell>(); });
    grid->setupData(nullptr);
    return grid;
}

ImageAddGridView::ImageAddGridView()
    : RecordGridView({ 0, 0, ui::Screen::kWidth, 40 })
    , serverImages_(DataResult::create())
{
    gridData_->setItemUniqueKey(kImgUrl);
    serverImages_->setItemUniqueKey(kImgUrl);
    setTileLayout(ImageAddGridCell::sizeForCell(), kSpacing);
    setBackgroundColor(ui::Color::clear());
}

void ImageAddGridView::setupData(const DataItemArrayPtr& list)
{
    setupData(list, true);
}

void ImageAddGridView::setupData(const DataItemArrayPtr& list, bool isRawData)
{
    // A missing list counts as no pictures, so binding an empty row again
    // while scrolling does not reload the grid.
    const DataItemArray& shown = *serverImages_->items();
    if (hasInited_ && (list ? list->equals(shown) : shown.size() == 0))
        return;
    hasInited_ = true;
    auto pictures = DataItemArray::create();
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto item = list->getItem(i);
            if (!item)
                continue;
            auto copy = item->copy();
            copy->setInt(0, kCellType);
            pictures->addObject(copy);
        }
    }
    lastDataIndex_ = 0;
    lastDataItem_ = nullptr;

    serverImages_->clearItems();
    serverImages_->setItemUniqueKey(kImgUrl);
    serverImages_->appendDataItemArray(pictures);
    if (!isRawData) {
        if (auto owner = dataChangedDelegate_.lock())
            owner->onChangedData(*this, picturesCopy());
    }

    const long count = long(serverImages_->getItemsCount());
    gridData_->clearItems();
    gridData_->setItemUniqueKey(kImgUrl);
    gridData_->appendDataItemArray(serverImages_->items());
    if (count >= kMaxImages) {
        remainingQuantity_ = 0;
    } else {
        remainingQuantity_ = kMaxImages - count;
        // Added past the unique-key check: the add tile has no address.
        gridData_->items()->addObject(itemForAddImage());
    }

    double height = heightForData(list);
    setContentSize({ frame().width(), height });
    setFrame({ frame().x(), frame().y(), frame().width(), height });
    reloadData();
}

double ImageAddGridView::heightForData(const DataItemArrayPtr& list)
{
    std::size_t n = 0;
    if (list) {
        for (std::size_t i = 0; i < list->size(); ++i)
            if (list->getItem(i))
                ++n;
    }
    const std::size_t tiles = n < std::size_t(kMaxImages) ? n + 1 : n;
    const ui::Size tile = ImageAddGridCell::sizeForCell();
    const float columns = std::floor((float(ui::Screen::kWidth) - 10.0f) / (float(tile.width) + 10.0f));
    const double rows = std::ceil(double(tiles) / std::max(1.0, double(columns)));
    return rows * tile.height + rows * kSpacing + kSpacing;
}

std::string ImageAddGridView::imageUrlsList() const
{
    return serverImages_->getItemsUniqueValues();
}

DataItemPtr ImageAddGridView::itemForAddImage()
{
    auto item = DataItem::create();
    item->setInt(1, kCellType);
    return item;
}

DataItemArrayPtr ImageAddGridView::picturesCopy() const
{
    return serverImages_->items()->copy();
}

long ImageAddGridView::indexOfPicture(const std::string& imgUrl, long fallback) const
{
    const auto& pictures = *serverImages_->items();
    if (!imgUrl.empty()) {
        for (std::size_t i = 0; i < pictures.size(); ++i) {
            auto item = pictures.getItem(i);
            if (item && item->getString(kImgUrl) == imgUrl)
                return long(i);
        }
        return -1;
    }
    if (fallback >= 0 && std::size_t(fallback) < pictures.size())
        return fallback;
    return -1;
}

void ImageAddGridView::onTapTile(long index)
{
    if (index < 0 || std::size_t(index) >= gridData_->getItemsCount())
        return;
    if (!LoginGate::checkLogin(ControllerPresenter::presenterFor(*this)))
        return;
    if (auto window = AppUtil::getWindow())
        window->endEditing(true);
    lastDataIndex_ = index;
    auto item = gridData_->getItem(std::size_t(index));
    if (item->getInt(kCellType) != 0) {
        lastDataItem_ = nullptr;
        showMultiPicker();
        return;
    }
    lastDataItem_ = item;
    auto sheet = ui::ActionSheet::create({}, "取消", std::nullopt, { "删除图片", "替换图片", "预览图片" });
    sheet->setClickHandler(os::bindWeak(this, [](ImageAddGridView& self, ui::ActionSheet& shown, int buttonIndex) {
        if (buttonIndex == shown.cancelButtonIndex())
            return;
        std::string choice = shown.buttonTitleAtIndex(buttonIndex);
        if (choice == "删除图片")
            self.onActionSheetDeleteImage();
        else if (choice == "替换图片")
            self.showImagePicker();
        else if (choice == "预览图片")
            self.showPreview();
    }));
    if (auto window = AppUtil::getWindow())
        sheet->showInView(*window);
}

void ImageAddGridView::showMultiPicker()
{
    // Adds still under way count against the nine, so a second pick made
    // before they answer cannot take the grid past nine pictures.
    const long allowed = remainingQuantity_ - addsInFlight_;
    if (allowed <= 0)
        return;
    SharedPages::links().pickPictures(ControllerPresenter::presenterFor(*this), allowed,
        os::bindWeak(this, [](ImageAddGridView& self, DataItemArrayPtr items) { self.precessMultiImage(items); }));
}

void ImageAddGridView::precessMultiImage(const DataItemArrayPtr& items)
{
    std::vector<ui::ImagePtr> pictures;
    if (items) {
        for (std::size_t i = 0; i < items->size(); ++i) {
            auto item = items->getItem(i);
            pictures.push_back(item ? MediaItem::picture(item, "imgObj") : nullptr);
        }
    }
    if (pictures.empty())
        return;
    Tips::showTips(kWorking);
    addsInFlight_ += long(pictures.size());
    auto& loop = os::Environment::current().runLoop();
    auto weak = os::weakSelf(this);
    // Scaling and encoding photos takes long: on the worker, never on the main loop.
    os::WorkQueue::global()->async([weak, pictures = std::move(pictures), &loop] {
        std::vector<DataBytes> prepared;
        prepared.reserve(pictures.size());
        for (const auto& picture : pictures)
            prepared.push_back(networkData(picture));
        loop.post([weak, prepared = std::move(prepared)] {
            auto self = weak.lock();
            if (!self)
                return;
            bool started = false;
            for (const auto& data : prepared) {
                --self->addsInFlight_;
                if (data.empty())
                    continue; // a picture that cannot be encoded is skipped
                started = true;
                self->onImagePickerAddImage(data);
            }
            // Nothing could be encoded: the spinner would otherwise stay.
            if (!started)
                Tips::showTipsAutoHidden("图片获取失败");
        });
    });
}

void ImageAddGridView::onImagePickerAddImage(const DataBytes& imageData)
{
    auto owner = dataChangedDelegate_.lock();
    ++addsInFlight_;
    bool sent = owner
        && owner->addImageData(*this, imageData,
            os::bindWeak(this, [](ImageAddGridView& self, const DataResultPtr& result) { self.addFinished(result); }));
    if (!sent) {
        --addsInFlight_;
        Tips::hiddenTips();
    }
}

void ImageAddGridView::addFinished(const DataResultPtr& result)
{
    addsInFlight_ = std::max(0L, addsInFlight_ - 1);
    const DataItemPtr detail = replyPicture(result);
    if (!detail)
        return;
    // The pictures of this moment: replies of other adds may have come first.
    auto pictures = picturesCopy();
    pictures->addObject(detail->copy());
    setupData(pictures, false);
}

void ImageAddGridView::showImagePicker()
{
    SharedPages::links().pickPicture(ControllerPresenter::presenterFor(*this),
        os::bindWeak(this, [](ImageAddGridView& self, ui::ImagePtr picture) { self.onPickedReplacement(picture); }));
}

void ImageAddGridView::onPickedReplacement(const ui::ImagePtr& picture)
{
    auto& loop = os::Environment::current().runLoop();
    auto weak = os::weakSelf(this);
    os::WorkQueue::global()->async([weak, picture, &loop] {
        DataBytes data = networkData(picture);
        loop.post([weak, data = std::move(data)] {
            auto self = weak.lock();
            if (!self)
                return;
            if (data.empty()) {
                Tips::showTipsAutoHidden("图片获取失败");
                return;
            }
            Tips::showTips(kWorking);
            self->onImagePickerReplaceImage(data);
        });
    });
}

void ImageAddGridView::onImagePickerReplaceImage(const DataBytes& imageData)
{
    auto item = lastDataItem_;
    auto owner = dataChangedDelegate_.lock();
    if (!item || !owner) {
        Tips::hiddenTips();
        return;
    }
    const long index = lastDataIndex_;
    std::string replacedUrl = item->getString(kImgUrl);
    bool sent = owner->replaceItem(*this, item, imageData,
        os::bindWeak(this, [replacedUrl, index](ImageAddGridView& self, const DataResultPtr& result) {
            self.replaceFinished(replacedUrl, index, result);
        }));
    if (!sent)
        Tips::hiddenTips();
}

DataItemPtr ImageAddGridView::replyPicture(const DataResultPtr& result)
{
    if (failed(result)) {
        Tips::showTipsAutoHidden(result ? result->message() : std::string());
        return nullptr;
    }
    if (result->getItemsCount() > 0) {
        Tips::hiddenTips();
        setupData(result->items(), false);
        return nullptr;
    }
    const auto& detail = result->detailinfo();
    if (!describesPicture(detail)) {
        Tips::showTipsAutoHidden(kBadReply);
        return nullptr;
    }
    Tips::hiddenTips();
    return detail;
}

void ImageAddGridView::replaceFinished(const std::string& replacedUrl, long replacedIndex, const DataResultPtr& result)
{
    // A reply that names no new picture changes nothing, as for an add.
    const DataItemPtr detail = replyPicture(result);
    if (!detail)
        return;
    // The reply belongs to the tile it was asked for, wherever that tile is now.
    long index = indexOfPicture(replacedUrl, replacedIndex);
    if (index < 0)
        return;
    auto pictures = picturesCopy();
    pictures->getItem(std::size_t(index))->append(detail);
    setupData(pictures, false);
}

void ImageAddGridView::onActionSheetDeleteImage()
{
    auto item = lastDataItem_;
    auto owner = dataChangedDelegate_.lock();
    if (!item || !owner)
        return;
    Tips::showTips(kWorking);
    const long index = lastDataIndex_;
    std::string removedUrl = item->getString(kImgUrl);
    bool sent = owner->removeItem(
        *this, item, os::bindWeak(this, [removedUrl, index](ImageAddGridView& self, const DataResultPtr& result) {
            self.removeFinished(removedUrl, index, result);
        }));
    if (!sent)
        Tips::hiddenTips();
}

void ImageAddGridView::removeFinished(const std::string& removedUrl, long removedIndex, const DataResultPtr& result)
{
    std::string message = result ? result->message() : std::string();
    if (message.empty())
        Tips::hiddenTips();
    else
        Tips::showTipsAutoHidden(message);
    if (failed(result))
        return;
    if (result->getItemsCount() > 0) {
        setupData(result->items(), false);
        return;
    }
    long index = indexOfPicture(removedUrl, removedIndex);
    if (index < 0)
        return;
    auto pictures = picturesCopy();
    pictures->removeByIndex(std::size_t(index));
    setupData(pictures, false);
}

void ImageAddGridView::showPreview()
{
    SharedPages::links().showPhotos(ControllerPresenter::presenterFor(*this), picturesCopy(), lastDataIndex_);
}

std::shared_ptr<ui::CollectionViewCell> ImageAddGridView::cellForItemAtIndexPath(
    ui::CollectionView& view, ui::IndexPath indexPath)
{
    return boundRecordCell<ImageAddGridCell>(*this, view, indexPath, gridData_);
}

std::optional<ui::Size> ImageAddGridView::sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath)
{
    return ImageAddGridCell::sizeForCell();
}
