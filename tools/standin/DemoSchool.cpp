/*
 * Reads a folder of JSON files into lists of records, checks their shape, and answers lookups over
 * them by id, phone number, class and school. Loading comes first: it fills the typed members and
 * a map of collections that holds the same lists by name, so a change made through either shows in
 * both. Records that depend on others are then derived, and setting the base address rewrites the
 * server paths inside the loaded data. The lookups dereference the loaded members without checks,
 * so they need a successful load. Uploads, install ids and fresh ids live in memory beside the
 * data.
 */
#include "DemoSchool.h"

#include "CheckText.h"
#include "DemoViews.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/parser/DataJson.h"
#include "platform/services/PhoneNumber.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace {

// Devices remembered at most; beyond that the list starts again.
constexpr std::size_t kMaxInstallIds = 1024;
// Data files larger than this are refused.
constexpr std::streamsize kMaxFileSize = 4 * 1024 * 1024;
// A string counts as an address of this server only when it starts with one of these prefixes, so
// "img/a.png" without the leading slash stays as written.
constexpr const char* kPicturePrefix = "/img/";
constexpr const char* kClipPrefix = "/media/";
constexpr const char* kFilePrefix = "/files/";
// The product's web pages, served by the stand-in too.
constexpr const char* kWebPagePrefix = "/1/html?";

// Every empty result comes with a text in error, and a successful read leaves error untouched. The
// size limit is inclusive: 4194304 bytes pass, one more is refused.
std::optional<DataValue> readJsonFile(const std::string& path, std::string& error)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    if (text.str().size() > static_cast<std::size_t>(kMaxFileSize)) {
        error = path + " is too large";
        return std::nullopt;
    }
    auto value = DataJson::parse(text.str());
    if (!value)
        error = path + " is not valid JSON";
    return value;
}

// A value that holds no list becomes a new empty one, so members filled through here are never
// null and can be looped over unchecked.
DataItemArrayPtr arrayOf(const DataValue& value)
{
    auto list = value.array();
    return list ? list : DataItemArray::create();
}

// Tests that the keys are present, not that their values are filled. An empty list passes and a
// missing row fails, which is why later loops over these lists may use a row without testing it.
bool everyRowHas(const DataItemArray& list, std::initializer_list<const char*> keys)
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        auto row = list.getItem(i);
        if (!row)
            return false;
        for (const char* key : keys) {
            if (!row->hasKey(key))
                return false;
        }
    }
    return true;
}

} // namespace

// Returns nothing on success and the error text on failure. The members are assigned before the
// rows are checked, so after an error the school may be partly replaced and must not be served.
std::optional<std::string> DemoSchool::load(const std::string& folder, const std::string& now)
{
    std::string error;
    // Each file is read only if the one before it succeeded, so error keeps the first failure and
    // testing messages covers all five. If users.json is missing, the last three are never opened
    // and the text names users.json.
    auto school = readJsonFile(folder + "/school.json", error);
    auto users = school ? readJsonFile(folder + "/users.json", error) : std::nullopt;
    auto home = users ? readJsonFile(folder + "/home.json", error) : std::nullopt;
    auto posts = home ? readJsonFile(folder + "/posts.json", error) : std::nullopt;
    auto messages = posts ? readJsonFile(folder + "/messages.json", error) : std::nullopt;
    if (!messages)
        return error;
    // The inner "school" object is required here because the id, name and logo are later read from
    // it unchecked.
    if (!school->item() || !school->item()->getDataItem("school") || !home->item())
        return std::string("school.json and home.json must hold objects");
    if (!users->array() || !posts->array() || !messages->array())
        return std::string("users.json, posts.json and messages.json must hold arrays");

    school_ = school->item()->getDataItem("school");
    classes_ = arrayOf(school->item()->getObject("classes"));
    children_ = arrayOf(school->item()->getObject("children"));
    users_ = users->array();
    modules_ = arrayOf(home->item()->getObject("modules"));
    adverts_ = arrayOf(home->item()->getObject("adverts"));
    posts_ = posts->array();
    conversations_ = messages->array();
    if (!everyRowHas(*users_, { "userId", "phone", "password" }))
        return std::string("every user needs userId, phone and password");
    if (!everyRowHas(*classes_, { "id", "name" }) || !everyRowHas(*children_, { "id", "classId", "name" })
        || !everyRowHas(*modules_, { "id", "value" }) || !everyRowHas(*posts_, { "id", "type", "title" })
        || !everyRowHas(*conversations_, { "groupType", "id", "name" }))
        return std::string("a class, child, module, post or conversation lacks its id or name");

    // Assigning the whole map also drops collections of an earlier load, so the name check in
    // loadCollections sees just these seven names.
    collections_ = {
        { "users", users_ },
        { "classes", classes_ },
        { "children", children_ },
        { "modules", modules_ },
        { "adverts", adverts_ },
        { "posts", posts_ },
        { "conversations", conversations_ },
    };
    // This must run before the derivation, which reads collections such as "parents" and
    // "comments". Asking for an absent collection creates an empty one, and parents.json would
    // then be refused as a name already taken.
    if (auto failed = loadCollections(folder))
        return failed;
    DemoViews::derive(*this, now);

    // Gives each loaded account a list, empty if it has none, so callers can add periods directly.
    // If a userId occurs twice, the later row's periods win.
    noDisturb_.clear();
    for (std::size_t i = 0; i < users_->size(); ++i) {
        auto user = users_->getItem(i);
        auto periods = user->getDataItemArray("noDisturbTimes");
        noDisturb_[user->getString("userId")] = periods ? periods : DataItemArray::create();
    }
    return std::nullopt;
}

std::optional<std::string> DemoSchool::loadCollections(const std::string& folder)
{
    static const std::set<std::string> kFixedFiles { "school", "users", "home", "posts", "messages" };
    std::error_code error;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const auto& path = entry.path();
        if (entry.is_regular_file(error) && path.extension() == ".json" && !kFixedFiles.contains(path.stem().string()))
            files.push_back(path);
    }
    // A folder that cannot be opened makes the loop above run zero times, so this test is what
    // tells it from a folder without further files.
    if (error)
        return "cannot list " + folder;
    // Directory order is unspecified; sorting makes the same bad file the first one reported on
    // every run.
    std::sort(files.begin(), files.end());
    for (const auto& path : files) {
        std::string name = path.stem().string();
        // A name already taken is refused rather than replaced: classes.json fails here because
        // "classes" came from school.json, and replacing it would part the map from classes_.
        if (!CheckText::isPlainName(name) || collections_.contains(name))
            return path.string() + " is not a collection name";
        std::string failed;
        auto value = readJsonFile(path.string(), failed);
        if (!value)
            return failed;
        if (!value->array() || !everyRowHas(*value->array(), { "id" }))
            return path.string() + " must hold a list of records with an id";
        collections_[name] = value->array();
    }
    return std::nullopt;
}

// Call this after load, since it changes the loaded records in place. An expanded address no
// longer starts with a known prefix, so a later call with another base leaves it alone. The
// school's own record is expanded separately because it is in no collection.
void DemoSchool::setBaseUrl(const std::string& baseUrl)
{
    baseUrl_ = baseUrl;
    expandAddresses(*school_);
    for (auto& [name, list] : collections_)
        expandAddresses(*list);
}

// The new list is stored under the name before it is returned, so records added to it are kept and
// the name appears in collectionNames from then on. That insertion is why the method is not const.
DataItemArrayPtr DemoSchool::collection(const std::string& name)
{
    auto& list = collections_[name];
    if (!list)
        list = DataItemArray::create();
    return list;
}

std::vector<std::string> DemoSchool::collectionNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : collections_)
        names.push_back(entry.first);
    return names;
}

// Walks nested records and lists to any depth. The full address is built as a new string before
// setString replaces the value that text still views.
void DemoSchool::expandAddresses(DataItem& item) const
{
    for (const auto& key : item.allKeys()) {
        const DataValue* value = item.find(key);
        if (std::optional<std::string_view> text = value->string(); text
            && (text->starts_with(kPicturePrefix) || text->starts_with(kClipPrefix) || text->starts_with(kFilePrefix)
                || text->starts_with(kWebPagePrefix)))
            item.setString(baseUrl_ + std::string(*text), key);
        else if (auto nested = value->item())
            expandAddresses(*nested);
        else if (auto list = value->array())
            expandAddresses(*list);
    }
}

void DemoSchool::expandAddresses(DataItemArray& list) const
{
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (auto item = list.getItem(i))
            expandAddresses(*item);
    }
}

std::string DemoSchool::schoolId() const
{
    return school_->getString("id");
}

std::string DemoSchool::schoolName() const
{
    return school_->getString("name");
}

std::string DemoSchool::schoolLogoUrl() const
{
    return school_->getString("logoUrl");
}

DataItemPtr DemoSchool::userByPhone(const std::string& phone) const
{
    // Numbers compare in their one form, however the account's number and
    // the one asked for were typed.
    const std::string wanted = services::PhoneNumber::normalized(phone);
    // Without this test, an account whose own number normalises to nothing would match an unusable
    // number.
    if (wanted.empty())
        return nullptr;
    for (std::size_t i = 0; i < users_->size(); ++i) {
        auto user = users_->getItem(i);
        if (user && services::PhoneNumber::normalized(user->getString("phone")) == wanted)
            return user;
    }
    return nullptr;
}

DataItemPtr DemoSchool::userById(const std::string& userId) const
{
    return userId.empty() ? nullptr : users_->firstItemMatchesValue(userId, "userId");
}

// Copies named fields into a new record instead of removing private ones, so a field added to the
// accounts stays hidden until it is listed here.
DataItemPtr DemoSchool::publicRecord(const DataItem& user) const
{
    auto record = DataItem::create();
    record->setString(user.getString("userId"), "userId");
    record->setString(user.getString("nickName"), "nickName");
    record->setString(user.getString("realName"), "realName");
    record->setString(user.getString("phone"), "phone");
    record->setString(user.getString("roleId"), "roleId");
    record->setString(user.getString("headImgUrl"), "headImgUrl");
    // Tested before isMember, which is false for providers too and would lose the institution's
    // name. A claim still pending is shown as well; institutionOf is what withholds it.
    if (std::string providerId = user.getString("providerId"); !providerId.empty()) {
        // A course provider's account belongs to an institution, not to the
        // school: without a school the client opens the provider's tab bar.
        record->setString(providerId, "providerId");
        record->setString(user.getString("providerName"), "providerName");
        for (const char* key : { "schoolId", "schoolName", "classId", "studentId", "studentName" })
            record->setString("", key);
        record->setInt(0, "studentCount");
        record->setString("0", "relativeFlag");
        return record;
    }
    if (!isMember(user)) {
        for (const char* key : { "schoolId", "schoolName", "classId", "studentId", "studentName" })
            record->setString("", key);
        record->setInt(0, "studentCount");
        record->setString("0", "relativeFlag");
        return record;
    }
    record->setString(schoolId(), "schoolId");
    record->setString(schoolName(), "schoolName");
    std::string classId = user.getString("classId");
    record->setString(classId, "classId");
    record->setString("", "studentId");
    record->setString("", "studentName");
    int count = 0;
    // An account without a class stands for the whole school: two classes of 20 and 25 children
    // give 45. A child whose classId names no listed class is not counted.
    if (classId.empty()) {
        // The school's children: those of its own classes.
        for (std::size_t i = 0; i < classes_->size(); ++i)
            count += childrenCount(classes_->getItem(i)->getString("id"));
    } else {
        count = childrenCount(classId);
    }
    record->setInt(count, "studentCount");
    record->setString("0", "relativeFlag");
    return record;
}

bool DemoSchool::isMember(const DataItem& user) const
{
    if (!user.getString("providerId").empty())
        return false;
    // The presence of the key decides: an account without "schoolId" is staff, while one that has
    // it must name this school.
    if (user.hasKey("schoolId"))
        return user.getString("schoolId") == schoolId();
    return true;
}

bool DemoSchool::belongsTo(const DataItem& user, const std::string& schoolId)
{
    if (schoolId.empty())
        return false;
    if (schoolId == this->schoolId())
        return isMember(user);
    if (!user.getString("providerId").empty())
        return false;
    // An unknown school leaves members null, and the loop condition then ends at once with false,
    // as it does for an account without a userId.
    auto school = collection("schools")->firstItemMatchesValue(schoolId, "id");
    auto members = school ? school->getDataItemArray("memberIds") : nullptr;
    const std::string userId = user.getString("userId");
    for (std::size_t i = 0; members && !userId.empty() && i < members->size(); ++i) {
        if (members->getString(i) == userId)
            return true;
    }
    return false;
}

std::string DemoSchool::institutionOf(const DataItem& user) const
{
    if (user.getString("providerState") == kProviderPending)
        return {};
    return user.getString("providerId");
}

// Accounts registered after loading have no entry yet; one is created and stored, so periods added
// to the returned list persist.
DataItemArrayPtr DemoSchool::noDisturbTimes(const std::string& userId)
{
    auto& periods = noDisturb_[userId];
    if (!periods)
        periods = DataItemArray::create();
    return periods;
}

DataItemPtr DemoSchool::postById(const std::string& id) const
{
    return id.empty() ? nullptr : posts_->firstItemMatchesValue(id, "id");
}

DataItemPtr DemoSchool::classById(const std::string& id) const
{
    return id.empty() ? nullptr : classes_->firstItemMatchesValue(id, "id");
}

// The demo school's own classes are searched first, so they win if a further school uses the same
// class id.
DataItemPtr DemoSchool::classOfAnySchool(const std::string& id)
{
    if (id.empty())
        return nullptr;
    if (auto own = classById(id))
        return own;
    auto schools = collection("schools");
    for (std::size_t i = 0; i < schools->size(); ++i) {
        auto school = schools->getItem(i);
        auto classes = school ? school->getDataItemArray("classes") : nullptr;
        if (auto klass = classes ? classes->firstItemMatchesValue(id, "id") : nullptr)
            return klass;
    }
    return nullptr;
}

// Classes of the demo school need no "schoolId" of their own; an empty one means this school.
std::string DemoSchool::schoolOfClass(const DataItem& klass) const
{
    std::string id = klass.getString("schoolId");
    return id.empty() ? schoolId() : id;
}

int DemoSchool::childrenCount(const std::string& classId) const
{
    int count = 0;
    for (std::size_t i = 0; i < children_->size(); ++i)
        count += children_->getItem(i)->matchesValue(classId, "classId") ? 1 : 0;
    return count;
}

// Counts up from "90000", then "90001", without looking at loaded ids, so ids in the data files
// need to keep clear of that range.
std::string DemoSchool::nextId()
{
    return std::to_string(nextId_++);
}

DemoSchool::KeptUpload DemoSchool::addUpload(std::string bytes, const std::string& keeper, std::string ownerId)
{
    // Counting the kept pictures each time means a removal frees a place at once, with no counter
    // to maintain. With 63 kept, one more is accepted; with 64, the next is refused.
    const auto keeps = static_cast<std::size_t>(
        std::count_if(uploads_.begin(), uploads_.end(), [&](const Upload& u) { return u.keeper == keeper; }));
    if (keeps >= kMaxUploadsPerKeeper)
        return { {},
            "您上传的图片已达上限（" + std::to_string(kMaxUploadsPerKeeper) + "张），请删除不需要的图片后再上传" };
    if (uploads_.size() >= kMaxUploads)
        return { {}, "存储空间已满，请稍后再试" };
    std::string name = CheckText::randomHex(32);
    // All four fields are strings, so a wrong order would still compile; it must follow the Upload
    // struct. The name is copied, not moved, because it is returned below.
    uploads_.push_back({ name, std::move(bytes), std::move(ownerId), keeper });
    return { name, {} };
}

bool DemoSchool::removeUpload(const std::string& name)
{
    for (auto it = uploads_.begin(); it != uploads_.end(); ++it) {
        if (it->name == name) {
            // Erasing invalidates the iterator, so the method returns at once. It can also
            // invalidate pointers handed out by upload.
            uploads_.erase(it);
            return true;
        }
    }
    return false;
}

// The pointer leads into the stored entry. Adding at the end of a deque keeps it valid, but a
// removal may not, so use it before anything is removed.
const std::string* DemoSchool::upload(const std::string& name) const
{
    for (const auto& kept : uploads_) {
        if (kept.name == name)
            return &kept.bytes;
    }
    return nullptr;
}

// An empty result covers both an unknown name and a picture without an owner, so it must not be
// matched against an empty user id.
std::string DemoSchool::uploadOwner(const std::string& name) const
{
    for (const auto& kept : uploads_) {
        if (kept.name == name)
            return kept.ownerId;
    }
    return {};
}

std::string DemoSchool::installIdFor(const std::string& uuid)
{
    // Only a new device can empty a full list: with 1024 remembered, a known one keeps its id,
    // while the next new one clears all, and earlier devices get new ids when they report again.
    if (installIds_.size() >= kMaxInstallIds && !installIds_.contains(uuid))
        installIds_.clear();
    // The lookup inserts an empty string for a new device, and that emptiness marks the id as
    // still to be made.
    auto& id = installIds_[uuid];
    if (id.empty())
        id = CheckText::randomHex(32);
    return id;
}
