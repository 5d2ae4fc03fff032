#include "StudentDetailHeaderCell.h"

#include "MemberDetailHeaderViews.h"
#include "teacher/util/TeacherPages.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/category/UIColor+ORV.h"
#include "kit/category/UILabel+ORV.h"
#include "kit/data/model/DataItem.h"
#include "shared/image/ImageBtn.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <algorithm>

void StudentDetailHeaderCell::bindCellView()
{
    DataTableCell::bindCellView();
    setBgColor(ui::Color::white());
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    topLine_ = MemberDetailHeaderViews::topLine(listWidth());
    headImageView_ = MemberDetailHeaderViews::headImageView();
    sexImageView_ = ui::ImageView::create({ headImageView_->frame().maxX() + 5, 0, 16, 16 });
    nameLabel_ = ViewUtil::labelBlack(16);
    nameLabel_->setTextColor(ui::Color::black());
    ageLabel_ = ViewUtil::labelBlack(12);
    ageLabel_->setTextColor(*UIColorORV::fromString("#797979"));
    modifyButton_ = ViewUtil::buttonSmoothBlue(
        "修改", { 50, 25 }, os::bindWeak(this, &StudentDetailHeaderCell::onModifyButtonClick));
    modifyButton_->setFrame({ 0, 0, 50, 25 });
    modifyButton_->titleLabel().setFont(ui::Font::systemFont(12));
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>> {
             topLine_, headImageView_, sexImageView_, nameLabel_, ageLabel_, modifyButton_ })
        contentView().addSubview(view);
}

void StudentDetailHeaderCell::bindCellData()
{
    DataTableCell::bindCellData();
    if (!detail())
        return;
    const DataItem& student = *detail();
    MemberDetailHeaderViews::showHeadImage(*headImageView_, headImageView_, student);
    nameLabel_->setText(student.getString("realName"));
    ageLabel_->setText(student.getString("ageStr"));
    const std::int32_t sex = student.getInt("sex");
    double nameLeft = headImageView_->frame().maxX() + 10;
    if (sex == 1 || sex == 2) {
        sexImageView_->setImage(sex == 1 ? ImageBtn::icon_male_selected() : ImageBtn::icon_female_selected());
        sexImageView_->setHidden(false);
        nameLeft = sexImageView_->frame().maxX() + 5;
    } else {
        sexImageView_->setHidden(true);
    }

    modifyButton_->setFrame({ listWidth() - 10 - 50, 0, 50, 25 });
    double edge = modifyButton_->frame().origin.x - 10;
    if (ageLabel_->text().empty()) {
        ageLabel_->setHidden(true);
    } else {
        ageLabel_->setHidden(false);
        ageLabel_->sizeToFit();
        edge -= ageLabel_->frame().size.width + 10;
    }
    nameLabel_->setFrame({ nameLeft, 0, 0, 0 });
    UILabelORV::autoFitMaxLine(*nameLabel_, 1, std::max(0.0, edge - headImageView_->frame().maxX() - 10));
    ui::Rect age = ageLabel_->frame();
    age.origin.x = nameLabel_->frame().maxX() + 10;
    ageLabel_->setFrame(age);
    setNeedsLayout();
}

void StudentDetailHeaderCell::layoutSubviews()
{
    DataTableCell::layoutSubviews();
    if (!nameLabel_)
        return;
    const double height = contentView().bounds().size.height;
    for (const std::shared_ptr<ui::View>& view : std::initializer_list<std::shared_ptr<ui::View>> {
             headImageView_, sexImageView_, nameLabel_, ageLabel_, modifyButton_ })
        MemberDetailHeaderViews::centreVertically(*view, height);
}

void StudentDetailHeaderCell::onModifyButtonClick()
{
    if (!detail())
        return;
    const DataItem& student = *detail();
    TeacherPages::links().modifyStudent(ControllerPresenter::presenterFor(*this), student.getString("courseId"),
        student.getString("courseTitle"), student.getString("id"), student.getString("realName"));
}
