#pragma once

#include "CertificateIdentifyViewController.h"

// "专业资质认证": one photo of the professional qualification, verify type 3.
class ProfessionalIdentifyViewController : public CertificateIdentifyViewController {
public:
    static constexpr const char* kSavedNotify = "ProfessionalIdentifyViewControllerNotify";

    std::string className() const override { return "ProfessionalIdentifyViewController"; }

    std::int32_t verifyType() const override { return 3; }
    std::string pageTitle() const override { return "专业资质认证"; }
    std::string photoKey() const override { return "professionImageUrl"; }
    std::string headerTips() const override
    {
        return "请提交在有效期内的专业资质认证的照片，需保证头像及文字清晰可见。";
    }
    std::string savedNotify() const override { return kSavedNotify; }
};
