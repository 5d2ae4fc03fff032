#pragma once

#include "kit/data/model/DataValue.h"

#include <optional>
#include <string>

class DataResult;

// What both login pages share: the checks of what was typed, the test of a
// login reply and the recording of a login in the session's order.
namespace LoginForm {

// The alert of an action that needs a signed-in user.
inline constexpr const char* kNeedLoginAlert = "该功能需要登录后才能使用！";
inline constexpr const char* kEmptyPhoneTip = "账户名不能为空";
inline constexpr const char* kEmptyPasswordTip = "登录密码不能为空";
// Shown for a reply that says it succeeded but carries no session.
inline constexpr const char* kMalformedReplyTip = "服务器小弟开小差，返回数据格式不正确";

// The tip for trimmed inputs that must not be sent, or nothing when both are filled.
std::optional<std::string> inputError(const std::string& phone, const std::string& password);
// The reply's failure text, or nothing when it holds a session (a user id
// and a token): a reply without them would leave the last user's pair in force.
std::optional<std::string> replyError(const DataResult& reply);
// Records a successful login: phone, password, id, token, the login flag and the user record.
void recordLogin(const std::string& phone, const std::string& password, const DataItemPtr& user);

} // namespace LoginForm
