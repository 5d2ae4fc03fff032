#include "PasswordPair.h"

#include "kit/category/NSString+Misc.h"
#include "kit/tips/Tips.h"

PasswordPair::PasswordPair(const std::string& password, const std::string& confirm)
    : password_(NSStringMisc::trim(password))
    , confirm_(NSStringMisc::trim(confirm))
{
}

bool PasswordPair::filled() const
{
    return !password_.empty() && !confirm_.empty();
}

const char* PasswordPair::problem(const Texts& texts) const
{
    if (password_.empty())
        return texts.passwordEmpty;
    if (confirm_.empty())
        return texts.confirmEmpty;
    if (password_ != confirm_)
        return texts.mismatch;
    return nullptr;
}

bool PasswordPair::check(const Texts& texts) const
{
    const char* tip = problem(texts);
    if (tip)
        Tips::showTipsAutoHidden(tip);
    return !tip;
}
