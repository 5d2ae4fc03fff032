#include "AuthorizationManageGridCell.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageClassGroup.h"

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr double kIconSide = 30;
constexpr double kTitleHeight = 20;

} // namespace

ui::ImagePtr AuthorizationManageGridCell::pictureNamed(const std::string& name)
{
    using Accessor = ui::ImagePtr (*)();
    static const std::pair<const char*, Accessor> kPictures[] = {
        { "classring_news_empowermanage_icon_normal", &ImageClassGroup::classring_news_empowermanage_icon_normal },
        { "classring_news_empowermanage_icon_selected", &ImageClassGroup::classring_news_empowermanage_icon_selected },
        { "classring_activity_empowermanage_icon_normal",
            &ImageClassGroup::classring_activity_empowermanage_icon_normal },
        { "classring_activity_empowermanage_icon_selected",
            &ImageClassGroup::classring_activity_empowermanage_icon_selected },
        { "classring_notice_empowermanage_icon_normal", &ImageClassGroup::classring_notice_empowermanage_icon_normal },
        { "classring_notice_empowermanage_icon_selected",
            &ImageClassGroup::classring_notice_empowermanage_icon_selected },
        { "classring_assignmnet_empowermanage_icon_normal",
            &ImageClassGroup::classring_assignmnet_empowermanage_icon_normal },
        { "classring_assignment_empowermanage_icon_selected",
            &ImageClassGroup::classring_assignment_empowermanage_icon_selected },
    };
    for (const auto& [pictureName, accessor] : kPictures) {
        if (name == pictureName)
            return accessor();
    }
    return nullptr;
}

ui::Size AuthorizationManageGridCell::sizeForCell()
{
    const double side = std::floor((ui::Screen::kWidth - 80) / 4 - 10);
    return { side, side };
}

AuthorizationManageGridCell::AuthorizationManageGridCell()
{
    const auto size = sizeForCell();
    setFrame({ 0, 0, size.width, size.height });
    icon_ = ui::ImageView::create({ (size.width - kIconSide) / 2, 0, kIconSide, kIconSide });
    icon_->layer().cornerRadius = kIconSide / 2;
    icon_->setClipsToBounds(true);
    contentView().addSubview(icon_);

    titleLabel_ = ui::Label::create({ 0, kIconSide, size.width, kTitleHeight });
    titleLabel_->setTextAlignment(ui::TextAlignment::Center);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    titleLabel_->setFont(ui::Font::systemFont(12));
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setAdjustsFontSizeToFitWidth(true);
    titleLabel_->setMinimumScaleFactor(0.7);
    titleLabel_->setHighlightedTextColor(ui::Color::hex(0x666666));
    contentView().addSubview(titleLabel_);
}

void AuthorizationManageGridCell::bindCellData(const DataItemPtr& record)
{
    if (!record)
        return;
    const bool checked = record->getBool("checked");
    icon_->setImage(pictureNamed(record->getString(checked ? "iconLight" : "icon")));
    titleLabel_->setText(record->getString("title"));
    titleLabel_->setTextColor(ui::Color::hex(checked ? 0x333333 : 0x666666));
    auto f = titleLabel_->frame();
    f.size.width = frame().size.width;
    f.origin = { 0, kIconSide };
    titleLabel_->setFrame(f);
}

void AuthorizationManageGridCell::setHighlighted(bool highlighted)
{
    ui::CollectionViewCell::setHighlighted(highlighted);
    icon_->setAlpha(highlighted ? 0.8 : 1.0);
    titleLabel_->setHighlighted(highlighted);
}
