#include "ShareNiceCommentButtonView.h"

#include "RecipeButtonView.h"
#include "ShareNiceCommentButtonViewDelegate.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Screen.h"
#include "shared/api/ApiPraise.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/LoginGate.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kShareBarButtonHeight = 25;
constexpr double kShareBarGap = 2;

} // namespace

std::shared_ptr<ShareNiceCommentButtonView> ShareNiceCommentButtonView::create(const ui::Rect& frame)
{
    auto bar = std::make_shared<ShareNiceCommentButtonView>(frame.size.width);
    std::weak_ptr<RecipeButtonViewDelegate> self = bar;
    for (auto* button : { &bar->addshare_, &bar->addnice_, &bar->addcomment_ })
        (*button)->setDelegate(self);
    return bar;
}

ShareNiceCommentButtonView::ShareNiceCommentButtonView(double width)
    : ui::View({ 0, 0, width, kHeight })
{
    build(width);
}

void ShareNiceCommentButtonView::build(double width)
{
    horizonLine_ = ViewUtil::lineGrayHorizontal(width);
    addSubview(horizonLine_);
    const double top = horizonLine_->frame().maxY() + kShareBarGap;

    auto makeButton = [this](ui::ImagePtr normal, ui::ImagePtr highlighted) {
        auto button = RecipeButtonView::create();
        button->setImage(std::move(normal));
        button->setHighlightedImage(std::move(highlighted));
        addSubview(button);
        return button;
    };
    addshare_ = makeButton(ImageBtn::icon_share_normal(), ImageBtn::icon_share_selected());
    addshare_->setText("分享");
    const double third = ui::Screen::kWidth / 3;
    addshare_->setFrame({ 0, top, third, kShareBarButtonHeight });

    verticalLine1_ = ViewUtil::lineGrayVertical(kShareBarButtonHeight);
    verticalLine1_->setFrame({ width / 3, top, verticalLine1_->frame().width(), kShareBarButtonHeight });
    addSubview(verticalLine1_);

    addnice_ = makeButton(ImageBtn::icon_zan_normal(), ImageBtn::icon_zan_selected());
    addnice_->setFrame({ addshare_->frame().maxX() + 1, top, third, kShareBarButtonHeight });
    addnice_->setEnabled(false);

    verticalLine_ = ViewUtil::lineGrayVertical(kShareBarButtonHeight);
    verticalLine_->setFrame({ 2 * width / 3, top, verticalLine_->frame().width(), kShareBarButtonHeight });
    addSubview(verticalLine_);

    addcomment_ = makeButton(ImageBtn::icon_comment_normal(), ImageBtn::icon_comment_select());
    addcomment_->setFrame({ addnice_->frame().maxX() + 1, top, third, kShareBarButtonHeight });
    addcomment_->setEnabled(false);

    horizonLine1_ = ViewUtil::lineGrayHorizontal(width);
    horizonLine1_->setFrame({ 0, addnice_->frame().maxY() + kShareBarGap, width, horizonLine1_->frame().height() });
    addSubview(horizonLine1_);
}

void ShareNiceCommentButtonView::setDetail(const DataItemPtr& detail)
{
    detail_ = detail;
    refresh();
}

void ShareNiceCommentButtonView::refresh()
{
    if (!detail_)
        return;
    std::string praises = detail_->getString("praiseCount");
    addnice_->setText(praises == "0" ? std::string("赞") : praises);
    addcomment_->setText(detail_->getString("commentCount"));

    const bool praised = detail_->getBool("praiseStatus");
    addnice_->setHighlighted(praised);
    addnice_->setEnabled(!praised);

    addcomment_->setEnabled(true);
    addcomment_->setHighlighted(detail_->getBool("commentStatus"));
}

void ShareNiceCommentButtonView::toTapRecipeButtonView(RecipeButtonView& button)
{
    if (&button == addnice_.get()) {
        onAddNice();
    } else if (&button == addcomment_.get()) {
        if (auto owner = delegate())
            owner->finishAddComment();
    } else if (&button == addshare_.get()) {
        ContentShareUtil::shareData(ControllerPresenter::presenterFor(*this), detail_);
    }
}

void ShareNiceCommentButtonView::onAddNice()
{
    if (!detail_ || detail_->getBool("praiseStatus"))
        return;
    if (!LoginGate::checkLogin(ControllerPresenter::presenterFor(*this)))
        return;
    // The request is not tracked: the button stays open until the owner
    // redraws the post after the reply.
    DataItemPtr praised = detail_;
    auto self = os::weakSelf(this);
    ApiPraise::addPraise(praised->getString("id"), type_, [self, praised](const auto&, const DataResultPtr& reply) {
        ShareNiceCommentButtonView::praiseFinished(self, praised, reply);
    });
}

void ShareNiceCommentButtonView::praiseFinished(
    const std::weak_ptr<ShareNiceCommentButtonView>& weakBar, const DataItemPtr& praised, const DataResultPtr& reply)
{
    // A refused praise changes nothing and shows nothing.
    if (!reply || reply->hasError())
        return;
    // The post is marked even when its row has gone or shows another post now.
    praised->setBool(true, "praiseStatus");
    praised->setInt(praised->getInt("praiseCount") + 1, "praiseCount");
    auto bar = weakBar.lock();
    if (!bar)
        return;
    if (auto owner = bar->delegate())
        owner->finishAddNiceWithDataItem(praised);
}
