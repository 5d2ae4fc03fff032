#include "RetrievePasswordStep1View.h"

#include "RetrievePasswordViewController.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/encode/Base64.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"
#include "platform/services/PhoneNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInputTraits.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"
#include "teacher/pages/account/AccountSession.h"

std::shared_ptr<RetrievePasswordStep1View> RetrievePasswordStep1View::create()
{
    return makeStep<RetrievePasswordStep1View>();
}

void RetrievePasswordStep1View::build()
{
    const double w = beginStep();
    auto delegate = inputDelegate();

    mobileInput_ = ViewUtil::inputPhone("请输入账户手机号", { w - 20, 50 }, delegate);
    mobileInput_->setFrame({ 10, 0, w - 20, 50 });
    addSubview(mobileInput_);
    auto first = AccountSession::blueLine(w - 10, 10, mobileInput_->frame().maxY());
    addSubview(first);

    verifyCodeInput_ = ViewUtil::inputNormal("请输入右图验证码", { w - 150, 50 }, delegate);
    verifyCodeInput_->setFrame({ 10, first->frame().maxY(), w - 150, 50 });
    addSubview(verifyCodeInput_);
    const double codeMid = verifyCodeInput_->frame().midY();
    verifyCodeImageView_ = ui::ImageView::create({ verifyCodeInput_->frame().maxX(), codeMid - 15, 60, 30 });
    verifyCodeImageView_->setBackgroundColor(ui::Color::hex(0xE5E5E5));
    verifyCodeImageView_->layer().cornerRadius = 1;
    verifyCodeImageView_->setClipsToBounds(true);
    addSubview(verifyCodeImageView_);
    changeVerifyCodeButton_ = ViewUtil::buttonSmoothBlue(
        "换一张", { 60, 30 }, os::bindWeak(this, &RetrievePasswordStep1View::changeVerifyCodeImage));
    changeVerifyCodeButton_->setFrame({ verifyCodeImageView_->frame().maxX() + 10, codeMid - 15, 60, 30 });
    addSubview(changeVerifyCodeButton_);
    auto second = AccountSession::blueLine(w, 0, verifyCodeInput_->frame().maxY());
    addSubview(second);

    submitButton_
        = addOrangeButton("下一步", second->frame().maxY(), os::bindWeak(this, &RetrievePasswordStep1View::submitData));
    submitButton_->setEnabled(false);
    endStep(submitButton_->frame().maxY());

    observeText(nullptr, os::bindWeak(this, &RetrievePasswordStep1View::textFieldDidChanged));
    changeVerifyCodeImage();
}

void RetrievePasswordStep1View::setPhone(const std::string& phone)
{
    mobileInput_->setText(phone);
    updateSubmitButtonStatus();
}

void RetrievePasswordStep1View::textFieldDidChanged(const os::Notification&)
{
    updateSubmitButtonStatus();
}

void RetrievePasswordStep1View::updateSubmitButtonStatus()
{
    submitButton_->setEnabled(
        !NSStringMisc::trim(mobileInput_->text()).empty() && !NSStringMisc::trim(verifyCodeInput_->text()).empty());
}

void RetrievePasswordStep1View::changeVerifyCodeImage()
{
    imgVerifyString_.reset();
    submitButton_->setEnabled(false);
    changeVerifyCodeButton_->setEnabled(false);
    if (validateImgLoader_) {
        validateImgLoader_->stopLoading();
        validateImgLoader_.reset();
    }
    const unsigned request = ++verifyImageRequest_;
    loadingVerifyImage_ = true;
    validateImgLoader_ = ApiUser::getValidateImg(os::bindWeak(
        this, [request](RetrievePasswordStep1View& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
            // A reply of a request that was replaced is not this view's any more.
            if (request != self.verifyImageRequest_)
                return;
            self.onVerifyImage(reply);
        }));
}

void RetrievePasswordStep1View::onVerifyImage(const DataResultPtr& reply)
{
    validateImgLoader_.reset();
    loadingVerifyImage_ = false;
    updateSubmitButtonStatus();
    changeVerifyCodeButton_->setEnabled(true);
    if (!reply)
        return;
    if (reply->hasError()) {
        Tips::showTipsAutoHidden(reply->message());
        return;
    }
    const auto& detail = reply->detailinfo();
    const std::string code = detail ? detail->getString("code") : std::string();
    if (code.size() <= 2)
        return;
    auto bytes = decodeString(code);
    if (!bytes || bytes->empty())
        return;
    auto picture = ui::Image::decode(*bytes);
    if (!picture)
        return;
    verifyCodeImageView_->setImage(picture);
    imgVerifyString_ = detail->getString("verify");
}

void RetrievePasswordStep1View::submitData()
{
    const std::string phone = services::PhoneNumber::normalized(mobileInput_->text());
    const std::string code = NSStringMisc::trim(verifyCodeInput_->text());
    if (phone.empty()) {
        Tips::showTipsAutoHidden("手机号不能为空");
        return;
    }
    if (code.empty()) {
        Tips::showTipsAutoHidden("验证码不能为空");
        return;
    }
    Tips::showTips(AccountSession::kBusyTip);
    ApiUser::validateImgCode(phone, code, imgVerifyString_,
        os::bindWeak(
            this, [phone](RetrievePasswordStep1View& self, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                AccountWizardViewController::phoneChecked(self.viewController_, phone, reply);
            }));
}
