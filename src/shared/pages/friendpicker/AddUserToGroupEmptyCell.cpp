#include "AddUserToGroupEmptyCell.h"

#include "AddContactViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

namespace {

constexpr double kFontSize = 12;
constexpr double kButtonHeight = 40;

double messageHeight(const std::string& message, double width)
{
    return NSStringMisc::sizeWithFontSize(message, kFontSize, width).height;
}

} // namespace

std::string AddUserToGroupEmptyCell::getErrorMessage(ListView& listView, int section)
{
    auto data = listView.dataOfSection(section);
    return data ? data->listData()->message() : std::string();
}

double AddUserToGroupEmptyCell::heightForCell(ListView& listView, ui::IndexPath indexPath)
{
    double width = std::max(0.0, listView.frame().width() - 20);
    return messageHeight(getErrorMessage(listView, indexPath.section), width) + 70;
}

void AddUserToGroupEmptyCell::onInvite()
{
    BaseViewController::showBaseViewController<AddContactViewController>(ControllerPresenter::presenterFor(*this));
}

void AddUserToGroupEmptyCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    // The row takes a tap beside the button itself, so the list does not reload.
    tapCatcher_ = ui::Button::create();
    contentView().addSubview(tapCatcher_);
    messageLabel_ = ui::Label::create();
    messageLabel_->setFont(ui::Font::systemFont(kFontSize));
    messageLabel_->setNumberOfLines(0);
    messageLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(messageLabel_);
    inviteButton_ = ViewUtil::buttonOrange(
        "邀请好友", { 100, kButtonHeight }, os::bindWeak(this, [](AddUserToGroupEmptyCell& cell) { cell.onInvite(); }));
    contentView().addSubview(inviteButton_);
}

void AddUserToGroupEmptyCell::bindCellData()
{
    auto list = listView();
    if (!list)
        return;
    double width = std::max(0.0, list->frame().width() - 20);
    std::string message = getErrorMessage(*list, indexPath().section);
    double height = messageHeight(message, width);
    messageLabel_->setText(message);
    messageLabel_->setFrame({ 10, 10, width, height });
    inviteButton_->setFrame({ 10, messageLabel_->frame().maxY() + 10, width, kButtonHeight });
    tapCatcher_->setFrame({ 0, 0, list->frame().width(), height + 70 });
}
