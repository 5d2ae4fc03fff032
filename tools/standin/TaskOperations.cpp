// Home–school tasks: each class's task list as its teachers see it, one
// task with its completion figures, the parents who completed it (with their
// posts) and those who did not, the ranges a task can go to, publishing,
// deleting and pushing a task again. Everything lives in the collection
// "tasks"; the completions are kept on the task ("doneBy").
#include "OperationTable.h"

#include "ApiReply.h"
#include "DemoSchool.h"
#include "OperationHelpers.h"
#include "Tasks.h"

#include "kit/category/NSString+Misc.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/ApiPaths.h"

#include <cctype>
#include <string>

namespace {

// Answers the home–school task calls and records completions. Each handler begins by resolving its
// class or task through a shared gate that also checks the caller, and returns the gate's refusal
// unchanged if there is one. Publishing puts a task into the "tasks" collection. Tasks::markDone
// later appends completions to the task's own "doneBy" list, and the figures and the done and
// undone lists are worked out from that list on each request. Only a task sent to the whole class
// has completions; one sent to a single teacher has a status instead.
constexpr const char* kTaskCollection = "tasks";
// The value of a task's "type". saveTask derives it from the chosen range: the whole class gives
// 1, a single teacher gives 2.
constexpr int kTaskHomeSchool = 1;
constexpr int kTaskOrdinary = 2;
constexpr int kTaskNotAccepted = 1;
constexpr int kTaskMaxPageSize = 100;
// The limits are compared with std::string::size(), which counts bytes, so each allows three bytes
// per character, the UTF-8 length of a common Chinese character. A name may therefore hold 50 such
// characters, or 150 ASCII ones.
constexpr std::size_t kTaskMaxNameBytes = 50 * 3;
constexpr std::size_t kTaskMaxContentBytes = 2000 * 3;
constexpr const char* kTaskProviderRole = "9";

DataResultPtr taskMissing(const std::string& key)
{
    return ApiReply::failure("缺少参数：" + key);
}

DataResultPtr taskMalformed(const std::string& key)
{
    return ApiReply::failure("参数格式错误：" + key);
}

DataResultPtr taskGone()
{
    return ApiReply::failure("该任务不存在或已删除");
}

// School staff only: a course provider's account has no classes.
bool taskStaff(const ApiCall& call)
{
    // A call without a user counts as not staff. Handlers that have passed taskClass or taskById
    // may therefore use call.user without checking it again.
    return call.user && call.user->getString("roleId") != kTaskProviderRole;
}

// The class sent as "classId" when it is a class of the caller's school.
DataItemPtr taskClass(ApiCall& call, DataResultPtr& refusal)
{
    // Either a class is returned or `refusal` is set, never neither, so callers test the class and
    // return `refusal` as it stands.
    const std::string classId = call.param("classId");
    if (classId.empty()) {
        refusal = taskMissing("classId");
        return nullptr;
    }
    auto klass = call.school.classById(classId);
    // The null test on klass must stay ahead of getString. An unknown class and a class of another
    // school get the same reply, so the caller can't tell which it was.
    if (!ownSchool(call) || !taskStaff(call) || !klass || klass->getString("schoolId") != call.school.schoolId()) {
        refusal = notYourSchool();
        return nullptr;
    }
    return klass;
}

// The task sent as "id", of the caller's school.
DataItemPtr taskById(ApiCall& call, DataResultPtr& refusal)
{
    // Follows the same contract as taskClass: a null result always comes with `refusal` filled in.
    const std::string id = call.param("id");
    if (id.empty()) {
        refusal = taskMissing("id");
        return nullptr;
    }
    if (!taskStaff(call)) {
        refusal = notYourSchool();
        return nullptr;
    }
    auto tasks = call.school.collection(kTaskCollection);
    auto task = tasks->firstItemMatchesValue(id, "id");
    // A task of another school is answered exactly like one that doesn't exist, so its id gives
    // nothing away.
    if (!task || task->getString("schoolId") != call.school.schoolId()) {
        refusal = taskGone();
        return nullptr;
    }
    return task;
}

bool isHomeSchool(const DataItem& task)
{
    return task.getInt("type") == kTaskHomeSchool;
}

std::vector<DataItemPtr> parentsOfClass(DemoSchool& school, const std::string& classId)
{
    // The figures in taskInfo, the undone list and markDone all take a class's parents from here,
    // so they agree on who is expected to complete a task. Membership is read at the time of the
    // call, not stored with the task.
    std::vector<DataItemPtr> out;
    auto parents = school.collection("parents");
    for (std::size_t i = 0; i < parents->size(); ++i) {
        auto parent = parents->getItem(i);
        if (parent && parent->getString("classId") == classId)
            out.push_back(parent);
    }
    return out;
}

DataItemArrayPtr doneOf(DataItem& task)
{
    // Creates and attaches the list on first use, which is why the task can't be const here.
    // markDone appends through the returned list, so it has to be the one stored on the task and
    // not a copy.
    auto done = task.getDataItemArray("doneBy");
    if (!done) {
        done = DataItemArray::create();
        task.setDataItemArray(done, "doneBy");
    }
    return done;
}

bool hasDone(DataItem& task, const std::string& userId)
{
    // A completion names its parent under "userId", while the parent's own record holds the same
    // value under "id". Callers pass the parent's "id".
    return doneOf(task)->firstItemMatchesValue(userId, "userId") != nullptr;
}

// The task as the list shows it: the service keeps the completions and its
// bookkeeping to itself.
DataItemPtr taskForList(const DataItem& task)
{
    // The keys are removed from a copy. Removing them from the stored task would wipe its
    // completions and, without "schoolId", taskById would no longer find it.
    auto shown = task.copy();
    for (const char* hidden : { "doneBy", "schoolId", "repushCount" })
        shown->remove(hidden);
    return shown;
}

DataResultPtr taskListForManager(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = taskClass(call, refusal);
    if (!klass)
        return refusal;
    // Absent parameters fall back to page 1 with 10 rows. Values out of range are refused, not
    // clamped: a page size of 0 or 101 gets an error.
    const int pageNo = call.intParam("pageno", 1);
    const int pageSize = call.intParam("pagesize", 10);
    if (pageNo < 1)
        return taskMalformed("pageno");
    if (pageSize < 1 || pageSize > kTaskMaxPageSize)
        return taskMalformed("pagesize");
    auto rows = DataItemArray::create();
    auto tasks = call.school.collection(kTaskCollection);
    for (std::size_t i = 0; i < tasks->size(); ++i) {
        auto task = tasks->getItem(i);
        if (task && task->getString("classId") == klass->getString("id"))
            rows->addObject(taskForList(*task));
    }
    // The rows hold every task of the class; the page is passed along for ApiReply::rows to apply.
    return ApiReply::rows(rows, pageNo, pageSize);
}

DataResultPtr taskInfo(ApiCall& call)
{
    DataResultPtr refusal;
    auto task = taskById(call, refusal);
    if (!task)
        return refusal;
    auto detail = taskForList(*task);
    // An ordinary task gets no figures at all: the three keys are left out of the reply instead of
    // being sent as zero.
    if (isHomeSchool(*task)) {
        const auto parents = parentsOfClass(call.school, task->getString("classId"));
        // Counts over the class's present parents, not over the length of "doneBy". An entry of
        // someone who has left the class is not counted, so done never exceeds all and undoneCount
        // can't go negative.
        int done = 0;
        for (const auto& parent : parents)
            done += hasDone(*task, parent->getString("id")) ? 1 : 0;
        const int all = static_cast<int>(parents.size());
        detail->setString(std::to_string(done), "doneCount");
        detail->setString(std::to_string(all - done), "undoneCount");
        // Whole percent, rounded half up, as the service formats it.
        detail->setString(std::to_string(all == 0 ? 0 : (done * 200 + all) / (2 * all)), "doneRate");
    }
    return ApiReply::detail(detail);
}

DataResultPtr taskListDone(ApiCall& call)
{
    DataResultPtr refusal;
    auto task = taskById(call, refusal);
    if (!task)
        return refusal;
    auto rows = DataItemArray::create();
    auto done = doneOf(*task);
    for (std::size_t i = 0; i < done->size(); ++i) {
        auto entry = done->getItem(i);
        if (!entry)
            continue;
        // The parent may no longer be on record; the post is still listed, with an empty name and
        // picture.
        auto parent = call.school.collection("parents")->firstItemMatchesValue(entry->getString("userId"), "id");
        auto pictures = entry->getDataItemArray("pic");
        // A completion has no id of its own, so one is built from the task and the parent: task 12
        // done by parent 7 becomes "12-7". It stays unique within the task because markDone keeps
        // one entry per parent.
        auto post = DataItem::fromDictionary({ { "id", task->getString("id") + "-" + entry->getString("userId") },
            { "userId", entry->getString("userId") },
            { "nickName", parent ? parent->getString("nickName") : std::string() },
            { "headImgUrl", parent ? parent->getString("headImgUrl") : std::string() }, { "userType", 3 },
            { "type", 1 }, { "content", entry->getString("content") }, { "postTime", entry->getString("createTime") },
            { "createDateStr", entry->getString("createTime") } });
        post->setDataItemArray(pictures ? pictures->toJSONArray() : DataItemArray::create(), "pic");
        // The post's own praise and comments come with it; the task pages hide them.
        post->setDataItemArray(DataItemArray::create(), "praises");
        post->setDataItemArray(DataItemArray::create(), "comments");
        rows->addObject(post);
    }
    return ApiReply::rows(rows);
}

DataResultPtr taskListUndone(ApiCall& call)
{
    DataResultPtr refusal;
    auto task = taskById(call, refusal);
    if (!task)
        return refusal;
    auto rows = DataItemArray::create();
    // For an ordinary task the reply is an empty list, not an error, since no parent is expected
    // to complete it.
    if (isHomeSchool(*task)) {
        for (const auto& parent : parentsOfClass(call.school, task->getString("classId"))) {
            const std::string userId = parent->getString("id");
            if (hasDone(*task, userId))
                continue;
            rows->addObject(DataItem::fromDictionary({ { "userId", userId },
                { "nickName",
                    parent->getString("nickName").empty() ? parent->getString("name") : parent->getString("nickName") },
                { "headImgUrl", parent->getString("headImgUrl") } }));
        }
    }
    return ApiReply::rows(rows);
}

std::string teacherName(DemoSchool& school, const std::string& userId, const std::string& fallback)
{
    // The real name wins over the nickname, and the fallback serves both for an id without a user
    // and for a user with neither name.
    if (auto user = school.userById(userId)) {
        if (!user->getString("realName").empty())
            return user->getString("realName");
        if (!user->getString("nickName").empty())
            return user->getString("nickName");
    }
    return fallback;
}

// The ranges a task of the class can go to: the class's parents, then each
// of its teachers.
DataItemArrayPtr taskRanges(DemoSchool& school, const DataItem& klass)
{
    auto ranges = DataItemArray::create();
    ranges->addObject(DataItem::fromDictionary(
        { { "userId", Tasks::kWholeClass }, { "nickName", klass.getString("name") + "全体家长" } }));
    auto addTeacher = [&](const std::string& userId, const std::string& fallback) {
        // Skips ids already in the list, so a class teacher who also appears among "teachers" is
        // offered once: teacherId 7 with teachers 7 and 8 gives the whole class, 7 and 8. The
        // class teacher is added first and so comes before the others.
        if (userId.empty() || ranges->firstItemMatchesValue(userId, "userId"))
            return;
        ranges->addObject(
            DataItem::fromDictionary({ { "userId", userId }, { "nickName", teacherName(school, userId, fallback) } }));
    };
    addTeacher(klass.getString("teacherId"), std::string());
    if (auto teachers = klass.getDataItemArray("teachers")) {
        for (std::size_t i = 0; i < teachers->size(); ++i) {
            if (auto teacher = teachers->getItem(i))
                addTeacher(teacher->getString("userId"), teacher->getString("realName"));
        }
    }
    return ranges;
}

DataResultPtr taskSender(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = taskClass(call, refusal);
    if (!klass)
        return refusal;
    return ApiReply::rows(taskRanges(call.school, *klass));
}

bool isDueTime(const std::string& text)
{
    // "yyyy-MM-dd HH:mm"
    static constexpr const char* kShape = "dddd-dd-dd dd:dd";
    // With equal lengths, one index is valid in both strings below. "2024-05-01 08:30" has the 16
    // characters needed; "2024-5-1 8:30" is refused here.
    if (text.size() != std::char_traits<char>::length(kShape))
        return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The cast is needed because std::isdigit is undefined for negative values, which the
        // bytes of non-ASCII text can be where char is signed.
        const bool digit = std::isdigit(static_cast<unsigned char>(text[i])) != 0;
        if (kShape[i] == 'd' ? !digit : text[i] != kShape[i])
            return false;
    }
    return true;
}

DataResultPtr saveTask(ApiCall& call)
{
    DataResultPtr refusal;
    auto klass = taskClass(call, refusal);
    if (!klass)
        return refusal;
    // Trimming comes first, so the checks below judge the same text that is stored.
    const std::string name = NSStringMisc::trim(call.param("name"));
    const std::string content = NSStringMisc::trim(call.param("content"));
    if (name.empty())
        return taskMissing("name");
    if (content.empty())
        return taskMissing("content");
    if (name.size() > kTaskMaxNameBytes)
        return taskMalformed("name");
    if (content.size() > kTaskMaxContentBytes)
        return taskMalformed("content");
    // The due time and the courseware are optional. Left out, they are stored as empty strings;
    // when sent, they must have the right shape or name an existing courseware.
    const std::string due = call.param("dueDateStr");
    if (!due.empty() && !isDueTime(due))
        return taskMalformed("dueDateStr");
    const std::string coursewareId = call.param("coursewareId");
    if (!coursewareId.empty() && !call.school.collection("coursewares")->firstItemMatchesValue(coursewareId, "id"))
        return ApiReply::failure("该课件不存在");

    std::string range = call.param("taskUserId");
    if (range.empty())
        range = Tasks::kWholeClass;
    // Checks the range against the very list taskSender offers, so a task can't go to a teacher
    // outside the class. The matching row also supplies the receiver's name kept on the task.
    auto chosen = taskRanges(call.school, *klass)->firstItemMatchesValue(range, "userId");
    if (!chosen)
        return ApiReply::failure("发送范围有误");

    // Comes after the other checks and before nextId, so a refused call neither takes an id nor
    // adds a task.
    if (auto full = refusalWhenFull(*call.school.collection(kTaskCollection), "userId", call.user->getString("userId")))
        return full;
    const bool wholeClass = range == Tasks::kWholeClass;
    auto task = DataItem::fromDictionary({ { "id", call.school.nextId() }, { "classId", klass->getString("id") },
        { "schoolId", call.school.schoolId() }, { "userId", call.user->getString("userId") },
        { "type", wholeClass ? kTaskHomeSchool : kTaskOrdinary }, { "name", name }, { "taskContent", content },
        { "nickName", chosen->getString("nickName") }, { "taskUserId", range }, { "dueDateStr", due },
        { "coursewareId", coursewareId }, { "createTime", nowText() }, { "repushCount", 0 } });
    // Only a task for a single teacher carries "status"; on a whole-class task the key is absent.
    if (!wholeClass)
        task->setInt(kTaskNotAccepted, "status");
    task->setDataItemArray(DataItemArray::create(), "doneBy");
    call.school.collection(kTaskCollection)->addObject(task, 0);
    return ApiReply::detail(DataItem::fromDictionary({ { "id", task->getString("id") } }), "发布成功");
}

DataResultPtr deleteTask(ApiCall& call)
{
    DataResultPtr refusal;
    auto task = taskById(call, refusal);
    if (!task)
        return refusal;
    auto tasks = call.school.collection(kTaskCollection);
    // Compares the item itself, not its id, so just the task found above goes. Its completions go
    // with it, being stored on the task.
    tasks->removeIf([&](const DataValue& value) { return value.item() == task; });
    return ApiReply::success("删除成功");
}

DataResultPtr repushTask(ApiCall& call)
{
    DataResultPtr refusal;
    auto task = taskById(call, refusal);
    if (!task)
        return refusal;
    if (!isHomeSchool(*task))
        return ApiReply::failure("普通任务不能再次推送");
    // Pushing again only raises this counter; completions already recorded stay as they are.
    // taskForList hides the counter from callers.
    task->setInt(task->getInt("repushCount") + 1, "repushCount");
    return ApiReply::success("推送成功");
}

} // namespace

bool Tasks::markDone(
    DemoSchool& school, const std::string& taskId, const std::string& parentUserId, const std::string& content)
{
    // Returns false when the task is unknown, isn't a whole-class task, or the parent isn't of its
    // class; nothing is changed then.
    auto task = school.collection(kTaskCollection)->firstItemMatchesValue(taskId, "id");
    if (!task || !isHomeSchool(*task))
        return false;
    bool ofClass = false;
    for (const auto& parent : parentsOfClass(school, task->getString("classId")))
        ofClass = ofClass || parent->getString("id") == parentUserId;
    if (!ofClass)
        return false;
    // Completing a task twice succeeds without adding a second entry, and the first content and
    // time are kept. The counts and the post ids in taskListDone rely on there being one entry per
    // parent.
    if (hasDone(*task, parentUserId))
        return true;
    auto entry
        = DataItem::fromDictionary({ { "userId", parentUserId }, { "content", content }, { "createTime", nowText() } });
    entry->setDataItemArray(DataItemArray::create(), "pic");
    doneOf(*task)->addObject(entry);
    return true;
}

void addTaskOperations(OperationTable& table)
{
    using Access = OperationTable::Access;
    // The handlers check school and staff themselves, each through taskClass or taskById as its
    // first step. A handler added here needs to do the same.
    table.add(ApiPath::classgroup::getTaskListForManager, Access::Session, taskListForManager);
    table.add(ApiPath::classgroup::getTaskInfo, Access::Session, taskInfo);
    table.add(ApiPath::classgroup::getTaskListDone, Access::Session, taskListDone);
    table.add(ApiPath::classgroup::getTaskListUndone, Access::Session, taskListUndone);
    table.add(ApiPath::classgroup::getTaskSender, Access::Session, taskSender);
    table.add(ApiPath::classgroup::saveTask, Access::Session, saveTask);
    table.add(ApiPath::classgroup::deleteTask, Access::Session, deleteTask);
    table.add(ApiPath::classgroup::repushTask, Access::Session, repushTask);
}
