#include "ContactDetailViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "shared/api/ApiGroup.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/form/view/FormDataCellSelector.h"
#include "shared/image/ImageMine.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/point/pointdetail/PointDetailViewController.h"
#include "shared/pages/square/PersonalHomeViewController.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/InputPopupView.h"
#include "shared/view/ListPage.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <any>

namespace {

constexpr std::int32_t kProfileValueCell = 9;
constexpr double kProfileHeadSide = 50;
constexpr double kProfileHeadInset = 10;

DataItemPtr profileLinkRow(const char* title)
{
    auto row = DataItemFormData::itemWithCellTitle(title, kProfileValueCell);
    DataItemFormData::setHasArrow(*row, true);
    return row;
}

} // namespace

std::shared_ptr<ContactDetailViewController> ContactDetailViewController::openContactDetail(
    const std::shared_ptr<ui::ViewController>& from, const std::string& userId)
{
    auto page = create<ContactDetailViewController>();
    page->setFriendId(userId);
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void ContactDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("好友资料");
    auto self = os::sharedSelf(this);
    listView_ = ListPage::fill(self, *view());
    auto section = listView_->addSectionWithDataCellSelector(FormDataCellSelector::create());
    section->loadData();
}

DataItemPtr ContactDetailViewController::profile() const
{
    return contactData_ ? contactData_->detailinfo() : nullptr;
}

bool ContactDetailViewController::isFriend() const
{
    auto record = profile();
    return record && record->getInt("isFriend") == 1;
}

std::shared_ptr<DataCenter> ContactDetailViewController::dataCenterForSection(SectionData& section)
{
    return ApiGroup::getFriendInfo(friendId_, section.dataCenterDelegate());
}

bool ContactDetailViewController::dataLoadedForSection(SectionData&, const DataResultPtr& result, bool)
{
    if (!result || result->hasError())
        return false;
    contactData_ = result;
    setupContactView();
    return true;
}

void ContactDetailViewController::setupContactView()
{
    if (!listView_)
        return;
    auto section = listView_->dataOfSection(0);
    if (!section)
        return;
    auto& rows = *section->listData();
    rows.clearItems();
    if (isFriend()) {
        auto remark = profileLinkRow("我的备注");
        DataItemFormData::setCellValue(*remark, profile()->getString("remark"));
        rows.addItem(remark);
    }
    rows.addItem(profileLinkRow("我的积分"));
    rows.addItem(profileLinkRow("个人主页"));
    buildHeader();
    buildFooter();
    listView_->reloadData();
}

void ContactDetailViewController::buildHeader()
{
    const double width = view()->bounds().size.width;
    headerView_ = ui::View::create({ 0, 0, width, kHeaderHeight });
    headImageView_
        = ui::ImageView::create({ kProfileHeadInset, kProfileHeadInset, kProfileHeadSide, kProfileHeadSide });
    headImageView_->setContentMode(ui::ContentMode::ScaleAspectFill);
    headImageView_->setClipsToBounds(true);
    const std::string headImgUrl = NSStringMisc::trim(profile()->getString("headImgUrl"));
    auto fallback = ImageMine::mine_baby_square_headpic_default();
    if (headImgUrl.empty()) {
        headImageView_->setImage(fallback);
    } else {
        ImageMaxInnerSquareLoader::loader()
            ->load(headImgUrl)
            .placeholder(fallback)
            .error(fallback)
            .into(headImageView_);
    }
    headerView_->addSubview(headImageView_);

    std::string nickName = profile()->getString("nickName");
    nickNameLabel_ = ui::Label::create();
    nickNameLabel_->setFont(ui::Font::systemFont(14));
    nickNameLabel_->setTextColor(ui::Color::black());
    nickNameLabel_->setText(nickName.empty() ? kDefaultNickName : nickName);
    const double left = headImageView_->frame().maxX() + 10;
    const double lineHeight = NSStringMisc::sizeWithFontSize("好", 14, width).height;
    nickNameLabel_->setFrame({ left, (kHeaderHeight - lineHeight) / 2, width - left - 10, lineHeight });
    headerView_->addSubview(nickNameLabel_);
    listView_->setTableHeaderView(headerView_);
}

void ContactDetailViewController::buildFooter()
{
    const double width = view()->bounds().size.width;
    footerView_ = ui::View::create({ 0, 0, width, kFooterHeight });
    if (isFriend())
        footerButton_ = ViewUtil::buttonOrange(
            "进入私聊", { width - 20, 40 }, os::bindWeak(this, &ContactDetailViewController::openChatPage));
    else
        footerButton_ = ViewUtil::buttonOrange(
            "添加好友", { width - 20, 40 }, os::bindWeak(this, &ContactDetailViewController::addFriend));
    footerButton_->setFrame({ 10, 10, width - 20, 40 });
    footerView_->addSubview(footerButton_);
    listView_->setTableFooterView(footerView_);
}

void ContactDetailViewController::selectedIndexPath(ListView&, ui::IndexPath indexPath)
{
    if (!profile())
        return;
    int row = indexPath.row;
    if (isFriend()) {
        if (row == 0) {
            modifyNickName();
            return;
        }
        --row;
    }
    if (row == 0) {
        PointDetailViewController::openPointDetailViewController(sharedController(), friendId_);
    } else if (row == 1) {
        PersonalHomeViewController::openPersonalHome(sharedController(), friendId_);
    }
}

void ContactDetailViewController::openChatPage()
{
    auto record = profile();
    MessageChatViewController::openPrivateChat(
        sharedController(), friendId_, record ? record->getString("nickName") : std::string());
}

void ContactDetailViewController::addFriend()
{
    auto record = profile();
    const std::string nickName = record ? record->getString("nickName") : std::string();
    addFriendRequest_ = ApiGroup::addFriend(nickName, std::nullopt, friendId_,
        [weak = os::weakSelf(this)](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (auto self = weak.lock())
                self->addFriendRequest_.reset();
            if (!result)
                return;
            // The page itself stays as it is: the footer offers the chat the
            // next time the profile is opened.
            if (!result->hasError())
                os::Environment::current().notificationCenter().post(kAddressBookAddListNotify);
            Tips::showTipsAutoHidden(result->message());
        });
}

void ContactDetailViewController::modifyNickName()
{
    auto record = profile();
    if (!record)
        return;
    remarkPopup_ = InputPopupView::create(os::sharedSelf(this));
    remarkPopup_->setTitle("修改好友备注");
    remarkPopup_->setInputPlaceholder("请输入好友备注");
    remarkPopup_->setInputText(record->getString("remark"));
    remarkPopup_->setOkButtonText("确定");
    remarkPopup_->setCancelButtonText("取消");
    remarkPopup_->show();
}

std::optional<bool> ContactDetailViewController::inputPopupViewOnOK(InputPopupView& popup)
{
    // Blanks are a remark of their own: only a text with nothing in it is refused.
    const std::string remark = popup.inputText();
    if (remark.empty()) {
        Tips::showTipsAutoHidden("请输入好友备注");
        return true;
    }
    Tips::showTips("处理中,请稍等...");
    remarkRequest_ = ApiGroup::updateFriendInfo(friendId_, remark,
        [weak = os::weakSelf(this), remark](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (auto self = weak.lock())
                self->onRemarkSaved(result, remark);
            else if (result)
                Tips::showTipsAutoHidden(result->message());
        });
    return true;
}

void ContactDetailViewController::onRemarkSaved(const DataResultPtr& result, const std::string& remark)
{
    remarkRequest_.reset();
    if (!result)
        return;
    Tips::showTipsAutoHidden(result->message());
    if (result->hasError())
        return;
    auto record = profile();
    if (record) {
        record->setString(remark, "remark");
        setupContactView();
        os::Environment::current().notificationCenter().post(kNotify, nullptr, std::any(), std::any(record->copy()));
    }
    if (remarkPopup_) {
        remarkPopup_->close();
        remarkPopup_.reset();
    }
}
