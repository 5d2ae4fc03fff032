#include "CourseModifyStep2View.h"

#include "CourseModifyViewController.h"

#include "kit/app/AppUtil.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/BDLocation.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Window.h"

namespace {

constexpr std::int32_t kCourseRemarkMaxWords = 500;
// The associative picker's kind of a detailed address.
constexpr std::int32_t kCourseAddressDictType = 4;

constexpr std::pair<const char*, const char*> kCourseStep2Bindings[] = {
    { "price", nullptr },
    { "classHour", nullptr },
    { "tryAudition", nullptr },
    { "phone", "请输入预约电话" },
    { "type", "请选择上课方式" },
    { "addressId", nullptr },
    { "address", "请输入上课地点" },
    { "remark", "请输入注意事项" },
};

} // namespace

std::shared_ptr<CourseModifyStep2View> CourseModifyStep2View::create(const ui::Rect& frame)
{
    auto step = std::make_shared<CourseModifyStep2View>();
    step->setFrame(frame);
    step->setup();
    return step;
}

CourseModifyStep2View::CourseModifyStep2View()
    : CourseModifyFormStepView(1)
{
}

void CourseModifyStep2View::setup()
{
    setupForm(kCourseStep2Bindings, os::bindWeak(this, &CourseModifyStep2View::prevStep));
}

void CourseModifyStep2View::addRows(SectionData& section)
{
    auto price = formRow("price", 7, "课程价格（元）");
    DataItemFormData::setPlaceholder(*price, "请输入");
    DataItemFormData::setInputNumeric(*price, true);
    DataItemFormData::into(price, section);

    auto classHour = formRow("classHour", 7, "课时（小时）");
    DataItemFormData::setPlaceholder(*classHour, "请输入");
    DataItemFormData::setInputNumeric(*classHour, true);
    DataItemFormData::into(classHour, section);

    // A course without a trial value is saved as allowing none.
    const bool trial = formData_->getFormValue("tryAudition") == "1";
    if (!trial)
        formData_->setString("0", "tryAudition");
    auto tryAudition = formRow("tryAudition", 9, "试听方案");
    DataItemFormData::setCellValue(*tryAudition, trial ? "允许免费试听" : "不允许免费试听");
    DataItemFormData::setHasArrow(*tryAudition, true);
    DataItemFormData::into(tryAudition, section);
    DataItemFormData::into(DataItemFormData::sectionItem(), section);

    auto phone = formRow("phone", 7, "预约电话");
    DataItemFormData::setPlaceholder(*phone, "请输入可直接联系机构的号码");
    DataItemFormData::into(phone, section);

    const std::string lessonType = formData_->getFormValue("type");
    auto type = formRow("type", 9, "上课方式");
    DataItemFormData::setPlaceholder(*type, "请选择");
    if (lessonType == "1")
        DataItemFormData::setCellValue(*type, "老师上门");
    else if (lessonType == "2")
        DataItemFormData::setCellValue(*type, "学生上门");
    DataItemFormData::setHasArrow(*type, true);
    DataItemFormData::into(type, section);

    auto address = formRow("address", 9, "上课地点");
    DataItemFormData::setPlaceholder(*address, "请输入");
    DataItemFormData::into(address, section);

    auto remark = formRow("remark", 17, "注意事项");
    DataItemFormData::setPlaceholder(*remark, "请输入");
    DataItemFormData::setSubTitle(*remark, "输入购买须知");
    DataItemFormData::setSubPlaceholder(*remark,
        "请输入购买课程的一些基本要求，比如说上课的周期、时间段、学生的接送方式，是否提供餐饮住宿，是否要电话确认细节等"
        "。");
    DataItemFormData::setInputChinese(*remark, true);
    DataItemFormData::setInputMaxCnWordsCount(*remark, kCourseRemarkMaxWords);
    DataItemFormData::into(remark, section);
}

void CourseModifyStep2View::prevStep()
{
    if (auto page = viewController())
        page->setStepIndex(0);
}

std::shared_ptr<ui::ActionSheet> CourseModifyStep2View::showSheet(std::vector<std::string> choices)
{
    FormData::endEditingInWindow();
    auto self = os::sharedSelf(this);
    auto sheet = ui::ActionSheet::create(self, std::string("取消"), std::nullopt, std::move(choices));
    if (auto window = AppUtil::getWindow())
        sheet->showInView(*window);
    else
        sheet->showInView(*this);
    return sheet;
}

void CourseModifyStep2View::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    const std::string key = DataItemFormData::formKey(*row);
    if (key == "address") {
        if (auto page = viewController())
            page->showAddressPicker(os::sharedSelf(this));
    } else if (key == "type")
        typeSheet_ = showSheet({ "老师上门", "学生上门" });
    else if (key == "tryAudition")
        auditionSheet_ = showSheet({ "不允许免费试听", "允许免费试听" });
}

void CourseModifyStep2View::clickedButtonAtIndex(ui::ActionSheet& sheet, int buttonIndex)
{
    const bool isType = typeSheet_.get() == &sheet;
    const bool isAudition = auditionSheet_.get() == &sheet;
    if (isType)
        typeSheet_.reset();
    if (isAudition)
        auditionSheet_.reset();
    if (buttonIndex == sheet.cancelButtonIndex() || buttonIndex < 0 || buttonIndex > 1)
        return;
    if (isType)
        formData_->setString(buttonIndex == 0 ? "1" : "2", "type");
    else if (isAudition)
        formData_->setString(buttonIndex == 0 ? "0" : "1", "tryAudition");
    else
        return;
    setupFormData();
}

void CourseModifyStep2View::onPickedAssociateDict(const DataItemPtr& dictItem, std::int32_t dictType)
{
    if (dictType != kCourseAddressDictType || !dictItem)
        return;
    formData_->setString(dictItem->getString("value"), "address");
    if (dictItem->hasKey("id"))
        formData_->setString(dictItem->getString("id"), "addressId");
    setupFormData();
}

void CourseModifyStep2View::completeRecord(DataItem& record)
{
    record.setInt(2, "fromType");
    const BDLocation::Coordinate position = BDLocation::lastLocation();
    record.setDouble(position.latitude, "lat");
    record.setDouble(position.longitude, "lng");
}
