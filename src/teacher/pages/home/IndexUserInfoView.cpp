#include "IndexUserInfoView.h"

#include "kit/data/model/DataItem.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageIndex.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kHeight = 30;
constexpr double kHead = 30;
constexpr double kLeft = 24;

} // namespace

std::shared_ptr<IndexUserInfoView> IndexUserInfoView::create()
{
    return std::make_shared<IndexUserInfoView>();
}

IndexUserInfoView::IndexUserInfoView()
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
    setBackgroundColor(ui::Color::clear());
    containerView_ = ui::View::create(bounds());
    containerView_->setBackgroundColor(ui::Color::clear());
    addSubview(containerView_);

    headView_ = ui::ImageView::create({ kLeft, 0, kHead, kHead });
    headView_->setClipsToBounds(true);
    headView_->layer().cornerRadius = kHead / 2;
    headView_->setImage(ImageIndex::homepage_default_dvatar());
    containerView_->addSubview(headView_);

    titleLabel_ = ViewUtil::labelBlack(12);
    titleLabel_->setFrame({ kLeft + kHead + 5, 0, frame().size.width - kLeft - kHead, kHeight });
    containerView_->addSubview(titleLabel_);
}

void IndexUserInfoView::layoutSubviews()
{
    ui::View::layoutSubviews();
    containerView_->setFrame(bounds());
    const double middle = containerView_->bounds().size.height / 2;
    auto head = headView_->frame();
    head.origin.y = middle - head.size.height / 2;
    headView_->setFrame(head);
    auto title = titleLabel_->frame();
    title.origin.y = middle - title.size.height / 2;
    titleLabel_->setFrame(title);
}

void IndexUserInfoView::bindIndexData(const DataItemPtr& detail)
{
    titleLabel_->setText(UserInfo::schoolName());
    titleLabel_->setTextColor(ui::Color::white());
    const std::string url = detail ? detail->getString("headImgUrl") : std::string();
    if (url.empty()) {
        headView_->setImage(ImageIndex::homepage_default_dvatar());
        return;
    }
    ImageMaxInnerSquareLoader::loader()
        ->load(url)
        .placeholder(ImageIndex::homepage_default_dvatar())
        .error(ImageIndex::homepage_default_dvatar())
        .into(headView_);
}
