#include "ContactLittleCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/image/ImageMorningCheck.h"
#include "shared/util/SharedPages.h"
#include "shared/util/SysUtil.h"

#include <algorithm>

namespace {

constexpr double kHeight = 36;
constexpr double kIconSide = 26;

void removeAll(std::string& text, const std::string& word)
{
    for (auto at = text.find(word); at != std::string::npos; at = text.find(word, at))
        text.erase(at, word.size());
}

} // namespace

double ContactLittleCell::heightForCell(ListView&, ui::IndexPath)
{
    return kHeight;
}

std::string ContactLittleCell::displayName(const DataItem& contact)
{
    std::string name;
    for (const char* key : { "name", "realName", "roleName" }) {
        name = contact.getString(key);
        if (!name.empty())
            break;
    }
    if (name.empty())
        name = "联系人";
    removeAll(name, "老师");
    removeAll(name, "园长");
    return name;
}

void ContactLittleCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    nameLabel_ = ui::Label::create();
    nameLabel_->setFont(ui::Font::systemFont(16));
    nameLabel_->setTextColor(NSStringConversion::toColor("393939"));
    nameLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(nameLabel_);

    auto weakSelf = os::weakSelf(this);
    auto icon = [&](ui::ImagePtr image, void (ContactLittleCell::*action)()) {
        auto view = ui::ImageView::create({ 0, 0, kIconSide, kIconSide });
        view->setImage(std::move(image));
        view->setContentMode(ui::ContentMode::ScaleAspectFit);
        UIViewMisc::setTapGesture(*view, {}, [weakSelf, action](ui::GestureRecognizer& tap) {
            auto self = weakSelf.lock();
            if (self && tap.state() == ui::GestureState::Ended)
                (self.get()->*action)();
        });
        contentView().addSubview(view);
        return view;
    };
    phoneIcon_ = icon(ImageMorningCheck::morning_check_icon_phone(), &ContactLittleCell::onPhone);
    messageIcon_ = icon(ImageMorningCheck::morning_check_icon_chat(), &ContactLittleCell::onMessage);
}

void ContactLittleCell::bindCellData()
{
    nameLabel_->setText(detail() ? displayName(*detail()) : std::string("联系人"));
    setNeedsLayout();
}

void ContactLittleCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    auto b = contentView().bounds();
    double midY = b.size.height / 2;
    double phoneX = b.size.width - 12 - kIconSide;
    phoneIcon_->setFrame({ phoneX, midY - kIconSide / 2, kIconSide, kIconSide });
    double messageX = phoneX - 16 - kIconSide;
    messageIcon_->setFrame({ messageX, midY - kIconSide / 2, kIconSide, kIconSide });
    nameLabel_->sizeToFit();
    auto size = nameLabel_->frame().size;
    double nameWidth = std::max(0.0, std::min(size.width, messageX - 6 - 6));
    nameLabel_->setFrame({ 6, midY - size.height / 2, nameWidth, size.height });
}

void ContactLittleCell::onPhone()
{
    std::string phone = detail() ? detail()->getString("phone") : std::string();
    if (phone.empty()) {
        Tips::showTipsAutoHidden("没有电话号码");
        return;
    }
    SysUtil::callPhone(phone);
}

void ContactLittleCell::onMessage()
{
    std::string userId = detail() ? detail()->getString("userId") : std::string();
    SharedPages::links().showUserProfile(ControllerPresenter::presenterFor(*this), userId);
}
