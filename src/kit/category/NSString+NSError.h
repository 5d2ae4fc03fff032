#pragma once

#include <exception>
#include <string>

// Texts of errors shown to people, with one replaceable fallback text.
namespace NSStringNSError {

void setUnkownErrorDescription(const std::string& text);
// "Unkown error!" until replaced.
std::string getUnkownErrorDescription();
// The localized description when not empty, else the description when not
// empty, else the fallback text.
std::string fromError(const std::string& localizedDescription, const std::string& description);
// The exception's reason (what()) when not empty, else "iOS system
// exception: %@" with the name when not empty, else the fallback text; the
// fallback text for no exception.
std::string fromException(const std::exception* exception, const std::string& name = {});

} // namespace NSStringNSError
