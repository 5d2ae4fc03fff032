#include "FileGridCell.h"

#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/data/model/DataItem.h"
#include "shared/image/ImageCommon.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

std::shared_ptr<FileGridCell> FileGridCell::init(const ui::Rect& frame)
{
    auto cell = std::make_shared<FileGridCell>();
    cell->setFrame(frame);
    const double width = frame.size.width;
    const double height = frame.size.height;
    cell->content_ = ui::View::create({ 0, 0, width, height });
    cell->content_->layer().borderWidth = 1;
    cell->content_->layer().borderColor = CoursewareLook::colour("#CCCCCC");
    cell->content_->layer().cornerRadius = 5;
    cell->content_->setClipsToBounds(true);
    cell->content_->setUserInteractionEnabled(false);
    cell->addSubview(cell->content_);
    const double side = height - 46;
    cell->icon_ = ui::ImageView::create({ (width - side) / 2, 10, side, side });
    cell->content_->addSubview(cell->icon_);
    cell->nameLabel_ = ui::Label::create({ 0, cell->icon_->frame().maxY() + 10, width, 20 });
    cell->nameLabel_->setFont(ui::Font::systemFont(13));
    cell->nameLabel_->setTextAlignment(ui::TextAlignment::Center);
    cell->nameLabel_->setTextColor(CoursewareLook::colour("#666666"));
    cell->nameLabel_->setHighlightedTextColor(CoursewareLook::colour("#ff6600"));
    cell->nameLabel_->setBackgroundColor(ui::Color::clear());
    cell->content_->addSubview(cell->nameLabel_);
    return cell;
}

void FileGridCell::bindCellData(const DataItemPtr& record, int cellIndex)
{
    setTag(cellIndex);
    nameLabel_->setText(record ? record->getString("fileName") : std::string());
    const bool audio = record && record->getInt("fileType") == 3;
    icon_->setImage(audio ? ImageCommon::common_mp3_icon() : ImageCommon::common_txt_icon());
}

void FileGridCell::setHighlighted(bool highlighted)
{
    ui::Button::setHighlighted(highlighted);
    if (nameLabel_)
        nameLabel_->setHighlighted(highlighted);
}
