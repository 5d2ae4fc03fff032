#include "PraiseGridCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/image/ImageMine.h"

#include "platform/ui/ImageView.h"

PraiseGridCell::PraiseGridCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    faceIcon_ = ui::ImageView::create({ 0, 8, 30, 30 });
    faceIcon_->layer().cornerRadius = 15;
    faceIcon_->setClipsToBounds(true);
    faceIcon_->setContentMode(ui::ContentMode::ScaleAspectFill);
    contentView().addSubview(faceIcon_);
}

void PraiseGridCell::showHeadPicture(const std::shared_ptr<ui::ImageView>& view, const std::string& url)
{
    auto fallback = ImageMine::mine_mom_circle_headpic();
    if (url.empty()) {
        WebImageManager::sharedManager()->cancelCurrentImageLoad(view.get());
        view->setImage(fallback);
        return;
    }
    ImageMaxInnerSquareLoader::loader()->load(url).placeholder(fallback).error(fallback).into(view);
}

void PraiseGridCell::bindCellData(const DataItemPtr& item, int)
{
    showHeadPicture(faceIcon_, item ? item->getString("headImgUrl") : std::string());
}
