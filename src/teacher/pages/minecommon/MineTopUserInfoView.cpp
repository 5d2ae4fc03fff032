#include "MineTopUserInfoView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/NSString+Misc.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/external/WebImageManager.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/image/ImageMine.h"
#include "shared/util/ViewUtil.h"
#include "teacher/util/TeacherPages.h"

#include <algorithm>

namespace {

constexpr double kCardHeight = 80;
constexpr double kHeadSide = 60;
constexpr const char* kDefaultName = "Orvalis用户";

} // namespace

MineTopUserInfoView::MineTopUserInfoView()
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
}

std::shared_ptr<MineTopUserInfoView> MineTopUserInfoView::create()
{
    auto view = std::make_shared<MineTopUserInfoView>();
    view->build();
    return view;
}

void MineTopUserInfoView::build()
{
    const double width = bounds().size.width;
    card_ = ui::View::create({ 0, 0, width, kCardHeight });
    card_->setBackgroundColor(ui::Color::white());
    addSubview(card_);

    head_ = ui::ImageView::create({ 10, 10, kHeadSide, kHeadSide });
    head_->layer().cornerRadius = kHeadSide / 2;
    head_->setClipsToBounds(true);
    card_->addSubview(head_);

    const auto highlighted = NSStringConversion::toColor("#E5E5E5");
    name_ = ui::Label::create({ head_->frame().maxX() + 10, 20, 0, 20 });
    name_->setFont(ui::Font::systemFont(14));
    name_->setTextColor(ui::Color::black());
    name_->setHighlightedTextColor(highlighted);
    name_->setNumberOfLines(1);
    name_->setText(kDefaultName);
    card_->addSubview(name_);

    phone_ = ui::Label::create({ head_->frame().maxX() + 10, 44, 0, 16 });
    phone_->setFont(ui::Font::systemFont(11));
    phone_->setTextColor(ui::Color::gray());
    phone_->setHighlightedTextColor(highlighted);
    phone_->setNumberOfLines(1);
    phone_->setText("联系方式");
    phone_->setHidden(true);
    card_->addSubview(phone_);

    arrow_ = ViewUtil::arrowGray();
    auto arrow = arrow_->frame();
    arrow.origin = { width - 10 - arrow.size.width, (kCardHeight - arrow.size.height) / 2 };
    arrow_->setFrame(arrow);
    card_->addSubview(arrow_);

    auto line = ViewUtil::lineGrayHorizontal(width);
    auto frame = line->frame();
    frame.origin.y = kHeight - frame.size.height;
    line->setFrame(frame);
    addSubview(line);

    if (tapsOnCard()) {
        UIViewMisc::setTapGesture(
            *card_, {}, os::bindWeak(this, [](MineTopUserInfoView& self, ui::GestureRecognizer&) { self.onTap(); }));
    }
    setupData(DataResult::create());
}

void MineTopUserInfoView::setupData(const DataResultPtr& result)
{
    const double width = bounds().size.width;
    const auto info = result ? result->detailinfo() : nullptr;
    const std::string nick = info ? info->getString("nickName") : std::string();
    auto fallback = ImageMine::mine_mom_circle_headpic();
    if (!result || result->hasError() || nick.empty()) {
        WebImageManager::sharedManager()->cancelCurrentImageLoad(head_.get());
        head_->setImage(fallback);
        name_->setText(kDefaultName);
        phone_->setHidden(true);
    } else {
        const std::string url = NSStringMisc::trim(info->getString("headImgUrl"));
        if (url.empty()) {
            WebImageManager::sharedManager()->cancelCurrentImageLoad(head_.get());
            head_->setImage(fallback);
        } else {
            ImageMaxInnerSquareLoader::loader()->load(url).placeholder(fallback).error(fallback).into(head_);
        }
        name_->setText(nick);
        phone_->setHidden(false);
        phone_->setText("手机: " + info->getString("phone"));
        auto frame = phone_->frame();
        frame.size.width = width - kHeadSide - 30;
        phone_->setFrame(frame);
        phone_->sizeToFit();
    }
    auto frame = name_->frame();
    frame.size.width = width - kHeadSide - 30;
    name_->setFrame(frame);
    name_->sizeToFit();
    autoAdjustVerticalAlignment();
}

void MineTopUserInfoView::autoAdjustVerticalAlignment()
{
    // The name and the phone are centred as a group in the card.
    const double gap = 20;
    auto name = name_->frame();
    if (phone_->isHidden()) {
        name.origin.y = (kCardHeight - name.size.height) / 2;
        name_->setFrame(name);
        return;
    }
    auto phone = phone_->frame();
    const double spacing = std::max(0.0, kCardHeight - 2 * gap - name.size.height - phone.size.height);
    name.origin.y = gap;
    phone.origin.y = name.maxY() + spacing;
    name_->setFrame(name);
    phone_->setFrame(phone);
}

void MineTopUserInfoView::showPressed(bool pressed)
{
    head_->setAlpha(pressed ? 0.5 : 1);
    arrow_->setAlpha(pressed ? 0.5 : 1);
    name_->setHighlighted(pressed);
    phone_->setHighlighted(pressed);
}

void MineTopUserInfoView::onTap()
{
    TeacherPages::links().openUserProfile(ControllerPresenter::presenterFor(*this));
}

void MineTopUserInfoView::touchesBegan(const ui::TouchList&, const ui::Event&)
{
    showPressed(true);
}

void MineTopUserInfoView::touchesEnded(const ui::TouchList&, const ui::Event&)
{
    showPressed(false);
}

void MineTopUserInfoView::touchesCancelled(const ui::TouchList&, const ui::Event&)
{
    showPressed(false);
}

std::shared_ptr<NewMineTopUserInfoView> NewMineTopUserInfoView::create()
{
    auto view = std::make_shared<NewMineTopUserInfoView>();
    view->build();
    return view;
}

void NewMineTopUserInfoView::build()
{
    MineTopUserInfoView::build();
}

void NewMineTopUserInfoView::showPressed(bool pressed)
{
    head_->setAlpha(pressed ? 0.5 : 1);
    name_->setHighlighted(pressed);
    phone_->setHighlighted(pressed);
}
