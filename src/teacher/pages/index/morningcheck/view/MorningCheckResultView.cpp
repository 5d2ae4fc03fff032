#include "MorningCheckResultView.h"

#include "teacher/pages/index/morningcheck/MorningCheckStatus.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "shared/api/Apimornexamina.h"

std::shared_ptr<MorningCheckResultView> MorningCheckResultView::initWithFrame(const ui::Rect& frame)
{
    auto view = std::make_shared<MorningCheckResultView>(frame);
    view->setUp();
    return view;
}

MorningCheckResultView::MorningCheckResultView(const ui::Rect& frame)
    : ui::View(frame)
{
}

void MorningCheckResultView::setUp()
{
    setBackgroundColor(ui::Color::clear());
    label_ = ui::Label::create({ 12, 1, frame().width() - 20, frame().height() });
    label_->setTextColor(*UIColorORV::fromString("#7d7d7d"));
    label_->setFont(ui::Font::systemFont(14));
    label_->setText("已检:--人, 劝回:--人, 观察:--人, 给药:--人");
    addSubview(label_);
}

void MorningCheckResultView::setDate(const std::optional<std::string>& date)
{
    date_ = date.value_or(MorningCheckStatus::today());
    auto tally = Apimornexamina::getStatistic(MorningCheckStatus::today());
    label_->setText("已检:" + std::to_string(tally->getInt("Total"))
        + "人, 劝回:" + std::to_string(tally->getInt("Reject")) + "人, 观察:" + std::to_string(tally->getInt("Remind"))
        + "人, 给药:" + std::to_string(tally->getInt("Dose")) + "人");
    label_->sizeToFit();
}
