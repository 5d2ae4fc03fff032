#include "GroupManagerUserCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageMine.h"
#include "shared/util/UserInfo.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>

namespace {

constexpr double kBadgeSide = 15;

} // namespace

ui::Size GroupManagerUserCell::sizeForCell()
{
    double w = std::floor((ui::Screen::kWidth - 40) * 0.25);
    return { w, w + 24 };
}

GroupManagerUserCell::GroupManagerUserCell()
    : ui::CollectionViewCell(kReuseIdentifier)
{
    double w = sizeForCell().width;
    pictureView_ = ui::ImageView::create({ 5, 5, w - 10, w - 10 });
    pictureView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    pictureView_->layer().cornerRadius = 2;
    pictureView_->setClipsToBounds(true);
    contentView().addSubview(pictureView_);
    nameLabel_ = ui::Label::create({ 0, pictureView_->frame().maxY() + 5, w, 20 });
    nameLabel_->setFont(ui::Font::systemFont(10));
    nameLabel_->setTextColor(ui::Color::black());
    nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    nameLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(nameLabel_);
    deleteBadge_ = ui::ImageView::create({ w - kBadgeSide, 0, kBadgeSide, kBadgeSide });
    deleteBadge_->setImage(ImageBtn::icon_group_delete());
    deleteBadge_->setHidden(true);
    contentView().addSubview(deleteBadge_);
}

void GroupManagerUserCell::bindTile(const DataItemPtr& tile, bool isDeleteMode)
{
    WebImageManager::sharedManager()->cancelCurrentImageLoad(pictureView_.get());
    std::int32_t kind = tile ? tile->getInt("cellType") : 0;
    if (kind == kRemoveTile) {
        pictureView_->setImage(ImageBtn::icon_group_remove());
    } else if (kind == kAddTile) {
        pictureView_->setImage(ImageBtn::icon_group_add());
    } else {
        auto placeholder = ImageMine::mine_mom_circle_headpic();
        std::string address = tile ? tile->getString("headImgUrl") : std::string();
        if (address.empty())
            pictureView_->setImage(placeholder);
        else
            ImageMaxInnerSquareLoader::loader()
                ->load(address)
                .placeholder(placeholder)
                .error(placeholder)
                .into(pictureView_);
    }
    nameLabel_->setText(tile ? tile->getString("nickName") : std::string());
    std::string userId = tile ? tile->getString("userId") : std::string();
    bool member = kind != kAddTile && kind != kRemoveTile;
    deleteBadge_->setHidden(!(isDeleteMode && member && !userId.empty() && userId != UserInfo::userId()));
}
