#include "ORVMorningCheckGirdViewCell.h"

#include "teacher/pages/index/morningcheck/MorningCheckStatus.h"

#include "kit/category/UIColor+ORV.h"
#include "kit/data/model/DataItem.h"
#include "kit/util/UIImage+ORV.h"
#include "kit/view/ImageDownloader.h"
#include "kit/view/ImageMaxInnerSquareLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shared/util/ViewUtil.h"

#include <cmath>

namespace {

double overviewTileSide()
{
    return std::floor((ui::Screen::kWidth - 40) / 3);
}

} // namespace

ORVMorningCheckGirdViewCell::ORVMorningCheckGirdViewCell()
{
    const double S = overviewTileSide();
    auto& content = contentView();
    content.setFrame({ 0, 0, S, S });
    content.layer().cornerRadius = 10;
    content.setClipsToBounds(true);
    imgIcon_ = ui::ImageView::create({ S / 4, 5, S / 2, S / 2 });
    imgIcon_->layer().cornerRadius = S / 4;
    imgIcon_->setClipsToBounds(true);
    imgIcon_->setContentMode(ui::ContentMode::ScaleAspectFill);
    name_ = ViewUtil::labelBlack(14);
    checkResult_ = ViewUtil::labelBlack(14);
    class_ = ViewUtil::labelBlack(14);
    cover_ = ui::View::create({ 0, 0, S, S });
    cover_->layer().cornerRadius = 10;
    cover_->setClipsToBounds(true);
    cover_->setBackgroundColor(UIColorORV::fromString("#EFEFF4")->withAlpha(0.5));
    cover_->setUserInteractionEnabled(false);
    for (const auto& view :
        std::initializer_list<std::shared_ptr<ui::View>> { imgIcon_, name_, checkResult_, class_, cover_ })
        content.addSubview(view);
}

ui::Size ORVMorningCheckGirdViewCell::sizeForCell()
{
    return { overviewTileSide(), overviewTileSide() };
}

std::pair<std::string, std::string> ORVMorningCheckGirdViewCell::colourAndLabel(int status)
{
    switch (status) {
    case MorningCheckStatus::Healthy:
        return { "#ff709c", "健康" };
    case MorningCheckStatus::Dose:
        return { "#ffd160", "给药" };
    case MorningCheckStatus::Observe:
        return { "#12cbbc", "观察" };
    default:
        return { "#2baaf9", "劝回" };
    }
}

void ORVMorningCheckGirdViewCell::gridView(ORVMorningCheckGirdView&, const DataItemPtr& record, int)
{
    const double S = overviewTileSide();
    const DataItem empty;
    const DataItem& item = record ? *record : empty;
    auto fallback = UIImageORV::imageResource("check_icon.png");
    const std::string url = item.getString("headImgUrl");
    if (url.empty())
        imgIcon_->setImage(fallback);
    else
        ImageMaxInnerSquareLoader::loader()->load(url).placeholder(fallback).error(fallback).into(imgIcon_);

    const auto [colour, label] = colourAndLabel(MorningCheckStatus::statusOf(item));
    contentView().setBackgroundColor(*UIColorORV::fromString(colour));

    const double nameWidth = (S - 20) * 2 / 3;
    name_->setTextColor(ui::Color::white());
    name_->setNumberOfLines(0);
    name_->setText(item.getString("studentName"));
    name_->setFrame({ 10, imgIcon_->frame().maxY() + 5, nameWidth, 0 });
    auto fitted = name_->sizeThatFits({ nameWidth, 1000 });
    name_->setFrame({ 10, imgIcon_->frame().maxY() + 5, nameWidth, fitted.height });

    checkResult_->setTextColor(ui::Color::white());
    checkResult_->setText(label);
    const double resultWidth = S - name_->frame().width();
    auto resultSize = checkResult_->sizeThatFits({ resultWidth, 1000 });
    checkResult_->setFrame(
        { name_->frame().maxX() + 5, name_->frame().midY() - resultSize.height / 2, resultWidth, resultSize.height });

    class_->setTextColor(ui::Color::white());
    class_->setTextAlignment(ui::TextAlignment::Center);
    class_->setText(item.getString("className"));
    auto classSize = class_->sizeThatFits({ S - 20, 1000 });
    class_->setFrame({ name_->frame().minX(), name_->frame().maxY(), S - 20, classSize.height });

    cover_->setHidden(!item.getBool("checked"));
}
