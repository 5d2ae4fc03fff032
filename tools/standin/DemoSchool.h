#pragma once

#include "kit/data/model/DataValue.h"

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

// The demo school the stand-in serves: read once from the JSON files of the
// data folder (school.json, users.json, home.json, posts.json,
// messages.json, and any other NAME.json holding a list, which becomes the
// collection NAME), then kept in memory as named collections of records. Requests may change the memory copy
// (a published post, a new do-not-disturb period, an upload); the files are
// never written. Picture addresses in the files are written as "/img/NAME.png"
// and become full addresses of the server once it knows its port.
// Not thread-safe: the server serialises calls.
class DemoSchool {
public:
    // The "providerState" of an account whose institution has not accepted it yet.
    static constexpr const char* kProviderPending = "pending";

    // Reads the data folder; an error text when a file is missing or malformed.
    // States that follow times (a live broadcast's) are taken at `now`
    // ("yyyy-MM-dd HH:mm"), the time of reading when empty.
    std::optional<std::string> load(const std::string& folder, const std::string& now = {});
    // Makes every "/img/..." address of the data a full address under the base.
    void setBaseUrl(const std::string& baseUrl);
    const std::string& baseUrl() const { return baseUrl_; }

    std::string schoolId() const;
    std::string schoolName() const;
    std::string schoolLogoUrl() const;

    DataItemPtr userByPhone(const std::string& phone) const;
    DataItemPtr userById(const std::string& userId) const;
    // The user as the service shows it: the record without the password and
    // the do-not-disturb periods, with the school and a class teacher's
    // class filled in; a course provider's account has its institution
    // ("providerId", "providerName") and no school, and so has an account
    // that belongs to no school.
    DataItemPtr publicRecord(const DataItem& user) const;
    // The user is on the school's staff: an account of the data that is not a
    // course provider's. An account registered while the server runs carries
    // an empty "schoolId" and belongs to no school until the service joins it
    // to one (by setting the school's id there).
    bool isMember(const DataItem& user) const;
    // The user belongs to the school of that id: the demo school as above, a
    // further school ("schools") when it lists them among its "memberIds".
    bool belongsTo(const DataItem& user, const std::string& schoolId);
    // The institution whose console the account works in: its "providerId"
    // once the institution has accepted it. An institution picked at
    // registration is only a claim ("providerState" "pending") until then;
    // the accounts of the data are accepted.
    std::string institutionOf(const DataItem& user) const;

    const DataItemArrayPtr& classes() const { return classes_; }
    const DataItemArrayPtr& children() const { return children_; }
    const DataItemArrayPtr& modules() const { return modules_; }
    const DataItemArrayPtr& adverts() const { return adverts_; }
    // News (type 1) and activities (type 2), newest first.
    const DataItemArrayPtr& posts() const { return posts_; }
    const DataItemArrayPtr& conversations() const { return conversations_; }
    // The user's do-not-disturb periods (changed in place by the requests).
    DataItemArrayPtr noDisturbTimes(const std::string& userId);

    // The named collection ("users", "classes", "children", "modules",
    // "adverts", "posts", "conversations", or one of a file of its own); an
    // unknown name gives a new empty collection.
    DataItemArrayPtr collection(const std::string& name);
    std::vector<std::string> collectionNames() const;

    DataItemPtr postById(const std::string& id) const;
    DataItemPtr classById(const std::string& id) const;
    // A class of the demo school or of a further school, or nullptr.
    DataItemPtr classOfAnySchool(const std::string& id);
    // The id of the school the class belongs to.
    std::string schoolOfClass(const DataItem& klass) const;
    int childrenCount(const std::string& classId) const;

    // A fresh id for something created while the server runs.
    std::string nextId();
    // Uploaded pictures one keeper keeps at most, and all keepers together.
    static constexpr std::size_t kMaxUploadsPerKeeper = 64;
    static constexpr std::size_t kMaxUploads = 1024;
    // An uploaded picture kept: its picture name (random, so one user's
    // pictures cannot be found by counting from another's), or, when it was
    // not kept, the refusal to answer (name empty).
    struct KeptUpload {
        std::string name;
        std::string refusal;
    };
    // Keeps an uploaded picture in memory. `keeper` is whose bound it counts
    // against (see uploadKeeper), `ownerId` who may change or remove it (""
    // for no one). Past either bound the picture is refused: a picture once
    // kept is never dropped to make room for another.
    KeptUpload addUpload(std::string bytes, const std::string& keeper, std::string ownerId = {});
    // The bytes of an uploaded picture, or nullptr.
    const std::string* upload(const std::string& name) const;
    // Who uploaded the picture ("" when it was kept for no one, or is gone).
    std::string uploadOwner(const std::string& name) const;
    // Forgets an uploaded picture; false when none has that name.
    bool removeUpload(const std::string& name);
    // The install id given to a device, the same for every report of it.
    std::string installIdFor(const std::string& uuid);

private:
    // Reads the files of the folder that hold collections of their own.
    std::optional<std::string> loadCollections(const std::string& folder);
    void expandAddresses(DataItem& item) const;
    void expandAddresses(DataItemArray& list) const;

    std::string baseUrl_;
    DataItemPtr school_;
    DataItemArrayPtr users_;
    DataItemArrayPtr classes_;
    DataItemArrayPtr children_;
    DataItemArrayPtr modules_;
    DataItemArrayPtr adverts_;
    DataItemArrayPtr posts_;
    DataItemArrayPtr conversations_;
    std::map<std::string, DataItemArrayPtr> collections_;
    std::map<std::string, DataItemArrayPtr> noDisturb_;
    struct Upload {
        std::string name;
        std::string bytes;
        std::string ownerId;
        std::string keeper;
    };
    std::deque<Upload> uploads_;
    std::map<std::string, std::string> installIds_;
    std::uint64_t nextId_ = 90000;
};
