#include "AddLiveListViewController.h"

#include "LiveListViewController.h"
#include "LiveSourceViewController.h"

#include "kit/category/NSString+Conversion.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/net/MultiPartRequest.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiUpload.h"
#include "shared/api/ApiVideo.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/image/ImageMine.h"

#include "platform/os/DateFormatter.h"
#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/os/RunLoop.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"

#include <chrono>

namespace {

constexpr const char* kLiveTimeOrderTip = "结束时间不能早于开始时间";
constexpr const char* kLiveUploadingTip = "图片上传中，请稍候";

// The times are written "yyyy-MM-dd HH:mm" by the date-and-time rows; the
// kit's general reader serves for anything else.
std::optional<os::DateFormatter::Date> readLiveTime(const std::string& text)
{
    if (auto date = os::DateFormatter("yyyy-MM-dd HH:mm").parse(text))
        return date;
    return NSStringConversion::toDate(text);
}

struct LiveFormRow {
    const char* key;
    std::int32_t type;
    const char* title;
    const char* placeholder;
    const char* emptyTip;
};

// The date-and-time rows are type 22: they write a date with its time of
// day, which the time-order check and the server both need.
constexpr LiveFormRow kLiveFormRows[] = {
    { "title", 4, "直播内容", "请输入直播内容", "请输入直播内容" },
    { "imgUrl", 11, "直播首屏图片", "请选择直播首屏图片", "请选择直播首屏图片" },
    { "startTime", 22, "开始时间", "请输入开始时间", "请输入直播开始时间" },
    { "endTime", 22, "结束时间", "请输入结束时间", "请输入直播结束时间" },
};

} // namespace

void AddLiveListViewController::init()
{
    BaseViewController::init();
    registerForKeyboardNotifications();
    formView_ = FormView::create();
    formData_ = formView_->formData();
    setupFormSetting();
}

void AddLiveListViewController::setupFormSetting()
{
    for (const LiveFormRow& row : kLiveFormRows)
        formData_->bindKey(row.key, std::string(row.emptyTip));
}

void AddLiveListViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("直播单");
    const ui::Rect bounds = view()->bounds();
    formView_->setFrame({ 0, 0, bounds.width(), bounds.height() - kButtonBarHeight });
    formView_->setCtrl(os::sharedSelf(this));
    view()->addSubview(formView_);
    createBtn();
    setUpFormData();
}

void AddLiveListViewController::setUpFormData()
{
    formView_->clearFormItems();
    auto section = formView_->formSection();
    // The pickers start at the run loop's moment, as every time above the platform does.
    const auto now = os::DateFormatter::fromMillis(os::Environment::current().runLoop().wallTime() * 1000);
    for (const LiveFormRow& wanted : kLiveFormRows) {
        auto row = formView_->itemWithFormKey(wanted.key);
        DataItemFormData::setCellTitle(*row, wanted.title);
        DataItemFormData::setCellType(*row, wanted.type);
        DataItemFormData::setPlaceholder(*row, wanted.placeholder);
        const std::string key = wanted.key;
        if (key == "title") {
            DataItemFormData::setInputMaxCnWordsCount(*row, 50);
            DataItemFormData::setInputChinese(*row, true);
        } else if (key == "imgUrl") {
            DataItemFormData::setCellImageCropRate(*row, 0.5625);
            DataItemFormData::setCellImage(*row, ImageMine::mine_mom_circle_headpic());
            DataItemFormData::setUploadImageType(*row, kCoverUploadType);
        } else {
            DataItemFormData::setCellMinimumDate(*row, now);
            DataItemFormData::setCellDefaultDate(*row, now);
            if (key == "startTime")
                DataItemFormData::setInputNumeric(*row, true);
        }
        DataItemFormData::into(row, *section);
    }
    formView_->reloadData();
}

void AddLiveListViewController::createBtn()
{
    const ui::Rect bounds = view()->bounds();
    buttonBar_ = ui::View::create({ 0, bounds.height() - kButtonBarHeight, bounds.width(), kButtonBarHeight });
    buttonBar_->setBackgroundColor(ui::Color::clear());
    submitBtn_ = ui::Button::create(ui::ButtonType::Custom, { 10, 10, bounds.width() - 20, 45 });
    submitBtn_->layer().cornerRadius = 20;
    submitBtn_->setClipsToBounds(true);
    submitBtn_->setBackgroundColor(NSStringConversion::toColor("#00D186"));
    submitBtn_->setTitle("发表");
    submitBtn_->setTitleColor(ui::Color::white());
    submitBtn_->addTarget(ui::ControlEvent::TouchUpInside,
        os::bindWeak(this, [](AddLiveListViewController& page) { page.submitData(); }));
    buttonBar_->addSubview(submitBtn_);
    view()->addSubview(buttonBar_);
}

void AddLiveListViewController::onCellImageChanged(const DataItemPtr& row)
{
    if (!row)
        return;
    auto picture = DataItemFormData::cellImage(*row);
    if (!picture)
        return;
    const std::string bytes = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(picture));
    if (bytes.empty())
        return;
    ++uploading_;
    ApiUpload::getImageUrl(kCoverUploadType, DataBytes(bytes.begin(), bytes.end()),
        os::bindWeak(
            this, [](AddLiveListViewController& page, const MultiPartRequestPtr&, const DataResultPtr& result) {
                --page.uploading_;
                if (!result || result->hasError()) {
                    Tips::showTipsAutoHidden(result ? result->message() : std::string());
                    return;
                }
                auto info = result->detailinfo();
                const std::string url = info ? info->getString("imgUrl") : std::string();
                if (!url.empty())
                    page.imgUrl_ = url;
            }));
}

void AddLiveListViewController::submitData()
{
    if (formData_->hasEmptyValue())
        return;
    view()->endEditing(true);
    // The picked cover is still on its way: sending now would drop it without a word.
    if (uploading_ > 0) {
        Tips::showTipsAutoHidden(kLiveUploadingTip);
        return;
    }
    auto post = formData_->getPostItem();
    const std::string title = post->getString("title");
    const std::string startTime = post->getString("startTime");
    const std::string endTime = post->getString("endTime");
    const auto start = readLiveTime(startTime);
    const auto end = readLiveTime(endTime);
    if (start && end && *end < *start) {
        Tips::showTipsAutoHidden(kLiveTimeOrderTip);
        return;
    }
    submitBtn_->setEnabled(false);
    Tips::showTips("创建直播中，请稍候...");
    ApiVideo::createLssVideo(title, imgUrl_, startTime, endTime,
        os::bindWeak(
            this, [post](AddLiveListViewController& page, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (!result || result->hasError()) {
                    // The button stays disabled: the page is opened again to try once more.
                    Tips::showTipsAutoHidden(result ? result->message() : std::string());
                    return;
                }
                Tips::hiddenAllTips();
                auto record = result->detailinfo() ? result->detailinfo() : std::make_shared<DataItem>();
                record->append(*post);
                os::Environment::current().notificationCenter().post(
                    LiveListViewController::kRefreshLiveListViewController);
                page.gotoLive(record);
            }));
}

void AddLiveListViewController::gotoLive(const DataItemPtr& record)
{
    LiveSourceViewController::openLiveSourceViewController(sharedController(), record);
}

void AddLiveListViewController::onKeyboardWillShow(double keyboardHeight)
{
    layoutForKeyboard(keyboardHeight);
}

void AddLiveListViewController::onKeyboardWillHidden()
{
    layoutForKeyboard(0);
}

void AddLiveListViewController::layoutForKeyboard(double keyboardHeight)
{
    const ui::Rect bounds = view()->bounds();
    const ui::Rect form = formView_->frame();
    formView_->setFrame({ form.x(), form.y(), form.width(), bounds.height() - kButtonBarHeight - keyboardHeight });
    const ui::Rect bar = buttonBar_->frame();
    buttonBar_->setFrame({ bar.x(), formView_->frame().maxY(), bar.width(), bar.height() });
}
