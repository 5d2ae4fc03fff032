#include "SmsCodeForm.h"

#include "AccountSession.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/tips/Tips.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/TextField.h"
#include "shared/api/ApiUser.h"
#include "shared/util/ViewUtil.h"

std::string SmsCodeForm::againTitle(int remaining)
{
    return "重新获取(" + std::to_string(remaining) + ")";
}

std::shared_ptr<SmsCodeForm> SmsCodeForm::create(
    Code code, std::string waitTip, std::weak_ptr<ui::Button> sendButton, SmsCodeCountdown::Title countingTitle)
{
    return std::make_shared<SmsCodeForm>(code, std::move(waitTip), std::move(sendButton), std::move(countingTitle));
}

SmsCodeForm::SmsCodeForm(
    Code code, std::string waitTip, std::weak_ptr<ui::Button> sendButton, SmsCodeCountdown::Title countingTitle)
    : code_(code)
    , waitTip_(std::move(waitTip))
    , countdown_(SmsCodeCountdown::create(std::move(sendButton), std::move(countingTitle), kSendTitle))
{
}

SmsCodeForm::PhoneRows SmsCodeForm::phoneRows(
    double width, std::weak_ptr<ui::TextFieldDelegate> delegate, std::function<void()> onSend)
{
    PhoneRows rows;
    rows.phoneField = ViewUtil::inputPhone("请输入手机号", { width - 70, 49 }, delegate);
    rows.phoneRow = AccountSession::labelledRow(10, width, "手机号 :", 60, rows.phoneField, width - 70);
    rows.codeButton = ViewUtil::buttonOrange("获取验证码", { 86, 43 }, std::move(onSend));
    rows.codeButton->setFrame({ width - 1 - 86, rows.phoneField->frame().midY() - 21.5, 86, 43 });
    rows.phoneRow->addSubview(rows.codeButton);

    rows.codeField = ViewUtil::inputNumber("请输入验证码", { width - 78, 49 }, delegate);
    rows.codeRow = AccountSession::labelledRow(
        rows.phoneRow->frame().maxY() + 1, width, "验证码 :", 60, rows.codeField, width - 78);
    return rows;
}

bool SmsCodeForm::filled(const std::string& text, const char* missingTip)
{
    if (!text.empty())
        return true;
    Tips::showTipsAutoHidden(missingTip);
    return false;
}

void SmsCodeForm::send(const std::string& phone)
{
    Tips::showTips(waitTip_);
    auto sent = os::bindWeak(this, [](SmsCodeForm& form, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
        if (!reply)
            return;
        Tips::showTipsAutoHidden(reply->message());
        if (!reply->hasError())
            form.countdown_->start();
    });
    if (code_ == Code::Register)
        ApiUser::sendRegisterCode(phone, std::move(sent));
    else
        ApiUser::sendCode(phone, std::move(sent));
}

void SmsCodeForm::check(const std::string& phone, const std::string& code, Verified verified)
{
    ApiUser::validateCode(phone, code,
        os::bindWeak(this,
            [verified = std::move(verified)](
                SmsCodeForm& form, const DataSilentLoaderPtr&, const DataResultPtr& reply) {
                if (!reply)
                    return;
                Tips::showTipsAutoHidden(reply->message());
                if (reply->hasError())
                    return;
                form.countdown_->stop();
                const auto& detail = reply->detailinfo();
                verified(detail ? detail->getString("userId") : std::string(),
                    detail ? detail->getString("userToken") : std::string());
            }));
}
