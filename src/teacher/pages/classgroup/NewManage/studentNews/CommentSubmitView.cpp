#include "CommentSubmitView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/util/ContentShareUtil.h"
#include "shared/util/UserInfo.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"

namespace comment_submit_view {

constexpr double kButton = 30;

} // namespace comment_submit_view

using namespace comment_submit_view;

std::shared_ptr<CommentSubmitView> CommentSubmitView::init()
{
    auto view = std::make_shared<CommentSubmitView>();
    view->setUp();
    return view;
}

CommentSubmitView::CommentSubmitView()
    : ui::View({ 0, 0, ui::Screen::kWidth, kHeight })
{
}

void CommentSubmitView::setUp()
{
    const double sw = ui::Screen::kWidth;
    setBackgroundColor(ui::Color::hex(0xEFEFF4));
    line_ = ui::View::create({ 0, 0, sw, 0.5 });
    line_->setBackgroundColor(ui::Color::hex(0xCCCCCC));
    addSubview(line_);

    const double top = 0.5 + 6;
    share_ = ui::Button::create(ui::ButtonType::Custom, { sw - 12 - kButton, top, kButton, kButton });
    share_->layer().cornerRadius = kButton / 2;
    share_->setClipsToBounds(true);
    share_->setBackgroundColor(ui::Color::white());
    share_->setBackgroundImage(ImageClassGroup::classring_news_share_icon());
    share_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](CommentSubmitView& self) { self.onShare(); }));
    addSubview(share_);

    addNice_ = ui::Button::create(
        ui::ButtonType::Custom, { share_->frame().origin.x - 15 - kButton, top, kButton, kButton });
    addNice_->layer().cornerRadius = kButton / 2;
    addNice_->setClipsToBounds(true);
    addNice_->setBackgroundColor(ui::Color::white());
    addNice_->setBackgroundImage(ImageClassGroup::classring_news_like_icon_normal());
    addNice_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, [](CommentSubmitView& self) { self.onAddNice(); }));
    addSubview(addNice_);

    const double boxWidth = addNice_->frame().origin.x - 22;
    auto box = ui::View::create({ 12, 5, boxWidth, 30 });
    box->setBackgroundColor(ui::Color::white());
    box->layer().cornerRadius = 15;
    box->layer().borderWidth = 0.5;
    box->layer().borderColor = ui::Color::hex(0xCCCCCC);
    addSubview(box);
    inputTF_ = ViewUtil::inputNormal("请您点评", { boxWidth - 20, 30 }, os::sharedSelf(this));
    inputTF_->setFrame({ 10, 0, boxWidth - 20, 30 });
    inputTF_->setBackgroundColor(ui::Color::white());
    inputTF_->setFont(ui::Font::systemFont(14));
    inputTF_->setReturnKeyType(ui::ReturnKeyType::Send);
    box->addSubview(inputTF_);
}

void CommentSubmitView::setPraises(const DataItemArrayPtr& praises)
{
    praises_ = praises;
    if (!praises)
        return;
    const std::string me = UserInfo::userId();
    for (std::size_t i = 0; i < praises->size(); ++i) {
        auto praiser = praises->getItem(i);
        if (praiser && !me.empty() && praiser->getString("userId") == me) {
            markPraised();
            return;
        }
    }
}

void CommentSubmitView::markPraised()
{
    addNice_->setBackgroundImage(ImageClassGroup::classring_news_like_icon_selected());
    addNice_->setSelected(true);
    addNice_->setUserInteractionEnabled(false);
}

void CommentSubmitView::onAddNice()
{
    if (!addNice_->isUserInteractionEnabled() || addNice_->isSelected())
        return;
    if (auto delegate = delegate_.lock())
        delegate->addNice(*addNice_);
}

void CommentSubmitView::onShare()
{
    if (shareItem_)
        ContentShareUtil::shareData(ControllerPresenter::presenterFor(*this), shareItem_);
}

bool CommentSubmitView::textFieldShouldReturn(ui::TextField& field)
{
    const std::string text = NSStringMisc::trim(field.text());
    field.setText(text);
    if (!text.empty()) {
        if (auto delegate = delegate_.lock())
            delegate->submitComment();
    }
    return false;
}
