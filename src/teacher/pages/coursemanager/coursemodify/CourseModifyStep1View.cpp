#include "CourseModifyStep1View.h"

#include "ChooseBussinessViewController.h"
#include "ChooseCategoryViewController.h"
#include "CourseModifyViewController.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/listview/SectionData.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiUpload.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"

namespace {

constexpr std::int32_t kCourseTitleMaxWords = 25;
constexpr std::int32_t kCourseDescMaxWords = 1000;

// The form keys in the order of the required check, with their empty-field texts.
constexpr std::pair<const char*, const char*> kCourseStep1Bindings[] = {
    { "images", "请选择课程宣传图片" },
    { "branchName", "请输入分店名称" },
    { "businessId", nullptr },
    { "businessName", "请选择商圈" },
    { "categoryId", nullptr },
    { "categoryName", "请选择课程类型" },
    { "title", "请输入课程标题" },
    { "courseDesc", "请输入课程介绍" },
};

} // namespace

std::shared_ptr<CourseModifyStep1View> CourseModifyStep1View::create(const ui::Rect& frame)
{
    auto step = std::make_shared<CourseModifyStep1View>();
    step->setFrame(frame);
    step->setup();
    return step;
}

CourseModifyStep1View::CourseModifyStep1View()
    : CourseModifyFormStepView(0)
{
}

void CourseModifyStep1View::setup()
{
    setupForm(kCourseStep1Bindings);
}

void CourseModifyStep1View::loadForm(const DataItemPtr& course)
{
    auto record = course->copy();
    record->remove("images");
    formData_->setupSourceData(record);
    auto pictures = course->getDataItemArray("pic");
    formData_->syncString(pictures ? pictures->getItemJoinedKeys("imgUrl") : std::string(), "images");
}

void CourseModifyStep1View::addRows(SectionData& section)
{
    auto page = viewController();
    auto pictures = page && page->courseData() ? page->courseData()->getDataItemArray("pic") : nullptr;

    auto images = formRow("images", 3, "课程宣传图片");
    DataItemFormData::setCellValueDesc(*images, "请选择大图，第一张图将作为封面图");
    DataItemFormData::setCellImages(*images, pictures ? pictures->copy() : DataItemArray::create());
    DataItemFormData::into(images, section);
    DataItemFormData::into(DataItemFormData::sectionItem(), section);

    auto branchName = formRow("branchName", 7, "分店名称");
    DataItemFormData::setPlaceholder(*branchName, "请输入您分店的名称");
    DataItemFormData::setInputChinese(*branchName, true);
    DataItemFormData::into(branchName, section);

    auto businessName = formRow("businessName", 9, "选择商圈");
    DataItemFormData::setPlaceholder(*businessName, "请选择您要的商圈");
    DataItemFormData::setHasArrow(*businessName, true);
    DataItemFormData::into(businessName, section);

    auto categoryName = formRow("categoryName", 9, "课程类型");
    DataItemFormData::setPlaceholder(*categoryName, "请选择");
    DataItemFormData::setHasArrow(*categoryName, true);
    DataItemFormData::into(categoryName, section);

    auto title = formRow("title", 7, "课程标题");
    DataItemFormData::setPlaceholder(*title, "请输入，最多25个字");
    DataItemFormData::setInputMaxCnWordsCount(*title, kCourseTitleMaxWords);
    DataItemFormData::setInputChinese(*title, true);
    DataItemFormData::into(title, section);

    auto courseDesc = formRow("courseDesc", 17, "课程介绍");
    DataItemFormData::setPlaceholder(*courseDesc, "请输入");
    DataItemFormData::setSubTitle(*courseDesc, "输入课程介绍信息");
    DataItemFormData::setSubPlaceholder(*courseDesc, "请输入课程介绍...");
    DataItemFormData::setInputChinese(*courseDesc, true);
    DataItemFormData::setInputMaxCnWordsCount(*courseDesc, kCourseDescMaxWords);
    DataItemFormData::into(courseDesc, section);
}

void CourseModifyStep1View::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    const std::string key = DataItemFormData::formKey(*row);
    auto self = os::sharedSelf(this);
    if (key == "categoryName")
        ChooseCategoryViewController::openChooseCategoryViewController(ControllerPresenter::presenterFor(*this), self);
    else if (key == "businessName")
        ChooseBussinessViewController::openWithDelegate(ControllerPresenter::presenterFor(*this), self);
}

void CourseModifyStep1View::pickedItem(ChooseCategoryViewController&, const DataItemPtr& pickedItem)
{
    if (!pickedItem)
        return;
    // A missing id is ignored by the form: the stored one stays.
    if (pickedItem->hasKey("id"))
        formData_->setString(pickedItem->getString("id"), "categoryId");
    formData_->setString(pickedItem->getString("value"), "categoryName");
    formView_->reloadData();
}

void CourseModifyStep1View::pickedItem(ChooseBussinessViewController&, const DataItemPtr& pickedItem)
{
    if (!pickedItem)
        return;
    if (pickedItem->hasKey("id"))
        formData_->setString(pickedItem->getString("id"), "businessId");
    formData_->setString(pickedItem->getString("value"), "businessName");
    formView_->reloadData();
}

void CourseModifyStep1View::onChangedData(ImageAddGridView&, const DataItemArrayPtr& list)
{
    auto page = viewController();
    if (!page || !page->courseData())
        return;
    auto pictures = page->courseData()->getDataItemArray("pic");
    if (!pictures) {
        pictures = DataItemArray::create();
        page->courseData()->setDataItemArray(pictures, "pic");
    }
    pictures->clear();
    if (list)
        pictures->append(*list);
}

bool CourseModifyStep1View::addImageData(ImageAddGridView&, const DataBytes& imageData, Callback callback)
{
    ApiUpload::addImage(imageData, kCourseRelatedType, courseId(),
        [callback](const MultiPartRequestPtr&, const DataResultPtr& result) { callback(result); });
    return true;
}

bool CourseModifyStep1View::removeItem(ImageAddGridView&, const DataItemPtr& item, Callback callback)
{
    ApiUpload::delImage(item ? item->getString("id") : std::string(), kCourseRelatedType, courseId(),
        [callback](const DataSilentLoaderPtr&, const DataResultPtr& result) { callback(result); });
    return true;
}

bool CourseModifyStep1View::replaceItem(
    ImageAddGridView&, const DataItemPtr& item, const DataBytes& imageData, Callback callback)
{
    ApiUpload::replaceImage(item ? item->getString("id") : std::string(), imageData, kCourseRelatedType, courseId(),
        [callback](const MultiPartRequestPtr&, const DataResultPtr& result) { callback(result); });
    return true;
}

void CourseModifyStep1View::completeRecord(DataItem& record)
{
    record.remove("images");
    record.setInt(1, "fromType");
}

void CourseModifyStep1View::savedInto(DataItem& course)
{
    course.remove("images");
}
