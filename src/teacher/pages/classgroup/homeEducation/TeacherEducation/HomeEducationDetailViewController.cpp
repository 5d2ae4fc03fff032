#include "HomeEducationDetailViewController.h"

#include "EducationUnfinishedViewController.h"
#include "HomeEducationTopView.h"

#include "teacher/pages/classgroup/homeEducation/HomeEducationTask.h"
#include "teacher/pages/classgroup/homeEducation/cellselector/EduacationCellSelector.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/view/LaceView.h"

namespace taskdetail_detail {

constexpr std::int32_t kRowGap = 1;
constexpr std::int32_t kRowDone = 2;
constexpr std::int32_t kRowUndone = 3;
constexpr std::int32_t kRowValue = 4;

DataItemPtr detailRow(std::int32_t cellType, const std::string& title, const std::string& value)
{
    auto row = DataItemFormData::itemWithCellTitle(title, cellType);
    DataItemFormData::setCellValue(*row, value);
    return row;
}

} // namespace taskdetail_detail

using namespace taskdetail_detail;

HomeEducationDetailViewController::~HomeEducationDetailViewController()
{
    if (loader_)
        loader_->stopLoading();
}

std::shared_ptr<HomeEducationDetailViewController> HomeEducationDetailViewController::openHomeEducationDetail(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& task)
{
    auto page = create<HomeEducationDetailViewController>();
    page->setItem(task);
    page->setShowNavBar(true);
    page->showBaseViewController(from, true);
    return page;
}

void HomeEducationDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    type_ = item_ ? item_->getInt("type") : 0;
    setTitle(type_ == HomeEducationTask::kTypeHomeSchool ? "家园共育" : "普通任务");
    detailItem_ = DataItem::create();
    loadDetail();
}

void HomeEducationDetailViewController::loadDetail()
{
    if (loader_)
        loader_->stopLoading();
    const int requestType = type_ == HomeEducationTask::kTypeHomeSchool ? 1 : 2;
    loader_ = ApiClassGroup::getTaskInfo(item_ ? item_->getString("id") : std::string(), requestType,
        os::bindWeak(this, [](HomeEducationDetailViewController& page, const auto&, const DataResultPtr& result) {
            page.onDetailLoaded(result);
        }));
}

void HomeEducationDetailViewController::onDetailLoaded(const DataResultPtr& result)
{
    loader_.reset();
    // A failed read says why; the page is built all the same from the
    // reply's (empty) detail.
    if (!result || result->hasError())
        Tips::showTipsAutoHidden(result ? result->message() : std::string());
    detailItem_ = result && result->detailinfo() ? result->detailinfo() : DataItem::create();
    setupListView();
}

void HomeEducationDetailViewController::setupListView()
{
    if (listView_)
        return;
    const auto bounds = view()->bounds();
    listView_ = ListView::listViewForDelegate(os::sharedSelf(this));
    listView_->setFrame({ 0, 0, bounds.size.width, bounds.size.height });
    listView_->setBackgroundColor(ui::Color::clear());
    listView_->setBounces(false);
    if (type_ == HomeEducationTask::kTypeHomeSchool) {
        topView_ = HomeEducationTopView::create({ 0, 0, bounds.size.width, 0 });
        topView_->setBackgroundColor(ui::Color::white());
        topView_->setupData(detailItem_);
        listView_->setTableHeaderView(topView_);
    } else {
        setupTopView();
        listView_->setTableHeaderView(textHeader_);
    }
    // An empty first section: no rows, no loader, nothing shown.
    listView_->addSectionWithDataCellClass(DataTableCell::cls<DataTableCell>());
    view()->addSubview(listView_);
    setupSectionData();
}

void HomeEducationDetailViewController::setupTopView()
{
    const double w = view()->bounds().size.width;
    const std::string text = detailItem_->getString("taskContent");
    const double labelHeight
        = text.empty() ? 0 : ui::TextMetrics::boundingSize(text, ui::Font::systemFont(14), w - 20).height;
    textHeader_ = ui::View::create({ 0, 0, w, labelHeight + 40 });
    textHeader_->setBackgroundColor(ui::Color::white());
    auto label = ui::Label::create({ 10, 15, w - 20, labelHeight });
    label->setFont(ui::Font::systemFont(14));
    label->setTextColor(ui::Color::hex(0x333333));
    label->setNumberOfLines(0);
    label->setText(text);
    textHeader_->addSubview(label);
    laceView_ = LaceView::initWithFrame({ 0, label->frame().maxY() + 10, w, 15 });
    textHeader_->addSubview(laceView_);
}

void HomeEducationDetailViewController::setupSectionData()
{
    auto section = listView_->addSectionWithDataCellSelector(EduacationCellSelector::create());
    section->setSectionStatus(SectionDataStatusLoaded);
    auto add = [&section](const DataItemPtr& row) { DataItemFormData::into(row, *section); };
    const DataItem& d = *detailItem_;
    if (type_ == HomeEducationTask::kTypeHomeSchool) {
        add(detailRow(kRowDone, "已完成", d.getString("doneCount") + "人"));
        add(DataItemFormData::sectionItem());
        add(detailRow(kRowUndone, "未完成", d.getString("undoneCount") + "人"));
        add(DataItemFormData::sectionItem());
        add(detailRow(kRowValue, "完成率", d.getString("doneRate") + "%"));
    } else {
        add(detailRow(kRowValue, "负责人", d.getString("nickName")));
        add(DataItemFormData::sectionItem());
        add(detailRow(kRowValue, "状  态", d.getString("status")));
    }
    listView_->reloadData();
}

void HomeEducationDetailViewController::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    const std::int32_t cellType = DataItemFormData::cellType(*row);
    if (cellType == kRowDone || cellType == kRowUndone)
        EducationUnfinishedViewController::openEducationFinishedOrUnfinished(sharedController(), detailItem_, cellType);
}
