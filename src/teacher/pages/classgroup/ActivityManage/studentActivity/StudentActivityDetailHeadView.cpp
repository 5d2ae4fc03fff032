#include "StudentActivityDetailHeadView.h"

#include "StudentActivityListCell.h"

#include "teacher/pages/classgroup/NewManage/studentNews/StudentNewsListHeadView.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/util/SharedPages.h"
#include "shared/view/DividingView.h"
#include "shared/view/LaceView.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace student_activity_head {

constexpr double kLaceHeight = 15;
// The five rows of 47.
constexpr double kRowsHeight = 5 * StudentActivityDetailHeadView::kRowHeight;

void setTop(ui::View& view, double top)
{
    auto f = view.frame();
    f.origin.y = top;
    view.setFrame(f);
}

double bottomOf(const ui::View& view)
{
    return view.frame().origin.y + view.frame().size.height;
}

} // namespace student_activity_head

using namespace student_activity_head;

std::shared_ptr<StudentActivityDetailHeadView> StudentActivityDetailHeadView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<StudentActivityDetailHeadView>(frame);
    view->setUp();
    return view;
}

double StudentActivityDetailHeadView::heightOfHeadViewWithNiceNumber(std::size_t n, const std::string& content)
{
    const double base
        = heightOfString(content) + (ui::Screen::kWidth - 24) + 161 + kRowsHeight + heightOfGridViewWithNumber(n);
    return n == 0 ? base : base + 35;
}

void StudentActivityDetailHeadView::setUp()
{
    StudentNewsDetailHeadView::setUp();
    const double sw = ui::Screen::kWidth;
    auto t = title()->frame();
    t.size.width = sw - 96;
    title()->setFrame(t);
    auto sub = subTitle()->frame();
    sub.size = { bounds().size.width / 2, t.size.height };
    subTitle()->setFrame(sub);
    subTitle()->setFont(ui::Font::systemFont(15));
    subTitle()->setTextColor(ui::Color::hex(0x333333));

    joinButton_ = ui::Button::create(ui::ButtonType::Custom, { sw - 72, t.origin.y, 60, 20 });
    joinButton_->titleLabel().setFont(ui::Font::systemFont(12));
    joinButton_->layer().borderWidth = 1;
    joinButton_->layer().cornerRadius = 10;
    joinButton_->setClipsToBounds(true);
    StudentActivityListCell::buttonChangeType(2, *joinButton_);
    joinButton_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](StudentActivityDetailHeadView& self) { self.joinButtonAction(); }));
    addSubview(joinButton_);

    dividing_ = DividingView::initWithFrame({ 0, 0, sw, 1 });
    addSubview(dividing_);

    joinNumber_ = ui::Label::create({ 0, 0, 50, 20 });
    joinNumber_->setTextAlignment(ui::TextAlignment::Right);
    joinNumber_->setFont(ui::Font::systemFont(15));
    joinNumber_->setTextColor(ui::Color::hex(0x00D186));
    addSubview(joinNumber_);

    joinGroup_ = ui::Button::create(ui::ButtonType::Custom, { sw - 72, 0, 60, 30 });
    joinGroup_->setBackgroundImage(ImageClassGroup::classring_activity_icon());
    joinGroup_->setTitle("活动群");
    joinGroup_->titleLabel().setFont(ui::Font::systemFont(12));
    joinGroup_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](StudentActivityDetailHeadView& self) { self.joinGroupAction(); }));
    addSubview(joinGroup_);

    lace3_ = LaceView::initWithFrame({ 0, 0, sw, kLaceHeight });
    addSubview(lace3_);
    address_ = createViewWithTitle("活动地点", true);
    startTime_ = createViewWithTitle("活动开始时间", true);
    endTime_ = createViewWithTitle("活动结束时间", true);
    deadlineTime_ = createViewWithTitle("报名截止时间", true);
    number_ = createViewWithTitle("活动人数", false);
    lace4_ = LaceView::initWithFrame({ 0, 0, sw, kLaceHeight });
    addSubview(lace4_);
    ActivityDetailChoosehidden(true);
}

std::shared_ptr<ui::View> StudentActivityDetailHeadView::createViewWithTitle(const std::string& title, bool isHaveLine)
{
    const double sw = ui::Screen::kWidth;
    auto row = ui::View::create({ 0, 0, sw, kRowHeight });
    auto caption = ui::Label::create({ 12, 10, 100, 25 });
    caption->setFont(ui::Font::systemFont(15));
    caption->setTextColor(ui::Color::hex(0x333333));
    caption->setText(title);
    row->addSubview(caption);
    auto value = ui::Label::create({ sw - 12 - 200, 10, 200, 25 });
    value->setFont(ui::Font::systemFont(15));
    value->setTextColor(ui::Color::hex(0x666666));
    value->setTextAlignment(ui::TextAlignment::Right);
    value->setTag(kValueTag);
    row->addSubview(value);
    if (isHaveLine)
        row->addSubview(DividingView::initWithFrame({ 0, 10 + 25 + 11, sw, 1 }));
    addSubview(row);
    return row;
}

void StudentActivityDetailHeadView::setForView(ui::View& row, const std::string& text)
{
    if (auto* label = dynamic_cast<ui::Label*>(row.viewWithTag(kValueTag)))
        label->setText(text);
}

void StudentActivityDetailHeadView::ActivityDetailChoosehidden(bool hidden)
{
    for (const auto& view : std::initializer_list<std::shared_ptr<ui::View>> {
             lace3_, address_, startTime_, endTime_, deadlineTime_, number_, lace4_ })
        view->setHidden(hidden);
}

void StudentActivityDetailHeadView::setDetail(const DataItemPtr& detail)
{
    if (!detail)
        return;
    StudentNewsDetailHeadView::setDetail(detail);
}

void StudentActivityDetailHeadView::layoutForDetail()
{
    const auto& record = detail();
    const double sw = ui::Screen::kWidth;
    subTitle()->setText("已报名人数");
    ActivityDetailChoosehidden(false);
    joinNumber_->setText(record->getString("enrollCount") + "人");
    setForView(*address_, record->getString("address"));
    setForView(*startTime_, record->getString("startDateStr"));
    setForView(*endTime_, record->getString("endDateStr"));
    setForView(*deadlineTime_, record->getString("enrollEndDateStr"));
    setForView(*number_, record->getString("headCount"));

    joinButton_->setFrame({ sw - 72, title()->frame().origin.y, 60, 20 });
    setTop(*dividing_, bottomOf(*joinButton_) + 10);
    setTop(*subTitle(), bottomOf(*dividing_) + 10);
    joinGroup_->setFrame({ sw - 72, subTitle()->frame().origin.y - 5, 60, 30 });
    joinNumber_->setFrame({ joinGroup_->frame().origin.x - 60,
        joinGroup_->frame().origin.y + joinGroup_->frame().size.height / 2 - 10, 50, 20 });

    setTop(*lace3_, bottomOf(*subTitle()) + 10);
    auto text = content()->frame();
    text.origin.y = bottomOf(*lace3_) + 10;
    text.size.height = heightOfString(content()->text());
    content()->setFrame(text);
    setTop(*picView(), bottomOf(*content()) + 10);
    setTop(*lace1(), bottomOf(*picView()) + 10);
    double top = bottomOf(*lace1());
    for (const auto& row : { address_, startTime_, endTime_, deadlineTime_, number_ }) {
        setTop(*row, top);
        top += kRowHeight;
    }
    setTop(*lace4_, top);
    layoutPraisers(bottomOf(*lace4_));

    auto type = StudentActivityListCell::typeForStatus(record->getInt("status"));
    joinButton_->setHidden(!type);
    if (type)
        StudentActivityListCell::buttonChangeType(*type, *joinButton_);
}

void StudentActivityDetailHeadView::joinButtonAction()
{
    if (auto delegate = delegate_.lock())
        delegate->joinActivityButtonAction(*joinButton_);
}

void StudentActivityDetailHeadView::joinGroupAction()
{
    // The record's group id as it stands, empty or not: the chat page decides.
    if (!detail())
        return;
    SharedPages::links().showClassGroupChat(
        ControllerPresenter::presenterFor(*this), detail()->getString("groupId"), detail()->getString("title"));
}
