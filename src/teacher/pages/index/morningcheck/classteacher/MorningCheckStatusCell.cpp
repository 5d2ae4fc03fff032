#include "MorningCheckStatusCell.h"

#include "platform/os/WeakSelf.h"
#include "shared/util/SharedPages.h"
#include "teacher/util/TeacherPages.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "shared/api/Apimornexamina.h"
#include "shared/image/ImageMorningCheck.h"
#include "shared/util/SysUtil.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr const char* kNoReason = "无";
constexpr const char* kNoName = "联系人";

double line18()
{
    return StringLinesUtil::heightForLineNum(1, 18);
}

double line12()
{
    return StringLinesUtil::heightForLineNum(1, 12);
}

std::string orNone(const std::string& text)
{
    return text.empty() ? kNoReason : text;
}

bool hasMarks(const std::string& status)
{
    return status == "1" || status == "2" || status == "3";
}

ui::Color cellColour(const char* hex)
{
    return *UIColorORV::fromString(std::string(hex));
}

} // namespace

double MorningCheckStatusCell::heightForCell(ListView&, ui::IndexPath)
{
    return 2 * line18() + 115;
}

std::shared_ptr<ui::ImageView> MorningCheckStatusCell::linkView(void (MorningCheckStatusCell::*action)())
{
    auto view = ui::ImageView::create();
    view->setUserInteractionEnabled(true);
    view->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [action](MorningCheckStatusCell& self, ui::GestureRecognizer&) { (self.*action)(); })));
    contentView().addSubview(view);
    return view;
}

void MorningCheckStatusCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    const double width = listWidth();
    const double l18 = line18();
    const double l12 = line12();

    name_ = ViewUtil::labelBlack(18);
    name_->setTextColor(cellColour("#333333"));
    name_->setFrame({ 15, 10, 60, l18 });
    contentView().addSubview(name_);

    double x = 15 + 60;
    auto small = [&](double labelWidth) {
        auto label = ViewUtil::labelBlack(12);
        label->setTextColor(cellColour("#666666"));
        label->setFrame({ x + 5, 15, labelWidth, l12 });
        x += 5 + labelWidth;
        contentView().addSubview(label);
        return label;
    };
    signIn_ = small(28);
    admissionTime_ = small(35);
    signOut_ = small(28);
    leaveTime_ = small(35);

    const double lineY = 10 + l18 + 5;
    horizontalLine_ = ui::View::create({ 0, lineY, width, 1 });
    horizontalLine_->setBackgroundColor(cellColour("#d7d7d7"));
    contentView().addSubview(horizontalLine_);
    const double below = lineY + 1;

    imageIcon_ = ui::ImageView::create({ 10, below + 10, 60, 60 });
    imageIcon_->layer().cornerRadius = 30;
    imageIcon_->setClipsToBounds(true);
    contentView().addSubview(imageIcon_);

    commonReason_ = ViewUtil::labelBlack(18);
    commonReason_->setFrame({ 10 + 60 + 10, below + 15, 100, 40 });
    commonReason_->setUserInteractionEnabled(true);
    commonReason_->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>(
        os::bindWeak(this, [](MorningCheckStatusCell& self, ui::GestureRecognizer&) { self.onReasonTapped(); })));
    contentView().addSubview(commonReason_);

    const double headBottom = below + 10 + 60;
    healthTag_ = ViewUtil::labelBlack(18);
    healthTag_->setTextColor(cellColour("#ff7070"));
    healthTag_->setFrame({ 10, headBottom + 10, width, l18 });
    contentView().addSubview(healthTag_);

    divisionView_ = ui::View::create({ 0, headBottom + 10 + l18 + 10, width, 12 });
    divisionView_->setBackgroundColor(cellColour("#e7e7ea"));
    contentView().addSubview(divisionView_);

    auto contactLine = [&](double top, std::shared_ptr<ui::ImageView>& phone, std::shared_ptr<ui::ImageView>& chat,
                           std::shared_ptr<ui::Label>& label, void (MorningCheckStatusCell::*call)(),
                           void (MorningCheckStatusCell::*message)()) {
        phone = linkView(call);
        phone->setFrame({ width - 15 - 30, top, 30, 30 });
        phone->setImage(ImageMorningCheck::morning_check_icon_phone());
        chat = linkView(message);
        chat->setFrame({ phone->frame().origin.x - 24 - 30, top, 30, 30 });
        chat->setImage(ImageMorningCheck::morning_check_icon_chat());
        label = ui::Label::create({ chat->frame().origin.x - 12 - 50, top, 50, 30 });
        label->setFont(ui::Font::systemFont(12));
        label->setTextAlignment(ui::TextAlignment::Right);
        contentView().addSubview(label);
    };
    contactLine(below + 10, phoneImageView1_, chatImageView1_, contactInfo1_, &MorningCheckStatusCell::callPhone1,
        &MorningCheckStatusCell::sendMessage1);
    contactLine(below + 10 + 30 + 10, phoneImageView2_, chatImageView2_, contactInfo2_,
        &MorningCheckStatusCell::callPhone2, &MorningCheckStatusCell::sendMessage2);

    createMorningBtn();
}

// The marks are made once with the row and shown only on the statuses that
// carry them, so a reused row never stacks a second pair.
void MorningCheckStatusCell::createMorningBtn()
{
    if (arriveLate_)
        return;
    const double width = listWidth();
    auto weak = os::weakSelf(this);
    auto make = [&](const char* title, double right, void (MorningCheckStatusCell::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::System, { right - 40, 10, 40, 20 });
        button->setTitle(std::string(title));
        button->layer().cornerRadius = 5;
        button->setClipsToBounds(true);
        button->addTarget(ui::ControlEvent::TouchUpInside, [weak, action] {
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        contentView().addSubview(button);
        return button;
    };
    leaveEarly_ = make("早退", width - 10, &MorningCheckStatusCell::onLeaveClick);
    arriveLate_ = make("迟到", width - 10 - 40 - 10, &MorningCheckStatusCell::onLateClick);
}

void MorningCheckStatusCell::bindCellData()
{
    const DataItemPtr& item = detail();
    if (!item)
        return;
    name_->setText(item->getString("studentName"));
    signIn_->setText("签入:");
    signOut_->setText("签出:");
    admissionTime_->setText(item->getString("admissionTimeStr"));
    leaveTime_->setText(item->getString("leaveTimeStr"));

    status_ = item->getString("status");
    morningCheckStatus_ = status_;
    arriveLate_->setHidden(!hasMarks(status_));
    leaveEarly_->setHidden(!hasMarks(status_));

    auto contacts = item->getDataItemArray("contacts");
    auto first = contacts && contacts->size() > 0 ? contacts->getItem(0) : nullptr;
    auto second = contacts && contacts->size() > 1 ? contacts->getItem(1) : nullptr;
    auto fill = [](const DataItemPtr& contact, ui::Label& label, std::string& phone, std::string& userId) {
        const std::string name = contact ? contact->getString("name") : std::string();
        label.setText(contact ? (name.empty() ? std::string(kNoName) : name) : std::string());
        phone = contact ? contact->getString("phone") : std::string();
        userId = contact ? contact->getString("userId") : std::string();
    };
    fill(first, *contactInfo1_, phoneCall1_, contactInfo1Id_);
    fill(second, *contactInfo2_, phoneCall2_, contactInfo2Id_);
    phoneImageView1_->setHidden(!first);
    chatImageView1_->setHidden(!first);
    contactInfo2_->setHidden(!second);
    phoneImageView2_->setHidden(!second);
    chatImageView2_->setHidden(!second);

    remark_ = orNone(item->getString("remark"));
    leaveContent_ = orNone(item->getString("leaveContent"));
    lateTag_ = item->getString("lateTag");
    leaveEarlyTag_ = item->getString("leaveEarlyTag");
    paintMarks();

    std::string tags;
    if (auto list = item->getDataItemArray("healthTags")) {
        for (std::size_t i = 0; i < list->size(); ++i)
            tags += list->getString(i) + " ";
    }
    healthTag_->setText(tags);

    morningCheckStatus(status_);

    const std::string url = item->getString("headImgUrl");
    auto head = ImageMorningCheck::morning_check_icon_headpic();
    if (url.empty())
        imageIcon_->setImage(head);
    else
        ImageMaxInnerSquareLoader::loader()->load(url).placeholder(head).error(head).into(imageIcon_);
}

void MorningCheckStatusCell::paintMarks()
{
    arriveLate_->setBackgroundColor(cellColour(lateTag_ == "1" ? kMarked : kUnmarked));
    leaveEarly_->setBackgroundColor(cellColour(leaveEarlyTag_ == "1" ? kMarked : kUnmarked));
}

void MorningCheckStatusCell::morningCheckStatus(const std::string& status)
{
    if (status == "2")
        commonReason_->setText("给药申请");
    else if (status == "3")
        commonReason_->setText("观察原因");
    else if (status == "4")
        commonReason_->setText("劝回理由");
    else if (status == "5")
        commonReason_->setText("请假理由");
    else
        commonReason_->setText("");
}

void MorningCheckStatusCell::onReasonTapped()
{
    if (morningCheckStatus_ == "2")
        jumpToMedicine();
    else if (morningCheckStatus_ == "3")
        showObserveReason();
    else if (morningCheckStatus_ == "4")
        showBackReason();
    else if (morningCheckStatus_ == "5")
        showLeaveReason();
}

void MorningCheckStatusCell::jumpToMedicine()
{
    TeacherPages::links().openMedicineList(ControllerPresenter::presenterFor(*this), detail(), true);
}

void MorningCheckStatusCell::showObserveReason()
{
    Tips::showTipsAutoHidden(remark_);
}

void MorningCheckStatusCell::showBackReason()
{
    Tips::showTipsAutoHidden(remark_);
}

void MorningCheckStatusCell::showLeaveReason()
{
    Tips::showTipsAutoHidden(leaveContent_);
}

void MorningCheckStatusCell::onLateClick()
{
    toggleMark("lateTag", "1", "确认信息");
}

void MorningCheckStatusCell::onLeaveClick()
{
    toggleMark("leaveEarlyTag", "2", "确认信息？");
}

void MorningCheckStatusCell::toggleMark(const char* key, const char* tag, const std::string& question)
{
    DataItemPtr record = detail();
    if (!record)
        return;
    const std::string keyText = key;
    const std::string tagText = tag;
    // The mark is read as the question is asked and goes to that child's record.
    const std::string value = record->getString(keyText) == "1" ? "0" : "1";
    Tips::showConfirm(question, os::bindWeak(this, [record, keyText, tagText, value](MorningCheckStatusCell& self) {
        record->setString(value, keyText);
        if (self.detail() == record) {
            (keyText == "lateTag" ? self.lateTag_ : self.leaveEarlyTag_) = value;
            self.paintMarks();
        }
        if (auto list = self.listView())
            list->reloadData();
        self.submitMark(record, tagText, value);
    }));
}

void MorningCheckStatusCell::submitDataforLeaveClick(const std::string& tag, const std::string& type)
{
    if (DataItemPtr record = detail())
        submitMark(record, tag, type);
}

void MorningCheckStatusCell::submitMark(const DataItemPtr& record, const std::string& tag, const std::string& type)
{
    const std::string key = tag == "1" ? "lateTag" : "leaveEarlyTag";
    const std::string previous = type == "1" ? "0" : "1";
    std::weak_ptr<ListView> list = listView();
    saving_ = Apimornexamina::updateMornInfoTag(std::nullopt, std::nullopt, record->getString("studentId"), tag, type,
        [record, key, previous, type, list](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            if (result && !result->hasError()) {
                os::Environment::current().notificationCenter().post(kRefreshNotify);
                return;
            }
            // The service kept the old mark: the row shows it again and says why.
            if (record->getString(key) == type)
                record->setString(previous, key);
            if (auto shown = list.lock())
                shown->reloadData();
            const std::string message = result ? result->message() : std::string();
            Tips::showTipsAutoHidden(message.empty() ? "保存失败" : message);
        });
}

void MorningCheckStatusCell::openProfile(const std::string& userId, const ui::Label& label)
{
    if (label.text().empty())
        return;
    SharedPages::links().showUserProfile(ControllerPresenter::presenterFor(*this), userId);
}

void MorningCheckStatusCell::sendMessage1()
{
    openProfile(contactInfo1Id_, *contactInfo1_);
}

void MorningCheckStatusCell::sendMessage2()
{
    openProfile(contactInfo2Id_, *contactInfo2_);
}

void MorningCheckStatusCell::callPhone1()
{
    SysUtil::callPhone(phoneCall1_);
}

void MorningCheckStatusCell::callPhone2()
{
    SysUtil::callPhone(phoneCall2_);
}
