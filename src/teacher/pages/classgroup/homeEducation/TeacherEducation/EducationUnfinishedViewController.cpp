#include "EducationUnfinishedViewController.h"

#include "EducationUnfinishedCell.h"

#include "teacher/pages/classgroup/CircleMessageCell.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/view/LaceView.h"

EducationUnfinishedViewController::~EducationUnfinishedViewController()
{
    if (listView_)
        listView_->stopLoading();
}

std::shared_ptr<EducationUnfinishedViewController> EducationUnfinishedViewController::openEducationFinishedOrUnfinished(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& item, int type)
{
    auto page = create<EducationUnfinishedViewController>();
    page->setItem(item ? item : DataItem::create());
    page->setType(type);
    page->setShowNavBar(true);
    page->showBaseViewController(from, true);
    return page;
}

void EducationUnfinishedViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(item_->getString("name"));
    const auto bounds = view()->bounds();
    auto self = os::sharedSelf(this);

    listView_ = ListView::listViewForDelegate(self);
    listView_->setFrame({ 0, 0, bounds.size.width, bounds.size.height });

    topView_ = ui::View::create({ 0, 0, bounds.size.width, 35 });
    topView_->setBackgroundColor(ui::Color::white());
    summaryLabel_ = ui::Label::create(topView_->bounds());
    summaryLabel_->setFont(ui::Font::systemFont(14));
    summaryLabel_->setTextColor(ui::Color::hex(0x333333));
    summaryLabel_->setTextAlignment(ui::TextAlignment::Center);
    // The server's count goes in as text, never as a pattern.
    summaryLabel_->setText(type_ == kTypeDone ? "已完成" + item_->getString("doneCount") + "人"
                                              : "未完成" + item_->getString("undoneCount") + "人");
    topView_->addSubview(summaryLabel_);
    laceView_ = LaceView::initWithFrame({ 0, 30, bounds.size.width, 5 });
    topView_->addSubview(laceView_);
    listView_->setTableHeaderView(topView_);

    auto section = SectionData::sectionWithListView(listView_,
        type_ == kTypeDone ? DataTableCell::cls<CircleMessageCell>() : DataTableCell::cls<EducationUnfinishedCell>());
    section->loadData();
    view()->addSubview(listView_);
    listView_->reloadData();

    if (type_ == kTypeDone)
        return;
    const double listBottom = listView_->frame().maxY();
    bottomBtn_ = ui::Button::create(
        ui::ButtonType::Custom, { 0, listBottom - kBottomHeight, bounds.size.width, kBottomHeight });
    bottomBtn_->setTitle(std::string("再次推送"));
    bottomBtn_->titleLabel().setFont(ui::Font::systemFont(15));
    bottomBtn_->setTitleColor(ui::Color::white());
    bottomBtn_->setBackgroundColor(ui::Color::hex(0x00d186, double(0x99) / 255));
    bottomBtn_->addTarget(
        ui::ControlEvent::TouchUpInside, os::bindWeak(this, &EducationUnfinishedViewController::againPushed));
    // It lies over the last 49 points of the list.
    view()->addSubview(bottomBtn_);
}

void EducationUnfinishedViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    Tips::hiddenAllTips();
}

std::shared_ptr<DataCenter> EducationUnfinishedViewController::dataCenterForSection(SectionData& section)
{
    auto delegate = section.dataCenterDelegate();
    const std::string id = item_->getString("id");
    return type_ == kTypeDone ? ApiClassGroup::getTaskListDone(id, delegate)
                              : ApiClassGroup::getTaskListUndone(id, delegate);
}

bool EducationUnfinishedViewController::dataLoadedForSection(SectionData&, const DataResultPtr& result, bool)
{
    if (!result || result->hasError())
        return false;
    for (std::size_t i = 0; i < result->getItemsCount(); ++i) {
        auto row = result->getItem(i);
        if (!row)
            continue;
        row->remove("comments");
        row->remove("praises");
        row->setBool(true, "readOnly");
    }
    // The lists come whole: never ask for a "next page" of the same request.
    result->setTotalCount(result->getItemsCount());
    return false;
}

void EducationUnfinishedViewController::againPushed()
{
    auto weak = os::weakSelf(this);
    Tips::showConfirm(
        "确认再次推送吗？",
        [weak] {
            auto page = weak.lock();
            // A push confirmed again while one is on its way would be counted
            // twice by the service; once answered, the next one goes out.
            if (!page || page->repushing_)
                return;
            page->repushing_ = true;
            ApiClassGroup::repushTask(page->item_->getString("id"), [weak](const auto&, const DataResultPtr& result) {
                if (auto page = weak.lock())
                    page->repushing_ = false;
                Tips::showTipsAutoHidden(result ? result->message() : std::string());
            });
        },
        [] {});
}
