#include "NoDisturbCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Label.h"
#include "platform/ui/Switch.h"
#include "shared/api/ApiUtil.h"
#include "shared/util/Setting.h"
#include "shared/util/ViewUtil.h"

namespace {

constexpr double kPeriodMargin = 10;
constexpr double kPeriodLabelWidth = 100;
constexpr double kPeriodTimeFromRight = 180;

} // namespace

void NoDisturbCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    noDisturbTitle_ = ViewUtil::labelBlack(14);
    contentView().addSubview(noDisturbTitle_);
    timeLabel_ = ViewUtil::labelBlack(14);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(timeLabel_);
    switch_ = std::make_shared<ui::Switch>();
    switch_->addTarget(ui::ControlEvent::ValueChanged,
        os::bindWeak(this, [](NoDisturbCell& cell) { cell.switchChanged(cell.switch_->isOn()); }));
    contentView().addSubview(switch_);
}

void NoDisturbCell::bindCellData()
{
    const auto& row = detail();
    if (!row)
        return;
    noDisturbTitle_->setText("免扰时间");
    timeLabel_->setText(row->getString("startTime") + "-" + row->getString("endTime"));
    switch_->setOn(row->getString("effect") != "0");
    setNeedsLayout();
}

void NoDisturbCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    const double height = bounds().size.height;
    const double width = listWidth();
    const double lineHeight = ui::Font::systemFont(14).lineHeight();
    noDisturbTitle_->setFrame({ kPeriodMargin, (height - lineHeight) / 2, kPeriodLabelWidth, lineHeight });
    timeLabel_->setFrame({ width - kPeriodTimeFromRight, (height - lineHeight) / 2, kPeriodLabelWidth, lineHeight });
    switch_->sizeToFit();
    auto frame = switch_->frame();
    frame.origin = { width - kPeriodMargin - frame.size.width, (height - frame.size.height) / 2 };
    switch_->setFrame(frame);
}

void NoDisturbCell::switchChanged(bool on)
{
    auto row = detail();
    if (!row)
        return;
    const std::string before = row->getString("effect");
    const std::string effect = on ? "1" : "0";
    row->setString(effect, "effect");
    ApiUtil::setNoDisturbTime(row->getString("startTime"), row->getString("endTime"), row->getString("id"), effect,
        [row, before, weakCell = std::weak_ptr<NoDisturbCell>(os::sharedSelf(this))](
            const auto&, const DataResultPtr& reply) {
            if (!reply->hasError()) {
                Setting::updateFreeTime();
                Tips::showTipsAutoHidden(reply->message());
                return;
            }
            // The server kept the old state: so does the row, and the switch if it still shows it.
            Tips::showTipsAutoHidden(reply->message());
            row->setString(before, "effect");
            if (auto cell = weakCell.lock(); cell && cell->detail() == row)
                cell->switch_->setOn(before != "0");
        });
}
