#include "ShootMedicineViewController.h"

#include "MedicinePhotos.h"

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "kit/util/UIImage+ORV.h"
#include "platform/media/Camera.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationItem.h"
#include "shared/api/ApiUpload.h"
#include "shared/api/Apimornexamina.h"
#include "shared/pages/media/CaptureSessionManager.h"
#include "shared/pages/media/ContinuousCaptureView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/TwoTitleView.h"

namespace {

// Medicine photos are stored under their own upload type.
constexpr std::int32_t kMedicinePhotoUploadType = 10;

} // namespace

std::shared_ptr<ShootMedicineViewController> ShootMedicineViewController::showShootMedicine(
    const std::shared_ptr<ui::ViewController>& from, const std::weak_ptr<ShootMedicineDelegate>& delegate,
    const DataItemPtr& detail)
{
    auto page = create<ShootMedicineViewController>();
    page->detail_ = detail ? detail : DataItem::create();
    page->delegate_ = delegate;
    page->setShowNavBar(true);
    page->showBaseViewController(from);
    return page;
}

ShootMedicineViewController::~ShootMedicineViewController() = default;

const std::shared_ptr<media::Camera>& ShootMedicineViewController::camera() const
{
    return capture_->captureManager().session();
}

const std::shared_ptr<ui::Button>& ShootMedicineViewController::shutter() const
{
    return capture_->shutterButton();
}

void ShootMedicineViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto v = view();
    const double W = v->frame().width();
    const double H = v->frame().height();
    twoTitle_ = TwoTitleView::showTwoTitle(navigationItem(), "药品拍摄", detail_);
    items_ = DataItemArray::create();

    // The still camera: a square preview as wide as the page under its
    // 36-point band, over a band holding the shutter.
    auto weak = os::weakSelf(this);
    capture_ = ContinuousCaptureView::create({ 0, H - (W + 72), W, W + 72 });
    capture_->setDelegate(weak.lock());
    v->addSubview(capture_);

    photos_ = MedicinePhotos::initWithFrame({ 0, 6, W, H - (W + 72) - 12 });
    photos_->setShowTips(true);
    photos_->setAutoScroll(true);
    v->addSubview(photos_);

    auto makeButton = [&](const char* title, double x, void (ShootMedicineViewController::*action)()) {
        auto button = ui::Button::create(ui::ButtonType::Custom, { x, H - 36, W * 0.25, 36 });
        button->setBackgroundColor(ui::Color::clear());
        button->setTitle(std::string(title));
        button->setTitleColor(ui::Color::white());
        button->addTarget(ui::ControlEvent::TouchUpInside, [weak, action] {
            if (auto self = weak.lock())
                ((*self).*action)();
        });
        v->addSubview(button);
    };
    makeButton("取消", 0, &ShootMedicineViewController::onCancel);
    makeButton("确认", W - W * 0.25, &ShootMedicineViewController::onOK);
}

void ShootMedicineViewController::takePicture()
{
    capture_->takePicture();
}

void ShootMedicineViewController::didTakePicture(ui::ImagePtr picture)
{
    if (!picture)
        return;
    // Shots still uploading count once their uploads finish.
    if (int(items_->size()) >= kMaxPhotos) {
        Tips::showTipsAutoHidden("已拍满9张");
        return;
    }
    Tips::showTips("图片上传中，请稍候...");
    const std::string jpeg = UIImageORV::postImageData(UIImageORV::croppedNetworkPostImage(picture));
    ++uploading_;
    ApiUpload::getImageUrl(kMedicinePhotoUploadType, DataBytes(jpeg.begin(), jpeg.end()),
        os::bindWeak(
            this, [jpeg](ShootMedicineViewController& self, const MultiPartRequestPtr&, const DataResultPtr& result) {
                --self.uploading_;
                if (!result || result->hasError()) {
                    Tips::showTipsAutoHidden(result ? result->message() : std::string());
                    return;
                }
                Tips::hiddenAllTips();
                auto photo = DataItem::create();
                photo->setObject(DataValue(DataBytes(jpeg.begin(), jpeg.end())), "imgObj");
                photo->setString(result->detailinfo()->getString("imgUrl"), "imgUrl");
                self.items_->addObject(photo);
                self.photos_->setupPhotos(self.items_, true);
            }));
}

void ShootMedicineViewController::onOK()
{
    if (items_->size() == 0) {
        Tips::showTipsAutoHidden("请最少拍摄1张");
        return;
    }
    if (saving_)
        return;
    std::string urls;
    for (std::size_t i = 0; i < items_->size(); ++i) {
        const std::string url = items_->getItem(i)->getString("imgUrl");
        if (url.empty())
            continue;
        if (!urls.empty())
            urls += ",";
        urls += url;
    }
    saving_ = true;
    Tips::showTips("保存中...");
    auto items = items_;
    auto weak = os::weakSelf(this);
    Apimornexamina::saveMedRecordByHealth(detail_->getString("studentId"), detail_->getString("classId"),
        UserInfo::schoolId(), urls, [weak, items](const DataSilentLoaderPtr&, const DataResultPtr& result) {
            Tips::hiddenAllTips();
            auto self = weak.lock();
            if (!self)
                return;
            self->saving_ = false;
            // A record the service did not keep is not handed on: the dose
            // would otherwise be confirmed without its photos stored.
            if (!result || result->hasError()) {
                Tips::showTipsAutoHidden(result && !result->message().empty() ? result->message() : "保存失败");
                return;
            }
            if (auto delegate = self->delegate_.lock())
                delegate->onShootMedicine(items);
            self->onClose(true);
        });
}

void ShootMedicineViewController::onCancel()
{
    closeViewController(true);
}

void ShootMedicineViewController::closeViewController(bool animated)
{
    if (items_->size() == 0) {
        onClose(animated);
        return;
    }
    Tips::showConfirm("确认不添加此药品吗？",
        os::bindWeak(this, [animated](ShootMedicineViewController& self) { self.onClose(animated); }));
}

void ShootMedicineViewController::onClose(bool animated)
{
    if (closed_)
        return;
    closed_ = true;
    photos_->setHidden(true);
    // The camera stops with the page, not only when the page is released.
    if (auto camera = capture_ ? capture_->captureManager().session() : nullptr)
        camera->stop();
    BaseViewController::closeViewController(animated);
}
