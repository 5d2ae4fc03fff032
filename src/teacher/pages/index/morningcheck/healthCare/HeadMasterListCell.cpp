#include "HeadMasterListCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/ListView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PieLayer.h"
#include "shared/util/ViewUtil.h"
#include "shared/view/PieView.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr double kBandHeight = 20;

ui::Color chartColour(const std::string& hex)
{
    return *UIColorORV::fromString(hex);
}

// The number a rate text starts with: "25%" gives 25.
double rateValue(const std::string& rate)
{
    return std::strtod(rate.c_str(), nullptr);
}

} // namespace

double HeadMasterListCell::heightForCell(ListView& listView, ui::IndexPath)
{
    return listView.frame().size.width + kBandHeight;
}

std::optional<ui::Color> HeadMasterListCell::colourOf(const std::string& status)
{
    static const std::pair<const char*, const char*> table[]
        = { { "未到", "#2baaf9" }, { "健康", "#ffd160" }, { "给药", "#8960ff" }, { "观察", "#12cbbc" },
              { "劝回", "#2b74f9" }, { "请假", "#ff709c" }, { "出勤", "#f76c3e" }, { "迟到", "#2baaf9" },
              { "早退", "#00d186" }, { "已检", "#f76c3e" }, { "晨检率", "#2baaf9" } };
    for (const auto& [name, hex] : table) {
        if (status == name)
            return chartColour(hex);
    }
    return std::nullopt;
}

void HeadMasterListCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBgColor(ui::Color::white());
    const double width = listWidth();
    bgView_ = ui::View::create({ 0, 0, width, kBandHeight });
    bgView_->setBackgroundColor(ui::Color::white());
    titleLabel_ = ViewUtil::labelBlack(15);
    titleLabel_->setFrame({ 10, 0, width - 20, kBandHeight });
    bgView_->addSubview(titleLabel_);
    contentView().addSubview(bgView_);
}

void HeadMasterListCell::bindCellData()
{
    const DataItemPtr& row = detail();
    if (!row)
        return;
    const double width = listWidth();
    name_ = row->getString("name");
    titleLabel_->setText(name_);
    titleLabel_->setTextColor(chartColour("#111111"));
    titleLabel_->setFrame({ 10, 0, width - 20, 30 });
    titleLabel_->sizeToFit();
    auto frame = titleLabel_->frame();
    frame.origin.y = (kBandHeight - frame.size.height) / 2;
    titleLabel_->setFrame(frame);

    if (pieView_)
        pieView_->removeFromSuperview();
    pieView_ = PieView::initWithFrame({ 0, kBandHeight, width, width });
    pieView_->setBackgroundColor(chartColour("#efeff4"));
    contentView().addSubview(pieView_);
    legendLabels_.clear();
    mAry_.clear();

    auto list = row->getDataItemArray("list");
    for (std::size_t i = 0; list && i < list->size(); ++i) {
        auto entry = list->getItem(i);
        rate_ = entry ? entry->getString("rate") : std::string();
        status_ = entry ? entry->getString("status") : std::string();
        flag_ = entry ? entry->getString("flag") : std::string();
        if (flag_ != "0" && rate_ != "0%")
            addSlice(rateValue(rate_));
        mAry_.push_back(rate_);
    }
    pieView_->pieLayer().setShowTitles(true);

    if (name_ == "晨检统计")
        setupReferView(mAry_, flag_);
    else if (name_ == "缺勤率-迟到")
        setupArriveLate(mAry_);
    else if (name_ == "缺勤率-早退")
        setupEarlyLeave(mAry_);
    pieView_->setNeedsDisplay();
}

void HeadMasterListCell::addSlice(double value)
{
    ui::PieSlice slice;
    slice.value = value;
    // A status the charts do not know is drawn grey.
    slice.color = randomColor().value_or(ui::Color::gray());
    slice.title = status_ + rate_;
    pieView_->pieLayer().addSlice(slice);
}

void HeadMasterListCell::addLegend(
    int position, const std::string& squareColour, const std::string& label, const std::vector<std::string>& rates)
{
    const double width = listWidth();
    const double top = 10 + position * 15;
    auto square = ui::View::create({ width - 60, top, 10, 10 });
    square->setBackgroundColor(chartColour(squareColour));
    pieView_->addSubview(square);
    auto text = ViewUtil::labelBlack(10);
    text->setFrame({ width - 60 + 10 + 5, top, 50, 10 });
    // A position the service sent no entry for shows its label alone.
    const std::string rate = std::size_t(position) < rates.size() ? rates[std::size_t(position)] : std::string();
    text->setText(label + rate);
    pieView_->addSubview(text);
    legendLabels_.push_back(text);
}

void HeadMasterListCell::setupReferView(const std::vector<std::string>& rates, const std::string& flag)
{
    static const std::pair<const char*, const char*> rows[]
        = { { "#2baaf9", "未到" }, { "#ffd160", "健康" }, { "#8960ff", "给药" }, { "#12cbbc", "观察" },
              { "#2b74f9", "劝回" }, { "#ff709c", "请假" }, { "#f76c3e", "已检" }, { "#2baaf9", "晨检率" } };
    // Without the summary rates (the last entry not drawn) the legend stops at "请假".
    const int shown = flag == "0" ? 6 : 8;
    for (int k = 0; k < shown; ++k)
        addLegend(k, rows[k].first, rows[k].second, rates);
}

void HeadMasterListCell::setupArriveLate(const std::vector<std::string>& rates)
{
    addLegend(0, "#f76c3e", "出勤", rates);
    addLegend(1, "#2baaf9", "迟到", rates);
    showRate();
}

void HeadMasterListCell::setupEarlyLeave(const std::vector<std::string>& rates)
{
    addLegend(0, "#f76c3e", "出勤", rates);
    addLegend(1, "#00d186", "早退", rates);
    showRate();
}

void HeadMasterListCell::showRate()
{
    if (rate_ == "0%")
        addSlice(0);
}

std::vector<std::string> HeadMasterListCell::legendTexts() const
{
    std::vector<std::string> texts;
    for (const auto& label : legendLabels_)
        texts.push_back(label->text());
    return texts;
}
