#include "MedicineListViewController.h"

#include "MedicineListEditCell.h"

#include "platform/os/WeakSelf.h"
#include "teacher/pages/home/IndexViewController.h"
#include "teacher/pages/index/morningcheck/MorningCheckOutbox.h"
#include "teacher/pages/index/morningcheck/MorningCheckStatus.h"
#include "teacher/pages/index/morningcheck/detail/MorningCheckCard.h"
#include "teacher/pages/index/morningcheck/detail/dose/DoseViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "shared/api/Apimornexamina.h"
#include "shared/util/UserInfo.h"
#include "shared/view/TwoTitleView.h"

std::shared_ptr<MedicineListViewController> MedicineListViewController::showDMedicineListViewController(
    const std::shared_ptr<ui::ViewController>& from, const DataItemPtr& detail, bool readonly)
{
    if (!from || std::dynamic_pointer_cast<IndexViewController>(from))
        return nullptr;
    auto page = create<MedicineListViewController>();
    page->detail_ = detail ? detail : DataItem::create();
    page->readonly_ = readonly;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

void MedicineListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto v = view();
    const double W = v->frame().width();
    const double H = v->frame().height();
    twoTitle_ = TwoTitleView::showTwoTitle(navigationItem(), "晨检", detail_);

    buttonView_ = ui::View::create({ 0, H - 0.15 * H, W, 0.15 * H });
    buttonView_->setBackgroundColor(*UIColorORV::fromString("E7E7EA"));
    v->addSubview(buttonView_);
    const double rowWidth = W;
    const double B = rowWidth / 4.5;
    const double y = buttonView_->frame().height() * 0.5 - 16;
    auto accept = createButton("接受委托", &MedicineListViewController::onAccept);
    accept->setFrame({ 0.4 * B, y, B, 32 });
    accept->setBackgroundColor(*UIColorORV::fromString("#00D186"));
    auto refuse = createButton("拒收劝回", &MedicineListViewController::onRefused);
    refuse->setFrame({ rowWidth * 0.5 - 0.5 * B, y, B, 32 });
    refuse->setBackgroundColor(*UIColorORV::fromString("E7E7EA"));
    refuse->layer().borderColor = *UIColorORV::fromString("#CCCCCC");
    refuse->layer().borderWidth = 2;
    refuse->setTitleColor(ui::Color::black());
    auto apply = createButton("给药申请", &MedicineListViewController::onApply);
    apply->setFrame({ rowWidth - 1.4 * B, y, B, 32 });
    apply->setBackgroundColor(*UIColorORV::fromString("#00D186"));

    buttonView_->setHidden(readonly_);
    const ui::Rect listFrame = readonly_ ? ui::Rect(0, 0, W, H) : ui::Rect(0, 0, W, H - 0.15 * H);
    listView_ = ListView::create<ListView>(listFrame);
    listView_->setCtrl(os::sharedSelf(this));
    listView_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    headView_ = ui::View::create({ 0, 0, W, 170 });
    checkCard_ = MorningCheckCard::initWithFrame({ 0, 0, W, 160 });
    checkCard_->setBackgroundColor(ui::Color::white());
    checkCard_->setupItem(detail_);
    headView_->addSubview(checkCard_);
    listView_->setTableHeaderView(headView_);
    v->insertSubview(listView_, 0);
    SectionData::sectionWithListView(listView_, DataTableCell::cls<MedicineListEditCell>())->loadData();
}

std::shared_ptr<ui::Button> MedicineListViewController::createButton(
    const std::string& title, void (MedicineListViewController::*action)())
{
    auto button = ui::Button::create(ui::ButtonType::Custom);
    button->layer().cornerRadius = 10;
    button->setClipsToBounds(true);
    button->titleLabel().setFont(ui::Font::systemFont(15));
    button->setTitle(title);
    button->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [action](MedicineListViewController& self) { (self.*action)(); }));
    buttonView_->addSubview(button);
    return button;
}

std::shared_ptr<DataCenter> MedicineListViewController::dataCenterForSection(SectionData& section)
{
    return Apimornexamina::getMedicineListWithStudentId(detail_->getString("studentId"), section.shared_from_this());
}

void MedicineListViewController::onAccept()
{
    decide(MorningCheckStatus::Dose);
}
void MedicineListViewController::onRefused()
{
    decide(MorningCheckStatus::RefusedSentBack);
}

void MedicineListViewController::decide(int status)
{
    if (sending_)
        return;
    sending_ = true;
    MorningCheck check = MorningCheck::forChild(*detail_, status);
    auto outbox = MorningCheckOutbox::shared();
    const auto key = outbox->add(std::move(check));
    outbox->send(key, os::bindWeak(this, [status](MedicineListViewController& self, const DataResultPtr& result) {
        self.sending_ = false;
        const bool ok = result && !result->hasError();
        // A refusal shows the service's word whatever it is; an acceptance
        // shows nothing, and a failed one leaves the page as it was.
        if (result && status == MorningCheckStatus::RefusedSentBack)
            Tips::showTipsAutoHidden(result->message());
        if (ok) {
            if (auto nav = self.navigationController())
                nav->popViewController(true);
        }
    }));
}

void MedicineListViewController::onApply()
{
    DoseViewController::showDoseViewController(sharedController(), detail_);
}
