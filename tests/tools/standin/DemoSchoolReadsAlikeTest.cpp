// The demo school read through the stand-in as the app reads it agrees with
// itself wherever a person looks: the institution an account names, the
// school of a courseware against its uploader, a child's gate contacts and
// leave contacts against her keepers, an approved leave against the day's
// morning check, a voice message's length against its recording, the
// pickers' codes, the message home's order, and a primary school's wording.
#include "StandinFixture.h"

#include "standin/DemoSchool.h"

#include "platform/media/MediaProbe.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

std::string localToday()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    // The date takes ten characters and a terminating zero, so 16 bytes are enough; strftime would
    // leave the buffer unspecified if the text did not fit.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

class DemoSchoolReadsAlikeTest : public StandinTest {
protected:
    // Searches the server's records in order and gives the first with the id, or null. Callers
    // either assert on the result or take null as "no such record".
    DataItemPtr record(const char* collection, const std::string& id)
    {
        for (const auto& item : server().recordsForTesting(collection))
            if (item->getString("id") == id)
                return item;
        return nullptr;
    }

    // Keeps the reply's order and its duplicates, which the checks on order and on exact lists
    // depend on.
    std::vector<std::string> column(const DataResultPtr& reply, const char* key)
    {
        std::vector<std::string> values;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i)
            values.push_back(reply->getItem(i)->getString(key));
        return values;
    }

    // The child's keepers by phone: the name the school has for each.
    std::map<std::string, std::string> keepers(const std::string& childId)
    {
        // A keeper without a phone is left out, and an unknown child gives an empty map. If both
        // keepers share a phone, the second one's name stays.
        std::map<std::string, std::string> byPhone;
        if (auto child = record("children", childId)) {
            for (const auto& [name, phone] :
                { std::pair { "keeperName", "keeperMobile" }, std::pair { "othKeeperName", "othKeeperMobile" } })
                if (!child->getString(phone).empty())
                    byPhone[child->getString(phone)] = child->getString(name);
        }
        return byPhone;
    }

public:
    // The invariants, each over the whole of its kind of record.
    void institutionsAreTheSchoolOrTheProvider();
    void coursewareIsOfItsUploadersSchool();
    void approvedLeaveIsLeaveInTheMorningCheck();
    void gateAndLeaveContactsAreTheKeepers();
    void voiceLengthIsTheRecordingsLength();
    void sexIsAPickerCode();
    void messageHomeIsNewestFirst();
    void wordingIsAPrimarySchools();
};

void DemoSchoolReadsAlikeTest::institutionsAreTheSchoolOrTheProvider()
{
    for (const char* phone :
        { kHeadmasterPhone, kTeacherWangPhone, kTeacherChenPhone, kNursePhone, kProviderPhone, "13800000006" }) {
        SCOPED_TRACE(phone);
        auto user = login(phone);
        const std::string school = user->getString("schoolName");
        // An account with a school is expected to show the school, and one without it the
        // provider. The assert below rules out both being empty, since an empty reply would then
        // count as agreement.
        const std::string expected = school.empty() ? user->getString("providerName") : school;
        ASSERT_FALSE(expected.empty());
        auto info = call("user/accessUserInfo", withPair(user));
        ASSERT_FALSE(info->hasError()) << info->message();
        EXPECT_EQ(info->detailinfo()->getString("providerName"), expected) << "机构名称";
        // The advert, when there is one, is of that institution.
        const std::string advert = call("user/getOrganAdInfo", withPair(user))->detailinfo()->getString("name");
        EXPECT_TRUE(advert.empty() || advert == expected) << advert;
    }
}

void DemoSchoolReadsAlikeTest::coursewareIsOfItsUploadersSchool()
{
    auto wang = login(kTeacherWangPhone);
    const std::string school = wang->getString("schoolName");
    // Maps the id of a dictionary entry of type 24 to its text. A courseware whose range is not in
    // the map is expected to show an empty rangeStr, because operator[] gives an empty string for
    // it.
    std::map<std::string, std::string> ranges;
    for (const auto& entry : server().recordsForTesting("dicts"))
        if (entry->getInt("type") == 24)
            ranges[entry->getString("id")] = entry->getString("value");
    auto coursewares = server().recordsForTesting("coursewares");
    // A floor on the number of records, so that an empty collection cannot pass as agreement.
    ASSERT_GT(coursewares.size(), 5u);
    for (const auto& courseware : coursewares) {
        SCOPED_TRACE(courseware->getString("id"));
        auto reply = call("courseware/getCoursewareInfo", withPair(wang, { { "id", courseware->getString("id") } }));
        ASSERT_FALSE(reply->hasError()) << reply->message();
        auto shown = reply->detailinfo();
        const std::string schoolName = shown->getString("schoolName");
        const std::string author = shown->getString("userName");
        DataItemPtr staff;
        for (const auto& member : server().recordsForTesting("users"))
            if (member->getString("userId") == courseware->getString("uploaderId"))
                staff = member;
        if (!staff) {
            // Whoever uploads as one of the school's staff is that member.
            for (const auto& member : server().recordsForTesting("users"))
                EXPECT_NE(author, member->getString("realName"));
            EXPECT_NE(schoolName, school);
        } else {
            // A member of staff without a providerId belongs to the school the logged-in teacher
            // names; one with a providerId is shown with no school at all.
            EXPECT_EQ(author, staff->getString("realName"));
            EXPECT_EQ(schoolName, staff->getString("providerId").empty() ? school : "");
        }
        // A famous school's courseware is of that school, an expert's by that expert.
        if (auto famous = record("coursewareFamous", courseware->getString("famousId"))) {
            // Type 1 must carry exactly the school's name. For the others the name only has to
            // begin with the author, so a title may follow it.
            if (famous->getInt("type") == 1)
                EXPECT_EQ(famous->getString("name"), schoolName);
            else
                EXPECT_EQ(famous->getString("name").rfind(author, 0), 0u) << famous->getString("name");
        }
        EXPECT_EQ(shown->getString("rangeStr"), ranges[courseware->getString("rangeId")]);
    }
}

void DemoSchoolReadsAlikeTest::approvedLeaveIsLeaveInTheMorningCheck()
{
    // Leaves of every state moved onto today: 8105 approved, 8101 approved
    // now by the class teacher, 8102 still pending, 8106 refused.
    const std::string today = localToday();
    for (const char* id : { "8101", "8102", "8105", "8106" }) {
        auto leave = record("leaves", id);
        ASSERT_NE(leave, nullptr) << id;
        // The server's own records are changed before any list is asked for: the morning check
        // below looks at today, and the dates in the data are fixed.
        leave->setString(today, "startDateStr");
        leave->setString(today, "endDateStr");
    }
    auto wang = login(kTeacherWangPhone);
    // The approval goes through the service's call and not into the record, so that what approving
    // sets off is tested as well. It comes after the dates were moved, so the leave already covers
    // today.
    auto approved = call("leave/approvalLeave", withPair(wang, { { "ids", "8101" }, { "status", "2" } }));
    ASSERT_FALSE(approved->hasError()) << approved->message();

    // Uses EXPECT where the rest uses ASSERT: a failed ASSERT returns without a value, which does
    // not compile in a lambda that returns the list.
    auto listOf = [&](int status) {
        auto list = call("mornexamina/getMornExaminaList",
            withPair(wang,
                { { "classId", "301" }, { "schoolId", wang->getString("schoolId") },
                    { "status", std::to_string(status) } }));
        EXPECT_FALSE(list->hasError()) << list->message();
        return list;
    };
    // Status 5 lists those on leave. The comparison is exact, order included, so neither the
    // pending nor the refused leave may add a child.
    auto onLeave = listOf(5);
    EXPECT_EQ(column(onLeave, "studentId"), (std::vector<std::string> { "5001", "5002" }));
    for (std::size_t i = 0; i < onLeave->getItemsCount(); ++i) {
        // Child 5001 belongs to the leave approved above and 5002 to the one approved in the data;
        // the text shown is the leave's type and its content joined by a full-width colon.
        auto leave = record("leaves", onLeave->getItem(i)->getString("studentId") == "5001" ? "8101" : "8105");
        EXPECT_EQ(onLeave->getItem(i)->getString("leaveContent"),
            leave->getString("typeStr") + "：" + leave->getString("content"));
    }
    // Status 0 lists those not yet there. The class may have more such children, so the check
    // looks for single ids instead of comparing the whole list: 5003 and 5005 must be in it, the
    // two on leave must not.
    const auto notArrived = column(listOf(0), "studentId");
    for (const char* id : { "5003", "5005" })
        EXPECT_NE(std::find(notArrived.begin(), notArrived.end(), id), notArrived.end()) << id;
    for (const char* id : { "5001", "5002" })
        EXPECT_EQ(std::find(notArrived.begin(), notArrived.end(), id), notArrived.end()) << id;
    // Nobody has been checked yet at this point, so the four remaining states have to be empty.
    // The scan at the end of this method must therefore stay after it.
    for (int status : { 1, 2, 3, 4 })
        EXPECT_EQ(listOf(status)->getItemsCount(), 0u) << status;

    // The board counts them as leave, and the gate's overview of the day
    // does not show them as sent back: they never came.
    auto board = call("mornexamina/getMornExaminaInfo", withPair(wang, { { "classId", "301" } }));
    // The board's groups are keyed by their label. A missing label gives an empty text and fails
    // the comparison with "2人", the count for 5001 and 5002.
    std::map<std::string, std::string> counts;
    auto groups = board->detailinfo()->getDataItemArray("list");
    for (std::size_t i = 0; groups && i < groups->size(); ++i)
        counts[groups->getItem(i)->getString("status")] = groups->getItem(i)->getString("content");
    EXPECT_EQ(counts["请假"], "2人");
    auto nurse = login(kNursePhone);
    EXPECT_EQ(call("mornexamina/getTodayMornInfo", withPair(nurse))->getItemsCount(), 0u);

    // One who comes after all is checked at the gate as any other.
    auto came = call("mornexamina/signInByQR", withPair(nurse, { { "qrCode", "QM-CHILD-5002" } }));
    ASSERT_FALSE(came->hasError()) << came->message();
    // Child 5002 is on approved leave today and still scans without an error, with status 0
    // instead of the leave's 5.
    EXPECT_EQ(came->detailinfo()->getInt("status"), 0);
}

void DemoSchoolReadsAlikeTest::gateAndLeaveContactsAreTheKeepers()
{
    auto nurse = login(kNursePhone);
    auto cards = server().recordsForTesting("gatecards");
    // Scanning goes over the whole collection, so a floor on its size keeps an empty one from
    // passing.
    ASSERT_GT(cards.size(), 10u);
    for (const auto& card : cards) {
        SCOPED_TRACE(card->getString("id"));
        auto scanned = call("mornexamina/signInByQR", withPair(nurse, { { "qrCode", card->getString("qrCode") } }));
        ASSERT_FALSE(scanned->hasError()) << scanned->message();
        auto contacts = scanned->detailinfo()->getDataItemArray("contacts");
        ASSERT_TRUE(contacts && contacts->size() > 0);
        // A gate card has the id of its child, so the same id leads to the keepers here and is
        // compared with the parent's childId below.
        const auto keeping = keepers(card->getString("id"));
        for (std::size_t i = 0; i < contacts->size(); ++i) {
            auto contact = contacts->getItem(i);
            const std::string phone = contact->getString("phone");
            // An assert, because at() on the next line throws for a phone that is not a keeper's.
            ASSERT_TRUE(keeping.contains(phone)) << phone;
            EXPECT_EQ(contact->getString("name"), keeping.at(phone));
            // The parent account behind a contact is the one of that phone.
            if (auto parent = record("parents", contact->getString("userId"))) {
                EXPECT_EQ(parent->getString("phone"), phone);
                EXPECT_EQ(parent->getString("childId"), card->getString("id"));
            } else {
                // A keeper without an account must come with an empty userId; an id that leads to
                // no parent record fails here.
                EXPECT_EQ(contact->getString("userId"), "");
            }
        }
    }
    auto wang = login(kTeacherWangPhone);
    // Both values of operType are asked for, so that the leaves of either list are held to the
    // same rules.
    for (const char* operType : { "0", "1" }) {
        auto leaves = call("leave/getLeaveListForOrg", withPair(wang, { { "operType", operType } }));
        ASSERT_FALSE(leaves->hasError()) << leaves->message();
        for (std::size_t i = 0; i < leaves->getItemsCount(); ++i) {
            auto leave = leaves->getItem(i);
            SCOPED_TRACE(leave->getString("id"));
            auto child = record("children", leave->getString("studentId"));
            ASSERT_NE(child, nullptr);
            EXPECT_EQ(leave->getString("childName"), child->getString("name"));
            EXPECT_EQ(leave->getString("classId"), child->getString("classId"));
            const auto keeping = keepers(child->getString("id"));
            auto keeper = keeping.find(leave->getString("contactPhone"));
            // Stops before the iterator is read: a contact phone that is neither keeper's gives
            // end(), which must not be dereferenced.
            ASSERT_NE(keeper, keeping.end()) << leave->getString("contactPhone");
            EXPECT_EQ(leave->getString("contact"), keeper->second);
        }
    }
}

void DemoSchoolReadsAlikeTest::voiceLengthIsTheRecordingsLength()
{
    int voices = 0;
    for (const auto& message : server().recordsForTesting("chatMessages")) {
        if (message->getInt("type") != 4)
            continue;
        SCOPED_TRACE(message->getString("id"));
        std::string address = message->getString("content");
        // An address that starts with a slash is relative to the server. The probe needs a full
        // one, and the port is known only while the server runs.
        if (address.rfind("/", 0) == 0)
            address = "http://127.0.0.1:" + std::to_string(server().port()) + address;
        auto probe = media::probeMedia(address, 5.0);
        ASSERT_TRUE(probe.opened) << probe.error;
        // The record keeps whole seconds as text, so the measured length is rounded to the
        // nearest: 3.4 s must be stored as "3" and 3.5 s as "4".
        EXPECT_EQ(message->getString("seconds"), std::to_string(std::lround(probe.duration))) << probe.duration;
        ++voices;
    }
    // Messages of other types are skipped above, so at least one voice message has to be found for
    // the check to mean anything.
    EXPECT_GT(voices, 0);
}

void DemoSchoolReadsAlikeTest::sexIsAPickerCode()
{
    // The codes are compared as text, so an empty value or a word in place of a code fails.
    const std::set<std::string> codes { "1", "2" };
    for (const auto& child : server().recordsForTesting("children"))
        EXPECT_TRUE(codes.contains(child->getString("sex"))) << child->getString("id");
    auto headmaster = login(kHeadmasterPhone);
    // 李小雨's file, as the student record's picker reads it.
    auto file = call("studentinfo/getStudentInfo", withPair(headmaster, { { "id", "5001" }, { "stepType", "1" } }));
    ASSERT_FALSE(file->hasError()) << file->message();
    EXPECT_EQ(file->detailinfo()->getString("sex"), "2");
    // The same codes must come back for grown-ups' accounts, asked through a different call than
    // the child's file.
    for (const char* phone : { kHeadmasterPhone, kTeacherWangPhone }) {
        auto info = call("user/accessUserInfo", withPair(login(phone)));
        EXPECT_TRUE(codes.contains(info->detailinfo()->getString("sex"))) << phone;
    }
}

void DemoSchoolReadsAlikeTest::messageHomeIsNewestFirst()
{
    // "HH:mm" is today, newer than any "MM-dd" (the demo holds no day of a
    // year before).
    const std::string today = localToday();
    // Makes both forms comparable as text: "09:30" becomes "99-09:30", which sorts after any day
    // such as "12-31". The length is tested first, so a shorter text is never indexed at 2.
    auto key = [&](const std::string& shown) { return shown.size() == 5 && shown[2] == ':' ? "99-" + shown : shown; };
    for (const char* phone : { kProviderPhone, kTeacherWangPhone, kHeadmasterPhone }) {
        SCOPED_TRACE(phone);
        auto home = call("sns/getMsgHome", withPair(login(phone)));
        ASSERT_FALSE(home->hasError()) << home->message();
        const auto times = column(home, "createDateStr");
        // Neighbours are compared, which is enough for the whole list to be in order. Equal times
        // are allowed, and a list of one or none passes.
        for (std::size_t i = 1; i < times.size(); ++i)
            EXPECT_GE(key(times[i - 1]), key(times[i])) << i;
    }
    // The provider's order of 12-12 08:05 shows its day, or its time on that day.
    auto provider = call("sns/getMsgHome", withPair(login(kProviderPhone), { { "groupType", "-300" } }));
    // Exactly one entry is required, as the next line reads the first.
    ASSERT_EQ(provider->getItemsCount(), 1u);
    // The expected text depends on the day the test runs: "08:05" on 2026-12-12 itself and "12-12"
    // on any other.
    EXPECT_EQ(provider->getItem(0)->getString("createDateStr"), today == "2026-12-12" ? "08:05" : "12-12");
}

void DemoSchoolReadsAlikeTest::wordingIsAPrimarySchools()
{
    DemoSchool school;
    ASSERT_FALSE(school.load(QM_STANDIN_DATA_DIR));
    // Not the demo school's: the headmaster's other school is a kindergarten,
    // the map's places and the course provider's records are their own.
    const std::set<std::string> others { "schools", "places", "courses", "courseCategories", "courseOrders",
        "courseStudents", "courseParents", "courseTeachers", "insurancePolicies", "businessCircles", "providers" };
    // Ids of grades and groups that belong to the other schools' classes or to courses. Records
    // with such an id are skipped below in whichever collection they lie, since the names of these
    // groups are not the demo school's wording.
    std::set<std::string> ownedElsewhere;
    for (const auto& other : server().recordsForTesting("schools"))
        if (auto classes = other->getDataItemArray("classes"))
            for (std::size_t i = 0; i < classes->size(); ++i)
                ownedElsewhere.insert(classes->getItem(i)->getString("gradeId"));
    for (const auto& course : server().recordsForTesting("courses"))
        ownedElsewhere.insert(course->getString("groupId"));
    // Words are searched for anywhere in a text, so a longer term that contains one fails too;
    // "幼儿园" is reported twice, for itself and for "幼儿".
    const char* const kindergarten[]
        = { "幼儿园", "幼儿", "宝宝", "园长", "小班", "中班", "大班", "托班", "入园", "离园", "保育", "配班", "午睡" };
    std::function<void(const std::string&, const DataItem&)> visit;
    // Goes down through lists and single nested records and adds each key to the path, so that a
    // failure names the exact field. It refers to itself and is therefore a std::function declared
    // beforehand.
    visit = [&](const std::string& where, const DataItem& item) {
        for (const auto& key : item.allKeys()) {
            if (auto nested = item.getDataItemArray(key)) {
                for (std::size_t i = 0; i < nested->size(); ++i) {
                    // A list may hold records or plain texts. An entry that is no record gives
                    // null here and is read as text instead.
                    if (auto inner = nested->getItem(i))
                        visit(where + "." + key, *inner);
                    else
                        for (const char* word : kindergarten)
                            EXPECT_EQ(nested->getString(i).find(word), std::string::npos) << where << "." << key;
                }
            } else if (auto inner = item.getDataItem(key)) {
                visit(where + "." + key, *inner);
            } else {
                const std::string text = item.getString(key);
                for (const char* word : kindergarten)
                    EXPECT_EQ(text.find(word), std::string::npos) << where << "." << key << ": " << text;
            }
        }
    };
    int records = 0;
    for (const auto& name : school.collectionNames()) {
        if (others.contains(name))
            continue;
        auto list = school.collection(name);
        for (std::size_t i = 0; i < list->size(); ++i) {
            auto item = list->getItem(i);
            // Entries that are not records are skipped along with those owned elsewhere, and
            // neither counts towards the total below.
            if (!item || ownedElsewhere.contains(item->getString("id")))
                continue;
            visit(name + "[" + item->getString("id") + "]", *item);
            ++records;
        }
    }
    // The skips above could hide the whole data if the ids or names changed; the floor makes sure
    // that most of the work still happens.
    EXPECT_GT(records, 200);
}

TEST_F(DemoSchoolReadsAlikeTest, EveryPageAgreesWithTheRest)
{
    // The checks are public members because TEST_F puts this body in a derived class, from which a
    // pointer to a protected member named through the base would not compile. The order counts:
    // the leave check expects a day on which nobody has been checked in, so it stands before the
    // one that scans the gate cards.
    const std::pair<const char*, void (DemoSchoolReadsAlikeTest::*)()> invariants[] = {
        { "机构名称 is the school's or the provider's",
            &DemoSchoolReadsAlikeTest::institutionsAreTheSchoolOrTheProvider },
        { "courseware is of its uploader's school", &DemoSchoolReadsAlikeTest::coursewareIsOfItsUploadersSchool },
        { "approved leave today is leave", &DemoSchoolReadsAlikeTest::approvedLeaveIsLeaveInTheMorningCheck },
        { "gate and leave contacts are the keepers", &DemoSchoolReadsAlikeTest::gateAndLeaveContactsAreTheKeepers },
        { "voice length is its recording's", &DemoSchoolReadsAlikeTest::voiceLengthIsTheRecordingsLength },
        { "sex is a picker code", &DemoSchoolReadsAlikeTest::sexIsAPickerCode },
        { "message home is newest first", &DemoSchoolReadsAlikeTest::messageHomeIsNewestFirst },
        { "primary-school wording", &DemoSchoolReadsAlikeTest::wordingIsAPrimarySchools },
    };
    for (const auto& [what, check] : invariants) {
        // A failed ASSERT leaves only the check it is in, so the loop goes on to the next one; the
        // trace adds the check's description to whatever fails inside it.
        SCOPED_TRACE(what);
        (this->*check)();
    }
}

} // namespace
