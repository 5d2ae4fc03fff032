#include "CourseModifyStep1View.h"

#include "ChooseBussinessViewController.h"
#include "ChooseCategoryViewController.h"
#include "CourseModifyViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiRecruit.h"
#include "shared/api/ApiUpload.h"
#include "shared/form/datamodel/DataItem+FormData.h"
#include "shared/form/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/form/view/UIORVEditToolbar.h"
#include "shared/util/ViewUtil.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"

#include <optional>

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

// The step's reply: the message as a passing tip, or no tip at all.
void showCourseStep1ReplyTip(const DataResult& reply)
{
    if (reply.message().empty())
        Tips::hiddenTips();
    else
        Tips::showTipsAutoHidden(reply.message());
}

} // namespace

std::shared_ptr<CourseModifyStep1View> CourseModifyStep1View::create(const ui::Rect& frame)
{
    auto step = std::make_shared<CourseModifyStep1View>();
    step->setFrame(frame);
    step->setup();
    return step;
}

CourseModifyStep1View::CourseModifyStep1View() = default;

CourseModifyStep1View::~CourseModifyStep1View()
{
    if (toolBar_)
        toolBar_->removeKeyboardNotifications();
}

void CourseModifyStep1View::setup()
{
    const ui::Size size = bounds().size;
    formView_ = FormView::create({ 0, 0, size.width, size.height });
    formView_->setAutoresizingMask(ui::FlexibleWidth | ui::FlexibleHeight);
    formData_ = formView_->formData();
    for (const auto& [key, emptyText] : kCourseStep1Bindings)
        formData_->bindKey(key, emptyText ? std::optional<std::string>(emptyText) : std::nullopt);
    formView_->setCtrl(std::static_pointer_cast<ListViewDelegate>(
        std::static_pointer_cast<CourseModifyStep1View>(sharedFromThis())));
    addSubview(formView_);

    auto footer = ui::View::create({ 0, 0, size.width, kFooterHeight });
    nextButton_ = ViewUtil::buttonOrange(
        "下一步", { size.width - 20, 40 }, os::bindWeak(this, &CourseModifyStep1View::submitData));
    nextButton_->setFrame({ 10, 10, size.width - 20, 40 });
    footer->addSubview(nextButton_);
    formView_->setTableFooterView(footer);
}

std::string CourseModifyStep1View::courseId() const
{
    auto page = viewController();
    return page ? page->courseId() : std::string();
}

void CourseModifyStep1View::didShow()
{
    if (toolBar_)
        toolBar_->registerForKeyboardNotifications();
    auto page = viewController();
    if (!page || !page->courseData())
        return;
    // "images" mirrors the pictures of the record, never a stale text of it.
    auto record = page->courseData()->copy();
    record->remove("images");
    formData_->setupSourceData(record);
    auto pictures = page->courseData()->getDataItemArray("pic");
    formData_->syncString(pictures ? pictures->getItemJoinedKeys("imgUrl") : std::string(), "images");
    setupFormData();
}

void CourseModifyStep1View::didHide()
{
    CourseModifyStepView::didHide();
    if (toolBar_)
        toolBar_->removeKeyboardNotifications();
}

void CourseModifyStep1View::setupFormData()
{
    auto section = formView_->formSection();
    section->setSectionStatus(SectionDataStatusLoaded);
    formView_->clearFormItems();
    auto page = viewController();
    auto pictures = page && page->courseData() ? page->courseData()->getDataItemArray("pic") : nullptr;

    DataItemFormData::into(DataItemFormData::sectionItem(), *section);
    auto images = formView_->itemWithFormKey("images");
    DataItemFormData::setCellType(*images, 3);
    DataItemFormData::setCellTitle(*images, "课程宣传图片");
    DataItemFormData::setCellValueDesc(*images, "请选择大图，第一张图将作为封面图");
    DataItemFormData::setCellImages(*images, pictures ? pictures->copy() : DataItemArray::create());
    DataItemFormData::into(images, *section);
    DataItemFormData::into(DataItemFormData::sectionItem(), *section);

    auto branchName = formView_->itemWithFormKey("branchName");
    DataItemFormData::setCellType(*branchName, 7);
    DataItemFormData::setCellTitle(*branchName, "分店名称");
    DataItemFormData::setPlaceholder(*branchName, "请输入您分店的名称");
    DataItemFormData::setInputChinese(*branchName, true);
    DataItemFormData::into(branchName, *section);

    auto businessName = formView_->itemWithFormKey("businessName");
    DataItemFormData::setCellType(*businessName, 9);
    DataItemFormData::setCellTitle(*businessName, "选择商圈");
    DataItemFormData::setPlaceholder(*businessName, "请选择您要的商圈");
    DataItemFormData::setHasArrow(*businessName, true);
    DataItemFormData::into(businessName, *section);

    auto categoryName = formView_->itemWithFormKey("categoryName");
    DataItemFormData::setCellType(*categoryName, 9);
    DataItemFormData::setCellTitle(*categoryName, "课程类型");
    DataItemFormData::setPlaceholder(*categoryName, "请选择");
    DataItemFormData::setHasArrow(*categoryName, true);
    DataItemFormData::into(categoryName, *section);

    auto title = formView_->itemWithFormKey("title");
    DataItemFormData::setCellType(*title, 7);
    DataItemFormData::setCellTitle(*title, "课程标题");
    DataItemFormData::setPlaceholder(*title, "请输入，最多25个字");
    DataItemFormData::setInputMaxCnWordsCount(*title, kCourseTitleMaxWords);
    DataItemFormData::setInputChinese(*title, true);
    DataItemFormData::into(title, *section);

    auto courseDesc = formView_->itemWithFormKey("courseDesc");
    DataItemFormData::setCellType(*courseDesc, 17);
    DataItemFormData::setCellTitle(*courseDesc, "课程介绍");
    DataItemFormData::setPlaceholder(*courseDesc, "请输入");
    DataItemFormData::setSubTitle(*courseDesc, "输入课程介绍信息");
    DataItemFormData::setSubPlaceholder(*courseDesc, "请输入课程介绍...");
    DataItemFormData::setInputChinese(*courseDesc, true);
    DataItemFormData::setInputMaxCnWordsCount(*courseDesc, kCourseDescMaxWords);
    DataItemFormData::into(courseDesc, *section);

    formView_->reloadData();
    if (!toolBar_) {
        toolBar_ = UIORVEditToolbar::initWithListView(formView_);
        addSubview(toolBar_);
    }
}

void CourseModifyStep1View::selectedIndexPath(ListView& listView, ui::IndexPath indexPath)
{
    auto row = listView.dataOfIndexPath(indexPath);
    if (!row)
        return;
    const std::string key = DataItemFormData::formKey(*row);
    auto self = std::static_pointer_cast<CourseModifyStep1View>(sharedFromThis());
    if (key == "categoryName")
        ChooseCategoryViewController::openChooseCategoryViewController(
            std::weak_ptr<ChooseCategoryViewControllerDelegate>(self));
    else if (key == "businessName")
        ChooseBussinessViewController::openWithDelegate(std::weak_ptr<ChooseBussinessViewControllerDelegate>(self));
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

void CourseModifyStep1View::submitData()
{
    FormData::endEditingInWindow();
    if (formData_->hasEmptyValue())
        return;
    auto page = viewController();
    if (!page)
        return;
    Tips::showTips("处理中,请稍等...");
    auto record = DataItemFormData::itemWithUserInfo();
    record->append(formData_->getPostItem());
    record->setString(page->courseId(), "id");
    record->remove("images");
    record->setInt(1, "fromType");
    ApiRecruit::saveOrUpdateCourse(
        record, os::bindWeak(this, [](CourseModifyStep1View& step, const auto&, const DataResultPtr& reply) {
            showCourseStep1ReplyTip(*reply);
            if (reply->hasError())
                return;
            auto page = step.viewController();
            if (!page || !page->courseData())
                return;
            // The pictures are the grid's to change; the form's copy may be older.
            auto pictures = page->courseData()->getDataItemArray("pic");
            page->courseData()->append(step.formData_->getSourceData());
            page->courseData()->remove("images");
            if (pictures)
                page->courseData()->setDataItemArray(pictures, "pic");
            page->notifyDataChanged();
            page->setStepIndex(1);
        }));
}
