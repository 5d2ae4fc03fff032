#include "ClassSelectorSchoolCell.h"

#include "ClassSelectorIconDelegate.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/category/UIView+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/ListView.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMetrics.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/image/ImageCommon.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kRowHeight = 44;
constexpr double kCheckAreaWidth = 31;
constexpr double kCheckBoxSide = 16;
constexpr double kCheckBoxInset = 10;

} // namespace

double ClassSelectorSchoolCell::heightForCell(ListView&, ui::IndexPath)
{
    return kRowHeight;
}

ui::Color ClassSelectorSchoolCell::rowColor() const
{
    return ui::Color::white();
}

void ClassSelectorSchoolCell::bindCellView()
{
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(rowColor());
    contentView().setBackgroundColor(rowColor());

    titleLabel_ = ui::Label::create({ kCheckAreaWidth, 10, 0, 0 });
    titleLabel_->setFont(ui::Font::systemFont(12));
    titleLabel_->setNumberOfLines(1);
    titleLabel_->setBackgroundColor(ui::Color::clear());
    contentView().addSubview(titleLabel_);

    checkArea_ = ui::View::create({ 0, 0, kCheckAreaWidth, kRowHeight });
    checkBox_ = ui::ImageView::create({ kCheckBoxInset, kCheckBoxInset, kCheckBoxSide, kCheckBoxSide });
    checkBox_->setUserInteractionEnabled(false);
    checkArea_->addSubview(checkBox_);
    contentView().addSubview(checkArea_);
    UIViewMisc::setTapGesture(
        *checkArea_, {}, os::bindWeak(this, [](ClassSelectorSchoolCell& self, ui::GestureRecognizer& tap) {
            if (tap.state() == ui::GestureState::Ended)
                self.checkAreaTapped();
        }));
}

void ClassSelectorSchoolCell::bindCellData()
{
    const auto& record = detail();
    bool checked = record && DataItemFormData::checked(*record);
    bool focused = record && DataItemFormData::focused(*record);
    checkBox_->setImage(
        checked ? ImageCommon::common_checkbox_style_checked() : ImageCommon::common_checkbox_style_unchecked());
    titleLabel_->setText(record ? record->getString("value") : std::string());
    titleLabel_->setTextColor(NSStringConversion::toColor(focused ? "#00D186" : "#333333"));
    setNeedsLayout();
}

void ClassSelectorSchoolCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    auto b = contentView().bounds();
    double midY = b.size.height / 2;
    checkArea_->setFrame({ 0, 0, kCheckAreaWidth, b.size.height });
    checkBox_->setFrame({ kCheckBoxInset, midY - kCheckBoxSide / 2, kCheckBoxSide, kCheckBoxSide });
    double lineHeight = std::ceil(ui::TextMetrics::lineHeight(titleLabel_->font()));
    double width = std::max(0.0, b.size.width - kCheckAreaWidth);
    titleLabel_->setFrame({ kCheckAreaWidth, midY - lineHeight / 2, width, lineHeight });
}

void ClassSelectorSchoolCell::checkAreaTapped()
{
    auto list = listView();
    if (!list || !detail())
        return;
    auto keep = sharedFromThis();
    if (auto ctrl = std::dynamic_pointer_cast<ClassSelectorIconDelegate>(list->ctrl()))
        ctrl->onClickIcon(*list, detail());
}
