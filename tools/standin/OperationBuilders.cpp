/*
 * Builds the request handlers for lists, single records, saving, deleting, toggling and counting
 * over the school's collections. Each builder captures its configuration in a lambda, which makes
 * a fresh Reader per request; Reader pulls out parameters and keeps the first failure as the
 * reply. The lambdas check Reader's error before they use what was read, then narrow records by
 * scope, filters and the caller's class. Changes to stored data come after these checks, so a
 * refused request leaves the collection as it was.
 */
#include "OperationBuilders.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"

#include <algorithm>
#include <optional>

namespace Serve {

namespace {

// Role ids are compared as text with the user's "roleId", so these stay strings rather than
// numbers.
constexpr const char* kRoleHeadmaster = "4";
constexpr const char* kRoleClassTeacher = "5";
constexpr std::size_t kMaxIdBytes = 64;
constexpr int kMaxPageSize = 1000;

// A trailing '?' in a configured key marks the parameter as one that may be absent; the mark is
// not part of the name that is sent.
bool optional(const std::string& key)
{
    return key.ends_with('?');
}

// Gives the name used in requests and records: "title?" becomes "title", and "title" stays as it
// is.
std::string bare(const std::string& key)
{
    return optional(key) ? key.substr(0, key.size() - 1) : key;
}

DataResultPtr missing(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr malformed(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

DataResultPtr notFound()
{
    return ApiReply::failure("内容不存在或已删除");
}

// Reads the keys of one request; the first failure is kept as the reply.
class Reader {
public:
    explicit Reader(const ApiCall& call)
        : call_(call)
    {
    }

    // The text of a key the operation reads; nullopt when it is missing
    // (and required).
    std::optional<std::string> text(const std::string& key)
    {
        // The lookup needs the name without its mark, while the optional test below needs the key
        // as configured.
        std::string name = bare(key);
        if (!call_.params->hasKey(name)) {
            // An absent optional key returns nullopt with no error set, so callers that accept
            // optional keys must look at error() and not just at the missing value.
            if (!optional(key))
                fail(missing(name));
            return std::nullopt;
        }
        return call_.params->getString(name);
    }

    // An id: a plain text of a sensible length, required.
    std::optional<std::string> id(const std::string& key)
    {
        auto value = text(key);
        if (!value)
            return std::nullopt;
        // The limit counts bytes, not characters, and 64 itself still passes. An empty text counts
        // as malformed, not as missing.
        if (value->empty() || value->size() > kMaxIdBytes) {
            fail(malformed(key));
            return std::nullopt;
        }
        return value;
    }

    // A page number or size: digits only, required.
    std::optional<int> pageNumber(const std::string& key)
    {
        auto value = text(key);
        if (!value)
            return std::nullopt;
        // At most six digits means the value is 999999 or less, so std::stoi below can neither
        // overflow nor throw. Signs, spaces and an empty text are refused.
        bool digits = !value->empty() && value->size() <= 6
            && std::all_of(value->begin(), value->end(), [](char c) { return c >= '0' && c <= '9'; });
        if (!digits) {
            fail(malformed(key));
            return std::nullopt;
        }
        // Large values are lowered instead of refused: "2500" gives 1000. Zero passes through.
        return std::min(std::stoi(*value), kMaxPageSize);
    }

    // Keeps the first reply and drops later ones, so the caller hears about the earliest problem
    // in reading order.
    void fail(DataResultPtr reply)
    {
        if (!error_)
            error_ = std::move(reply);
    }
    const DataResultPtr& error() const { return error_; }

private:
    // Held by reference, so a Reader must not outlive its call; the handlers keep it as a local
    // variable.
    const ApiCall& call_;
    DataResultPtr error_;
};

// The same field name serves both for matching a record to a scope in inScope and for stamping a
// new record in save, so the two stay in step.
const char* scopeKey(Scope scope)
{
    switch (scope) {
    case Scope::user:
        return "userId";
    case Scope::school:
        return "schoolId";
    case Scope::klass:
        return "classId";
    }
    return "";
}

// Without a signed-in user this is an empty string, so a caller for whom that matters has to test
// call.user itself.
std::string callerId(const ApiCall& call)
{
    return call.user ? call.user->getString("userId") : std::string();
}

bool isClassTeacher(const ApiCall& call)
{
    return call.user && call.user->getString("roleId") == kRoleClassTeacher;
}

// The class a record belongs to: its own "classId", else its child's.
std::string recordClass(const ApiCall& call, const DataItem& record)
{
    // A "classId" that is present wins even when its text is empty; the child is looked up just
    // for records that lack the key.
    if (record.hasKey("classId"))
        return record.getString("classId");
    const std::string studentId = record.getString("studentId");
    if (studentId.empty())
        return {};
    auto child = call.school.children()->firstItemMatchesValue(studentId, "id");
    return child ? child->getString("classId") : std::string();
}

// A class teacher works in their own class: the records of another class
// are not theirs to read or change. The headmaster and the school's other
// staff work across classes.
bool withinCallersClass(const ApiCall& call, const DataItem& record)
{
    if (!isClassTeacher(call))
        return true;
    const std::string klass = recordClass(call, record);
    // A record for which no class can be found is open to every class teacher, for example a
    // school-wide one with neither class nor child.
    return klass.empty() || klass == call.user->getString("classId");
}

// The id of the scope the caller asks for, after checking that it is the
// caller's: the caller (user), the school (school), the class sent (klass).
std::optional<std::string> scopeId(const ApiCall& call, Scope scope, Reader& reader)
{
    // Every refusal here also records a reply in the reader, so a nullopt result goes with a set
    // error() and handlers can test either one.
    switch (scope) {
    case Scope::user:
        if (!call.user) {
            reader.fail(ApiReply::relogin());
            return std::nullopt;
        }
        return callerId(call);
    case Scope::school:
        if (!ownSchool(call)) {
            reader.fail(notYourSchool());
            return std::nullopt;
        }
        return call.school.schoolId();
    case Scope::klass: {
        auto classId = reader.id("classId");
        if (!classId)
            return std::nullopt;
        // The class must exist in the caller's own school before the class teacher's narrower
        // check is made.
        if (!ownSchool(call) || !call.school.classById(*classId)) {
            reader.fail(ApiReply::failure("班级信息有误"));
            return std::nullopt;
        }
        if (isClassTeacher(call) && *classId != call.user->getString("classId")) {
            reader.fail(ApiReply::failure("只能操作自己班级的内容"));
            return std::nullopt;
        }
        return classId;
    }
    }
    return std::nullopt;
}

bool inScope(const DataItem& record, Scope scope, const std::string& id)
{
    const char* key = scopeKey(scope);
    // Rows of the demo data without a school belong to the one school.
    if (scope == Scope::school && !record.hasKey(key))
        return true;
    return record.getString(key) == id;
}

// The filter keys sent with a value, each with that value.
std::optional<std::vector<std::pair<std::string, std::string>>> filterValues(
    const std::vector<std::string>& filters, Reader& reader)
{
    // An empty list and nullopt differ: the list means that no filter applies, nullopt means that
    // reading failed.
    std::vector<std::pair<std::string, std::string>> values;
    for (const auto& key : filters) {
        auto value = reader.text(key);
        if (reader.error())
            return std::nullopt;
        // A filter sent with empty text is dropped instead of matched, so it does not narrow the
        // result.
        if (value && !value->empty())
            values.emplace_back(bare(key), *value);
    }
    return values;
}

bool matches(const DataItem& record, const std::vector<std::pair<std::string, std::string>>& values)
{
    // With no values std::all_of is true, so every record matches. Otherwise each field must equal
    // its value exactly, as text.
    return std::all_of(values.begin(), values.end(),
        [&record](const auto& value) { return record.getString(value.first) == value.second; });
}

// The record of the collection with the id, when the caller may see it: a
// user-scoped record only by its writer.
DataItemPtr findRecord(const ApiCall& call, const DataItemArrayPtr& records, Scope scope, const std::string& id)
{
    // Records hidden from the caller come back as nullptr just like absent ones, so the handlers
    // answer both with the same "not found" reply.
    auto record = records->firstItemMatchesValue(id, "id");
    if (!record)
        return nullptr;
    if (scope == Scope::user && record->getString("userId") != callerId(call))
        return nullptr;
    if (!withinCallersClass(call, *record))
        return nullptr;
    return record;
}

// The headmaster may change any record, others just what they wrote. The user test comes first
// because callerId is empty without a user and would equal an empty "userId".
bool mayChange(const ApiCall& call, const DataItem& record)
{
    return call.user
        && (call.user->getString("roleId") == kRoleHeadmaster || record.getString("userId") == callerId(call));
}

} // namespace

Handler pagedList(std::string collection, Scope scope, std::vector<std::string> filters)
{
    // The configuration is captured by copy because the handler runs after this function's
    // parameters are gone.
    return [collection, scope, filters](ApiCall& call) -> DataResultPtr {
        Reader reader(call);
        auto id = scopeId(call, scope, reader);
        // Each step runs just when the one before gave a value. A step that gives none has set the
        // reader's error, so past the check below all four optionals hold values.
        auto values = id ? filterValues(filters, reader) : std::nullopt;
        auto pageNo = values ? reader.pageNumber("pageno") : std::nullopt;
        auto pageSize = pageNo ? reader.pageNumber("pagesize") : std::nullopt;
        if (reader.error())
            return reader.error();
        auto records = call.school.collection(collection);
        auto shown = DataItemArray::create();
        for (std::size_t i = 0; i < records->size(); ++i) {
            auto record = records->getItem(i);
            if (record && inScope(*record, scope, *id) && matches(*record, *values)
                && withinCallersClass(call, *record))
                shown->addObject(record);
        }
        // A page size of "0" passes the reader, so it is raised to 1 here; together with the
        // reader's cap the size lies between 1 and 1000.
        return ApiReply::rows(shown, *pageNo, std::max(*pageSize, 1));
    };
}

Handler byId(std::string collection, Scope scope, std::string idKey)
{
    return [collection, scope, idKey](ApiCall& call) -> DataResultPtr {
        Reader reader(call);
        auto id = reader.id(idKey);
        if (reader.error())
            return reader.error();
        if (!ownSchool(call))
            return notYourSchool();
        auto record = findRecord(call, call.school.collection(collection), scope, *id);
        return record ? ApiReply::detail(record) : notFound();
    };
}

Handler save(std::string collection, Scope scope, std::vector<std::string> keys)
{
    return [collection, scope, keys](ApiCall& call) -> DataResultPtr {
        Reader reader(call);
        auto records = call.school.collection(collection);
        // An empty id means a new record; a given id must lead to a record the caller can see,
        // otherwise nothing is created in its place.
        std::string id = call.param("id");
        DataItemPtr record = id.empty() ? nullptr : findRecord(call, records, scope, id);
        if (!id.empty() && !record)
            return notFound();
        if (record && !mayChange(call, *record))
            return ApiReply::failure("只能修改自己发布的内容");
        // Filled just for a new record. An edit keeps the scope it was saved with, so no scope is
        // read from the request.
        std::optional<std::string> scopeValue;
        if (!record) {
            scopeValue = scopeId(call, scope, reader);
            if (reader.error())
                return reader.error();
        }
        // All keys are read before anything is written, so a missing required key cannot leave a
        // half-changed record or an empty new one.
        std::vector<std::pair<std::string, std::string>> values;
        for (const auto& key : keys) {
            auto value = reader.text(key);
            if (reader.error())
                return reader.error();
            // An absent optional key leaves the stored field untouched, whereas one sent with
            // empty text overwrites it, unlike in filterValues.
            if (value)
                values.emplace_back(bare(key), *value);
        }
        if (!record) {
            if (auto full = refusalWhenFull(*records, "userId", callerId(call)))
                return full;
            record = DataItem::fromDictionary({
                { "id", call.school.nextId() },
                { "userId", callerId(call) },
                { "nickName", call.user ? call.user->getString("nickName") : std::string() },
                { "headImgUrl", call.user ? call.user->getString("headImgUrl") : std::string() },
                { "schoolId", call.school.schoolId() },
                { "postTime", nowText() },
                { "createDate", nowText() },
            });
            // For user and school scope this repeats a field set above; for class scope it adds
            // the "classId" that inScope and recordClass read later.
            record->setString(*scopeValue, scopeKey(scope));
            records->addObject(record, 0);
        }
        for (const auto& [key, value] : values) {
            // Pictures arrive as one text under "imgUrls" but are stored as an array under "pic";
            // other keys keep their name.
            if (key == "imgUrls")
                record->setDataItemArray(picturesFrom(value), "pic");
            else
                record->setString(value, key);
        }
        return ApiReply::detail(DataItem::fromDictionary({ { "id", record->getString("id") } }), "保存成功");
    };
}

Handler remove(std::string collection, Scope scope, std::vector<std::string> filters)
{
    return [collection, scope, filters](ApiCall& call) -> DataResultPtr {
        Reader reader(call);
        auto id = reader.id("id");
        auto values = id ? filterValues(filters, reader) : std::nullopt;
        if (reader.error())
            return reader.error();
        auto records = call.school.collection(collection);
        auto record = findRecord(call, records, scope, *id);
        // The filters must fit the record too, so an id that belongs to a record of another kind
        // is answered as not found.
        if (!record || !matches(*record, *values))
            return notFound();
        if (!mayChange(call, *record))
            return ApiReply::failure("只能删除自己发布的内容");
        records->removeObject(DataValue(record));
        return ApiReply::success("删除成功");
    };
}

Handler toggle(std::string collection, bool on, std::string countKey, std::string flagKey)
{
    return [collection, on, countKey, flagKey](ApiCall& call) -> DataResultPtr {
        Reader reader(call);
        auto id = reader.id("relatedId");
        if (reader.error())
            return reader.error();
        auto record = call.school.collection(collection)->firstItemMatchesValue(*id, "id");
        if (!record)
            return notFound();
        // The count moves just when the flag changes, so repeating a request has no further
        // effect: from 3 with the flag off, switching on gives 4, and switching on again stays at
        // 4. The floor of 0 keeps a stored count of 0 from turning negative.
        if (record->getBool(flagKey) != on) {
            record->setInt(std::max(record->getInt(countKey) + (on ? 1 : -1), 0), countKey);
            record->setBool(on, flagKey);
        }
        return ApiReply::detail(
            DataItem::fromDictionary({ { countKey, record->getInt(countKey) } }), on ? "点赞成功" : "已取消点赞");
    };
}

Handler count(std::string collection, Scope scope, std::string countKey, std::vector<std::string> filters)
{
    return [collection, scope, countKey, filters](ApiCall& call) -> DataResultPtr {
        Reader reader(call);
        auto id = scopeId(call, scope, reader);
        auto values = id ? filterValues(filters, reader) : std::nullopt;
        if (reader.error())
            return reader.error();
        auto records = call.school.collection(collection);
        int n = 0;
        for (std::size_t i = 0; i < records->size(); ++i) {
            auto record = records->getItem(i);
            // The conditional covers the whole && chain, so n grows by 1 just when all the tests
            // hold. They are the tests of pagedList and must stay the same for the count to agree
            // with the list.
            n += record && inScope(*record, scope, *id) && matches(*record, *values)
                    && withinCallersClass(call, *record)
                ? 1
                : 0;
        }
        return ApiReply::detail(DataItem::fromDictionary({ { countKey, n } }));
    };
}

} // namespace Serve
