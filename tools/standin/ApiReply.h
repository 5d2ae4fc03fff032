#pragma once

#include "kit/data/model/DataValue.h"

#include <cstdint>
#include <string>

// The service's reply envelopes. Every answer of the stand-in is one of these,
// written as plain JSON.
namespace ApiReply {

// Status codes the service uses.
inline constexpr std::int32_t kStatusOk = 0;
inline constexpr std::int32_t kStatusFailed = -1;
inline constexpr std::int32_t kStatusRelogin = -2;
inline constexpr std::int32_t kStatusUnknownOperation = -404;
inline constexpr std::int32_t kStatusEnrolmentFull = -268;

// The text of the relogin reply; the client recognises it by status -2 and
// the word for login in it.
inline constexpr const char* kReloginMessage = "登录已失效，请重新登录";

// A successful envelope with an empty record and no rows.
DataResultPtr success(const std::string& message = "");
// A successful envelope carrying one record.
DataResultPtr detail(const DataItemPtr& record, const std::string& message = "");
// A successful envelope carrying rows: one page of them when pageSize > 0
// (pages count from 1), all of them otherwise; "totalcount" is the number
// of all rows.
DataResultPtr rows(const DataItemArrayPtr& all, int pageNo = 0, int pageSize = 0);
// A failed envelope.
DataResultPtr failure(const std::string& message, std::int32_t status = kStatusFailed);
// The login-expired envelope.
DataResultPtr relogin();

// The JSON text of an envelope. Never empty: should the writer refuse the
// content, a plain failure envelope is written instead.
std::string toJson(const DataResultPtr& envelope);

} // namespace ApiReply
