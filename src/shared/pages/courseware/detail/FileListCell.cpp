#include "FileListCell.h"

#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/data/model/DataItem.h"
#include "shared/util/SysUtil.h"

#include "platform/ui/Label.h"

std::string FileListCell::textFor(const DataItem& record)
{
    return std::to_string(record.getInt("index")) + "、" + record.getString("fileTypeStr") + " —— "
        + record.getString("fileName");
}

void FileListCell::bindCellView()
{
    DataTableCell::bindCellView();
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    label_ = ui::Label::create();
    label_->setFont(SysUtil::monospacedFont(15));
    label_->setTextColor(CoursewareLook::colour("#666666"));
    label_->setNumberOfLines(1);
    label_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(label_);
}

void FileListCell::bindCellData()
{
    DataTableCell::bindCellData();
    label_->setText(detail() ? textFor(*detail()) : std::string());
    label_->sizeToFit();
    const double height = label_->frame().size.height;
    label_->setFrame({ 12, (kHeight - height) / 2, listWidth() - 24, height });
}
