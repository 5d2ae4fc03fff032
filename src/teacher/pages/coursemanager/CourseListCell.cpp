#include "CourseListCell.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/util/StringLinesUtil.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <cmath>

namespace {

constexpr double kCourseRowMargin = 10;
constexpr double kCourseNameFont = 14;
constexpr double kCourseDetailFont = 12;
constexpr const char* kCourseGrey = "#797979";

} // namespace

double CourseListCell::heightForCell(ListView&, ui::IndexPath)
{
    const double name = StringLinesUtil::heightForLineNum(1, kCourseNameFont);
    const double line = StringLinesUtil::heightForLineNum(1, kCourseDetailFont);
    return std::ceil(name + 10 + 10 + line + 5 + line + 10);
}

std::string CourseListCell::statusColor(std::int32_t status)
{
    switch (status) {
    case 2:
        return "#008000";
    case 3:
        return "#990000";
    default:
        return kCourseGrey;
    }
}

void CourseListCell::bindCellView()
{
    FlatTableCell::bindCellView();
    setBgColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);

    arrowView_ = ViewUtil::arrowGray();
    contentView().addSubview(arrowView_);

    statusLabel_ = ViewUtil::labelBlack(kCourseDetailFont);
    statusLabel_->setTextAlignment(ui::TextAlignment::Right);
    contentView().addSubview(statusLabel_);

    courseNameLabel_ = ViewUtil::labelBlack(kCourseNameFont);
    courseNameLabel_->setTextColor(ui::Color::black());
    contentView().addSubview(courseNameLabel_);

    const auto grey = *UIColorORV::fromString(kCourseGrey);
    for (auto* title : { &enrollTitleLabel_, &createTitleLabel_ }) {
        *title = ViewUtil::labelBlack(kCourseDetailFont);
        (*title)->setTextColor(grey);
        (*title)->setTextAlignment(ui::TextAlignment::Right);
        contentView().addSubview(*title);
    }
    enrollTitleLabel_->setText("报名时间");
    createTitleLabel_->setText("创建时间");
    enrollTimeLabel_ = ViewUtil::labelBlack(kCourseDetailFont);
    contentView().addSubview(enrollTimeLabel_);
    createTimeLabel_ = ViewUtil::labelBlack(kCourseDetailFont);
    contentView().addSubview(createTimeLabel_);
}

void CourseListCell::bindCellData()
{
    FlatTableCell::bindCellData();
    const DataItemPtr& item = detail();
    if (!item)
        return;
    courseNameLabel_->setText(item->getString("title"));
    statusLabel_->setText(item->getString("statusStr"));
    statusLabel_->setTextColor(*UIColorORV::fromString(statusColor(item->getInt("status"))));
    enrollTimeLabel_->setText(item->getString("enroll"));
    createTimeLabel_->setText(item->getString("createDateStr"));
    setNeedsLayout();
}

void CourseListCell::layoutSubviews()
{
    FlatTableCell::layoutSubviews();
    if (!courseNameLabel_)
        return;
    const double right = listWidth() - kCourseRowMargin;
    const double nameHeight = StringLinesUtil::heightForLineNum(1, kCourseNameFont);
    const double lineHeight = StringLinesUtil::heightForLineNum(1, kCourseDetailFont);

    ui::Rect arrow = arrowView_->frame();
    arrow.origin.x = right - arrow.size.width;
    arrow.origin.y = (contentView().bounds().size.height - arrow.size.height) / 2;
    arrowView_->setFrame(arrow);

    const double statusWidth = StringLinesUtil::widthForWordsNum(4, kCourseDetailFont);
    statusLabel_->setFrame({ right - statusWidth, 10, statusWidth, lineHeight });
    const double statusLeft = statusLabel_->frame().origin.x;
    courseNameLabel_->setFrame({ kCourseRowMargin, 10, statusLeft - kCourseRowMargin, nameHeight });

    const double titleWidth = StringLinesUtil::widthForWordsNum(5, kCourseDetailFont);
    const double valueLeft = kCourseRowMargin + titleWidth + 10;
    const double valueWidth = std::max(0.0, arrow.origin.x - 6 - valueLeft);
    const double enrollTop = 10 + nameHeight + 10;
    enrollTitleLabel_->setFrame({ kCourseRowMargin, enrollTop, titleWidth, lineHeight });
    enrollTimeLabel_->setFrame({ valueLeft, enrollTop, valueWidth, lineHeight });
    const double createTop = enrollTop + lineHeight + 5;
    createTitleLabel_->setFrame({ kCourseRowMargin, createTop, titleWidth, lineHeight });
    createTimeLabel_->setFrame({ valueLeft, createTop, valueWidth, lineHeight });
}
