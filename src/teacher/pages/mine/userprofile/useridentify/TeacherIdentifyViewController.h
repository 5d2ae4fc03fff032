#pragma once

#include "CertificateIdentifyViewController.h"

// "教师证认证": one photo of the teacher certificate, verify type 2.
class TeacherIdentifyViewController : public CertificateIdentifyViewController {
public:
    static constexpr const char* kSavedNotify = "TeacherIdentifyViewControllerNotify";

    std::string className() const override { return "TeacherIdentifyViewController"; }

    std::int32_t verifyType() const override { return 2; }
    std::string pageTitle() const override { return "教师证认证"; }
    std::string photoKey() const override { return "teacherImageUrl"; }
    std::string headerTips() const override { return "请提交在有效期内的教师证的照片，需保证头像及文字清晰可见。"; }
    std::string savedNotify() const override { return kSavedNotify; }

    void loadTeacherIdentifyData() { loadIdentifyData(); }
};
