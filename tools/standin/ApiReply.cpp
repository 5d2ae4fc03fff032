/*
 * Builds the envelopes that operations return and turns them into JSON text. Successful replies
 * grow from one base: a record or a page of rows is added to the envelope that success makes.
 * Failures are built separately with the error flag set, and the relogin reply is such a failure
 * with a fixed text and status.
 */
#include "ApiReply.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <algorithm>

namespace ApiReply {

DataResultPtr success(const std::string& message)
{
    auto envelope = DataResult::create();
    envelope->setStatusCode(kStatusOk);
    envelope->setMessage(message);
    return envelope;
}

DataResultPtr detail(const DataItemPtr& record, const std::string& message)
{
    // A null record still gives a successful envelope, only with nothing added to its detail.
    auto envelope = success(message);
    if (record)
        envelope->detailinfo()->append(*record);
    return envelope;
}

DataResultPtr rows(const DataItemArrayPtr& all, int pageNo, int pageSize)
{
    auto envelope = success();
    // A null array is answered as success without rows, and no total is set.
    if (!all)
        return envelope;
    std::size_t total = all->size();
    std::size_t first = 0;
    std::size_t count = total;
    if (pageSize > 0) {
        // The page is raised to at least 1 before the cast, since a negative number would turn
        // into a huge unsigned one.
        std::size_t page = static_cast<std::size_t>(std::max(pageNo, 1));
        // With 25 rows and a page size of 10, page 3 starts at 20 and holds 5; page 4 is clamped
        // to start at 25 and holds none.
        first = std::min(total, (page - 1) * static_cast<std::size_t>(pageSize));
        count = std::min(total - first, static_cast<std::size_t>(pageSize));
    }
    for (std::size_t i = first; i < first + count; ++i)
        envelope->items()->addObject(all->getObject(i));
    envelope->setTotalCount(total);
    return envelope;
}

DataResultPtr failure(const std::string& message, std::int32_t status)
{
    auto envelope = DataResult::create();
    envelope->setHasError(true);
    envelope->setStatusCode(status);
    envelope->setMessage(message);
    return envelope;
}

DataResultPtr relogin()
{
    return failure(kReloginMessage, kStatusRelogin);
}

std::string toJson(const DataResultPtr& envelope)
{
    // A null envelope and one the writer gives no text for take the same path to the fallback.
    std::string text = envelope ? envelope->toJSONString() : std::string();
    if (text.empty())
        text = failure("服务器数据错误")->toJSONString();
    return text;
}

} // namespace ApiReply
