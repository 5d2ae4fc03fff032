#include "StandinFixture.h"

#include "standin/OperationTable.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

namespace {

using namespace standin_testing;

// Adds nothing to the fixture and only gives the tests their suite name. GoogleTest builds a new
// fixture object for each test, so members set in one are not seen by the next.
class StandinOperationsTest : public StandinTest { };

// Returns one value per row in row order, so comparing the result with a list checks the count and
// the order as well as the values.
std::vector<std::string> column(const DataItemArrayPtr& rows, const char* key)
{
    std::vector<std::string> values;
    for (std::size_t i = 0; i < rows->size(); ++i)
        values.push_back(rows->getItem(i)->getString(key));
    return values;
}

// Unwraps the optional digest; a digest that could not be made becomes an empty string.
std::string md5(const std::string& text)
{
    return NSStringMisc::md5(text).value_or("");
}

// The activation form as the client builds it.
httplib::Params activationForm(const std::string& guid, const std::string& deviceToken, bool spoil = false)
{
    // Both salts come from a default-constructed `AppSettings`, so the form follows the client's
    // own constants rather than copies kept in the test.
    AppSettings settings;
    auto report = DataItem::fromDictionary(
        { { "guid", guid }, { "uuid", "0123456789abcdef0123456789abcdef" }, { "client", "quillmere-iphone-1.0.0" },
            { "deviceToken", deviceToken }, { "tokenVerify", md5(md5(deviceToken) + settings.activationTokenSalt) } });
    // The report is serialised once, and the same string is both hashed and sent. Serialising it a
    // second time for the form could give other bytes than the ones the check covers.
    std::string data = report->toJSONString();
    std::string check = md5(md5(data) + settings.activationDataSalt);
    // Changes exactly one character and always to a different one: a leading 'a' turns into 'b',
    // anything else into 'a'. The length and the hex alphabet stay as they were, so a refusal
    // rests on the value of the check and not on its shape.
    if (spoil)
        check[0] = check[0] == 'a' ? 'b' : 'a';
    return { { "data", data }, { "dataver", "1" }, { "datacheck", check }, { "type", "ios" } };
}

// Compares the home page's modules for three roles at the same school. Only a few ids per role are
// pinned, as present or absent, so a module can be added to the seed without touching the cases
// unless its id is listed.
TEST_F(StandinOperationsTest, HomePageShowsTheModulesOfTheRole)
{
    struct Case {
        const char* phone;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    const std::vector<Case> cases {
        { kHeadmasterPhone, { "2", "18", "8" }, { "3", "17" } },
        { kTeacherWangPhone, { "2", "3", "13", "16" }, { "17" } },
        { kNursePhone, { "2", "16", "17" }, { "3", "18" } },
    };
    for (const auto& c : cases) {
        // Puts the phone number into every failure message of this turn, since the same assertions
        // run for each role.
        SCOPED_TRACE(c.phone);
        auto user = login(c.phone);
        auto reply = call("home/getProviderHomePage", withPair(user, { { "schoolId", "2001" } }));
        ASSERT_FALSE(reply->hasError()) << reply->message();
        auto detail = reply->detailinfo();
        // The picture on the home page must be the one the login reply gave for the same user.
        EXPECT_EQ(detail->getString("headImgUrl"), user->getString("headImgUrl"));
        auto modules = detail->getDataItemArray("modules");
        ASSERT_TRUE(modules);
        auto ids = column(modules, "id");
        for (const auto& id : c.present)
            EXPECT_NE(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        for (const auto& id : c.absent)
            EXPECT_EQ(std::find(ids.begin(), ids.end(), id), ids.end()) << id;
        for (std::size_t i = 0; i < modules->size(); ++i) {
            auto module = modules->getItem(i);
            EXPECT_FALSE(module->getString("value").empty());
            // `rfind(prefix, 0)` can match at position 0 only, so a result of 0 means "starts
            // with". The same test for a prefix is used throughout these tests.
            EXPECT_EQ(module->getString("imgUrl").rfind(server().baseUrl() + "/img/", 0), 0u);
            // The role list that belongs to a module must not travel to the client.
            EXPECT_FALSE(module->hasKey("roles"));
        }
    }
}

TEST_F(StandinOperationsTest, HomePageCarriesAdvertsAndNews)
{
    auto reply = call("home/getProviderHomePage", withPair(login(kTeacherChenPhone), { { "schoolId", "2001" } }));
    auto adverts = reply->detailinfo()->getDataItemArray("activityList");
    ASSERT_TRUE(adverts);
    // Fatal on purpose: the lines below index into the array, which needs at least one advert to
    // be there.
    ASSERT_GE(adverts->size(), 2u);
    EXPECT_FALSE(adverts->getItem(0)->getString("imgUrl").empty());
    EXPECT_EQ(adverts->getItem(0)->getInt("type"), 1);
    ASSERT_GE(reply->getItemsCount(), 3u);
    for (std::size_t i = 0; i < reply->getItemsCount(); ++i) {
        auto news = reply->getItem(i);
        EXPECT_EQ(news->getInt("type"), 1);
        for (const char* key : { "id", "title", "postTime", "shareSubject", "shareUrl", "shareIconUrl" })
            EXPECT_FALSE(news->getString(key).empty()) << key;
        // Checks that the array exists, whatever its length; the next line likewise asks only for
        // the key, because zero is a valid number of praises.
        EXPECT_TRUE(news->getDataItemArray("pic"));
        EXPECT_TRUE(news->hasKey("praiseCount"));
        EXPECT_FALSE(news->hasKey("authorId"));
    }
    // The same teacher with a school id of 9999 is refused, so the school is checked and not
    // merely echoed.
    auto other = call("home/getProviderHomePage", withPair(login(kTeacherChenPhone), { { "schoolId", "9999" } }));
    EXPECT_TRUE(other->hasError());
}

// The class pickers open what they list: a class teacher's own class, every
// class for the headmaster and the gate's health worker.
TEST_F(StandinOperationsTest, ClassListListsTheClassesTheCallerReaches)
{
    // `classes` is the full expected answer in order, not a sample: a class too many fails the
    // case just as a missing one does.
    struct Case {
        const char* phone;
        std::vector<std::string> classes;
    };
    const std::vector<Case> cases {
        { kTeacherWangPhone, { "301" } },
        { kTeacherChenPhone, { "302" } },
        { "13800000006", { "303" } },
        { kHeadmasterPhone, { "301", "302", "303" } },
        { kNursePhone, { "301", "302", "303" } },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        auto reply = call("studentinfo/getClassList", withPair(login(c.phone), { { "schoolId", "2001" } }));
        ASSERT_FALSE(reply->hasError());
        std::vector<std::string> listed;
        for (std::size_t i = 0; i < reply->getItemsCount(); ++i) {
            listed.push_back(reply->getItem(i)->getString("id"));
            EXPECT_FALSE(reply->getItem(i)->getString("name").empty());
        }
        EXPECT_EQ(listed, c.classes);
    }
}

// The recipient picker answers in two levels: each item is a class with `id` and `value`, and its
// `list` holds the children in the same `id` and `value` form.
TEST_F(StandinOperationsTest, GrowthRecipientsAreTheClassesWithTheirChildren)
{
    auto reply = call("growth/getRelStudentIList", withPair(login(kTeacherWangPhone), { { "schoolId", "2001" } }));
    ASSERT_FALSE(reply->hasError());
    // Only her own class: the records of another class's children are not hers to write.
    ASSERT_EQ(reply->getItemsCount(), 1u);
    auto first = reply->getItem(0);
    EXPECT_EQ(first->getString("id"), "301");
    EXPECT_FALSE(first->getString("value").empty());
    auto children = first->getDataItemArray("list");
    ASSERT_TRUE(children);
    // Exact ids in order, so a child of another class slipping into the list fails here even
    // though only one class was returned.
    EXPECT_EQ(column(children, "id"), (std::vector<std::string> { "5001", "5002", "5003", "5004", "5005" }));
    EXPECT_FALSE(children->getItem(0)->getString("value").empty());

    auto other = call("growth/getRelStudentIList", withPair(login(kTeacherWangPhone), { { "schoolId", "9999" } }));
    EXPECT_TRUE(other->hasError());
}

// Walks three seeded posts of type 1 in pages of two: page 1 holds two rows, page 2 the remaining
// one, and page 9 none.
TEST_F(StandinOperationsTest, ActivityListPagesAndMarksWhatTheUserMayDelete)
{
    auto wang = login(kTeacherWangPhone);
    auto first
        = call("activity/getActivityList", withPair(wang, { { "type", "1" }, { "pageno", "1" }, { "pagesize", "2" } }));
    ASSERT_FALSE(first->hasError());
    EXPECT_EQ(first->getItemsCount(), 2u);
    // `totalCount` covers the whole list and not the page, so it is 3 although only two rows came
    // back.
    EXPECT_EQ(first->totalCount(), 3u);
    auto second
        = call("activity/getActivityList", withPair(wang, { { "type", "1" }, { "pageno", "2" }, { "pagesize", "2" } }));
    ASSERT_EQ(second->getItemsCount(), 1u);
    EXPECT_EQ(second->getItem(0)->getString("id"), "6003");
    // The flag is worked out per row for the caller: the same teacher gets 1 on post 6003 and 0 on
    // the first post of page 1.
    EXPECT_EQ(second->getItem(0)->getInt("deleteFlag"), 1);
    EXPECT_EQ(first->getItem(0)->getInt("deleteFlag"), 0);
    auto beyond
        = call("activity/getActivityList", withPair(wang, { { "type", "1" }, { "pageno", "9" }, { "pagesize", "2" } }));
    EXPECT_EQ(beyond->getItemsCount(), 0u);

    // No `pageno` or `pagesize` is sent here, so this also covers a request that leaves the paging
    // fields out.
    auto activities = call("activity/getActivityList", withPair(login(kHeadmasterPhone), { { "type", "2" } }));
    ASSERT_EQ(activities->getItemsCount(), 2u);
    EXPECT_EQ(column(activities->items(), "status"), (std::vector<std::string> { "1", "3" }));
    EXPECT_EQ(activities->getItem(1)->getInt("deleteFlag"), 1);
    EXPECT_TRUE(call("activity/getActivityList", withPair(wang, { { "type", "5" } }))->hasError());
}

// Follows one post through its life: saved, listed, praised, joined, deleted and then no longer
// found. Each step uses the id read from the list, so the order of the calls cannot be changed
// freely.
TEST_F(StandinOperationsTest, PublishedPostsPraiseAndEnrolmentChangeTheMemoryCopy)
{
    auto chen = login(kTeacherChenPhone);
    auto saved = call("activity/saveActivity",
        withPair(chen,
            { { "type", "2" }, { "title", "  冬至包饺子  " }, { "messageContent", "欢迎家长一起来包饺子。" },
                { "imgUrls", server().baseUrl() + "/img/a.png,file:///etc/passwd" }, { "headCount", "1" } }));
    ASSERT_FALSE(saved->hasError()) << saved->message();
    auto list = call("activity/getActivityList", withPair(chen, { { "type", "2" } }));
    // Two seeded posts of type 2 plus the new one make three. The new post is expected at index 0,
    // ahead of the seeded ones.
    ASSERT_EQ(list->getItemsCount(), 3u);
    auto post = list->getItem(0);
    // The title was sent with two spaces on either side and must come back trimmed.
    EXPECT_EQ(post->getString("title"), "冬至包饺子");
    // Two addresses were sent separated by a comma, one under the server's own base and one with a
    // `file:` scheme; a single picture is kept.
    EXPECT_EQ(post->getDataItemArray("pic")->size(), 1u);
    EXPECT_EQ(post->getInt("deleteFlag"), 1);
    std::string id = post->getString("id");

    auto praised = call("praise/addPraise", withPair(chen, { { "relatedId", id }, { "type", "3" } }));
    // A new post starts without praise, so the first one brings the count to 1.
    EXPECT_EQ(praised->detailinfo()->getInt("praiseCount"), 1);
    auto joined = call("activity/joinActivity", withPair(chen, { { "id", id } }));
    ASSERT_FALSE(joined->hasError()) << joined->message();
    EXPECT_FALSE(joined->detailinfo()->getString("groupId").empty());
    // Post 6005 takes no further entry. The exact code -268 is checked as well, so that a refusal
    // for some other reason does not pass for this one.
    auto full = call("activity/joinActivity", withPair(login(kHeadmasterPhone), { { "id", "6005" } }));
    EXPECT_TRUE(full->hasError());
    EXPECT_EQ(full->statusCode(), -268);

    // The nurse's attempt has to come before the author's. Once the post is gone a refusal would
    // no longer show that the caller's right to delete was checked.
    EXPECT_TRUE(call("activity/deleteActivity", withPair(login(kNursePhone), { { "id", id } }))->hasError());
    EXPECT_FALSE(call("activity/deleteActivity", withPair(chen, { { "id", id } }))->hasError());
    EXPECT_TRUE(call("activity/getActivcityInfo", withPair(chen, { { "id", id } }))->hasError());
    EXPECT_TRUE(call("activity/saveActivity", withPair(chen, { { "type", "1" }, { "title", " " } }))->hasError());

    // The publishing form's choices are kept and read back; a date not
    // written "yyyy-MM-dd" is refused.
    auto dated = call("activity/saveActivity",
        withPair(chen,
            { { "type", "2" }, { "title", "春游" }, { "teacherFlag", "1" }, { "classList", "301,302" },
                { "startDateStr", "2027-04-02" }, { "enrollEndDateStr", "2027-03-30" } }));
    ASSERT_FALSE(dated->hasError()) << dated->message();
    // The reply to a save carries the new post's id, which spares looking it up in the list.
    std::string datedId = dated->detailinfo()->getString("id");
    ASSERT_FALSE(datedId.empty());
    auto readBack = call("activity/getActivcityInfo", withPair(chen, { { "id", datedId } }))->detailinfo();
    // The dates change names on the way: `startDateStr` and `enrollEndDateStr` in the form are
    // read back as `startDate` and `enrollEndDate`. `classList` and `teacherFlag` keep theirs.
    EXPECT_EQ(readBack->getString("startDate"), "2027-04-02");
    EXPECT_EQ(readBack->getString("enrollEndDate"), "2027-03-30");
    EXPECT_EQ(readBack->getString("classList"), "301,302");
    EXPECT_EQ(readBack->getString("teacherFlag"), "1");
    auto badDate = call("activity/saveActivity",
        withPair(chen, { { "type", "2" }, { "title", "春游" }, { "startDateStr", "2027/04/02" } }));
    // The message names the form field as it was sent, so the whole text is compared.
    EXPECT_EQ(badDate->message(), "参数格式错误：startDateStr");
}

// Filters one user's message home by `groupType` and checks the exact rows. The unfiltered list is
// made up of the rows of the single filters: 9101 and 9201, then 9311, 9301 and 9401.
TEST_F(StandinOperationsTest, MessageHomeFiltersByKindAndMembership)
{
    auto wang = login(kTeacherWangPhone);
    // A null `groupType` means that the field is left out of the form altogether, which is a
    // different request from sending it empty.
    struct Case {
        const char* groupType;
        std::vector<std::string> ids;
    };
    // The conversations, newest message first, then the rows that are none.
    const std::vector<Case> cases {
        { nullptr, { "9101", "9201", "9311", "9301", "9401" } },
        { "1", { "9101", "9201" } },
        { "2", { "9311" } },
        { "-100", { "9301" } },
        { "-200", { "9401" } },
        { "-300", {} },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.groupType ? c.groupType : "all");
        // Built anew on each turn, so the `groupType` added for one case is not carried into the
        // next.
        httplib::Params form { { "lat", "30.27" }, { "lng", "120.15" } };
        if (c.groupType)
            form.emplace("groupType", c.groupType);
        auto reply = call("sns/getMsgHome", withPair(wang, form));
        ASSERT_FALSE(reply->hasError());
        EXPECT_EQ(column(reply->items(), "id"), c.ids);
    }
    auto system = call("sns/getMsgHome", withPair(wang, { { "groupType", "-100" } }))->getItem(0);
    EXPECT_TRUE(system->getBool("inApp"));
    EXPECT_EQ(system->getString("linkUrl").rfind(server().baseUrl() + "/1/html?", 0), 0u) << "served by the stand-in";
    // Sent without position or filter; the first row is a conversation and must have the texts and
    // picture the list shows.
    auto row = call("sns/getMsgHome", withPair(wang))->getItem(0);
    for (const char* key : { "name", "content", "createDateStr", "headImgUrl" })
        EXPECT_FALSE(row->getString(key).empty()) << key;
    // The members of a conversation decide who sees it but are not part of the row that is sent.
    EXPECT_FALSE(row->hasKey("users"));
}

// Reads, adds, changes and deletes periods for one user, then reads the list again to see that the
// accepted changes, and nothing else, were kept.
TEST_F(StandinOperationsTest, DoNotDisturbPeriodsRoundTrip)
{
    auto user = login(kHeadmasterPhone);
    auto periods = call("util/getNoDisturbTime", withPair(user));
    ASSERT_EQ(periods->getItemsCount(), 2u);
    // This period runs over midnight, so a start later than its end is valid and must be returned
    // unchanged.
    EXPECT_EQ(periods->getItem(1)->getString("startTime"), "22:00");
    EXPECT_EQ(periods->getItem(1)->getString("endTime"), "7:00");
    EXPECT_TRUE(periods->getItem(1)->getBool("effect"));

    EXPECT_FALSE(
        call("util/newNoDisturbTime", withPair(user, { { "startTime", "8:00" }, { "endTime", "8:30" } }))->hasError());
    // Each value breaks the time format in its own way: hour too high, minutes missing, minute 60,
    // empty, letters in place of digits, and 24:01, one minute past the end of the day.
    for (const char* bad : { "25:00", "8", "8:60", "", "a:bc", "24:01" })
        EXPECT_TRUE(
            call("util/newNoDisturbTime", withPair(user, { { "startTime", bad }, { "endTime", "9:00" } }))->hasError())
            << bad;
    EXPECT_FALSE(call("util/setNoDisturbTime",
        withPair(user, { { "id", "801" }, { "startTime", "11:30" }, { "endTime", "13:00" }, { "effect", "0" } }))
                     ->hasError());
    EXPECT_FALSE(call("util/delNoDisturbTime", withPair(user, { { "id", "802" } }))->hasError());
    // Deleting the same id again is an error, so the operation reports whether there was something
    // to delete.
    EXPECT_TRUE(call("util/delNoDisturbTime", withPair(user, { { "id", "802" } }))->hasError());

    periods = call("util/getNoDisturbTime", withPair(user));
    // Two seeded periods, one added and one deleted leave two. A refused time that had been stored
    // all the same would raise this count.
    ASSERT_EQ(periods->getItemsCount(), 2u);
    // Period 801 was changed in place and keeps its position; the added one follows it. The list
    // is therefore not sorted by start time, as 11:30 stands before 8:00.
    EXPECT_EQ(periods->getItem(0)->getString("startTime"), "11:30");
    EXPECT_FALSE(periods->getItem(0)->getBool("effect"));
    EXPECT_EQ(periods->getItem(1)->getString("startTime"), "8:00");
    // Another user still has a single period, so the changes above stayed with the headmaster.
    EXPECT_EQ(call("util/getNoDisturbTime", withPair(login(kTeacherWangPhone)))->getItemsCount(), 1u);
}

// An empty `guid` in the report asks the server to issue one, while a report that brings its own
// keeps it. Reports are accepted only with a matching check value.
TEST_F(StandinOperationsTest, ActivationReportIssuesAnInstallIdAndTrustedDomains)
{
    auto reply = call("util/trackActive", activationForm("", "0"));
    ASSERT_FALSE(reply->hasError()) << reply->message();
    std::string guid = reply->detailinfo()->getString("guid");
    EXPECT_EQ(guid.size(), 32u);
    EXPECT_NE(reply->detailinfo()->getString("app_trusted_domains").find("127.0.0.1"), std::string::npos);
    EXPECT_FALSE(reply->detailinfo()->hasKey("appVersion"));
    // A second report without an id gets the same id back, not a fresh one.
    EXPECT_EQ(call("util/trackActive", activationForm("", "0"))->detailinfo()->getString("guid"), guid);
    std::string own(32, 'c');
    EXPECT_EQ(call("util/trackActive", activationForm(own, "ab12"))->detailinfo()->getString("guid"), own);

    // The two refusals differ: first a complete form whose check value is off by one character,
    // then a form that has `data` but none of the other fields.
    EXPECT_TRUE(call("util/trackActive", activationForm("", "0", true))->hasError());
    EXPECT_TRUE(call("util/trackActive", { { "data", "{}" } })->hasError());
    // The version check takes the same signed form as the activation report. With the options used
    // here neither reply has an `appVersion`; the next test covers the options that add one.
    auto version = call("util/checkVersion", activationForm(guid, "0"));
    EXPECT_FALSE(version->hasError());
    EXPECT_FALSE(version->detailinfo()->hasKey("appVersion"));
}

TEST_F(StandinOperationsTest, VersionCheckOffersOrRequiresAnUpgradeWhenAsked)
{
    for (bool force : { false, true }) {
        SCOPED_TRACE(force);
        StandinOptions options;
        // Exactly one of the two options is set on each turn, so an offered and a required upgrade
        // are seen apart.
        options.offerUpgrade = !force;
        options.forceUpgrade = force;
        startServer(options);
        for (const char* path : { "util/checkVersion", "util/trackActive" }) {
            auto reply = call(path, activationForm("", "0"));
            ASSERT_FALSE(reply->hasError()) << reply->message();
            auto record = reply->detailinfo()->getDataItem("appVersion");
            // Both operations must carry the record, so a client learns of the upgrade whichever
            // one it calls first.
            ASSERT_TRUE(record) << path;
            EXPECT_EQ(record->getInt("versionCode"), 101);
            // The difference between the two cases lies in `compatible`: 0 for an offer, and 101,
            // equal to `versionCode`, when the upgrade is required.
            EXPECT_EQ(record->getInt("compatible"), force ? 101 : 0);
            EXPECT_FALSE(record->getString("updateContent").empty());
            EXPECT_EQ(record->getString("packageAdUrl").rfind("https://", 0), 0u);
        }
    }
}

TEST_F(StandinOperationsTest, PushRegistrationChecksItsValues)
{
    AppSettings settings;
    std::string uuid = "0123456789abcdef0123456789abcdef";
    // The check covers the uuid together with the value, so it holds for this device id only. A
    // joining text goes between the two before the first digest and a suffix is added before the
    // second.
    auto check = [&](const std::string& value) {
        return md5(md5(uuid + settings.pushCheckJoin + value) + settings.pushCheckSuffix);
    };
    auto post = [&](httplib::Params form) {
        // The uuid travels in the query string and the remaining fields in the form body, which is
        // why this posts directly instead of using `call`.
        return envelopeOf(client().Post(("/1/util/addRegTarget.do?uuid=" + uuid).c_str(), form));
    };
    EXPECT_FALSE(post({ { "regCheck", check("reg-1") }, { "regId", "reg-1" }, { "clientType", "2" } })->hasError());
    // The device token is optional, but when it is sent it brings a check of its own, made in the
    // same way as the one for `regId`.
    EXPECT_FALSE(post({ { "regCheck", check("reg-1") }, { "regId", "reg-1" }, { "deviceTokenCheck", check("ab12") },
                          { "deviceToken", "ab12" }, { "clientType", "2" } })
                     ->hasError());
    // A well-formed check made for reg-2 does not cover reg-1.
    EXPECT_TRUE(post({ { "regCheck", check("reg-2") }, { "regId", "reg-1" } })->hasError());
    // The registration id is in order here; the wrong token check alone is enough to have the
    // whole request refused.
    EXPECT_TRUE(post({ { "regCheck", check("reg-1") }, { "regId", "reg-1" }, { "deviceTokenCheck", "x" },
                         { "deviceToken", "ab12" } })
                    ->hasError());
    EXPECT_TRUE(post({ { "clientType", "2" } })->hasError());
}

TEST_F(StandinOperationsTest, UploadedPictureIsServedBack)
{
    auto user = login(kTeacherWangPhone);
    // Only the eight signature bytes are real PNG; the rest is plain text. That is enough for the
    // upload to be accepted, and it makes the bytes easy to compare later.
    std::string picture = "\x89PNG\r\n\x1a\nsome picture bytes";
    // Each part is name, content, file name and content type. The user's id and token go in as
    // parts too, because `withPair` builds an ordinary form.
    httplib::MultipartFormDataItems parts {
        { "image", picture, "photo.png", "image/png" },
        { "type", "4", "", "" },
        { "userId", user->getString("userId"), "", "" },
        { "userToken", user->getString("userToken"), "", "" },
    };
    auto reply = envelopeOf(client().Post("/1/upload/getImageUrl.do", parts));
    ASSERT_FALSE(reply->hasError()) << reply->message();
    std::string address = reply->detailinfo()->getString("imgUrl");
    EXPECT_EQ(reply->detailinfo()->getString("thumbnailUrl"), address);
    ASSERT_EQ(address.rfind(server().baseUrl() + "/img/", 0), 0u);
    // Cuts the server's base off the address, since the client takes a path. The assertion above
    // makes sure that the address does begin with that base.
    auto fetched = client().Get(address.substr(server().baseUrl().size()).c_str());
    ASSERT_TRUE(fetched);
    EXPECT_EQ(fetched->body, picture);
    EXPECT_EQ(fetched->get_header_value("Content-Type"), "image/png");

    // The file name and content type still claim a PNG, so the refusal must come from looking at
    // the content.
    parts[0].content = "plain text, not a picture";
    EXPECT_TRUE(envelopeOf(client().Post("/1/upload/getImageUrl.do", parts))->hasError());
    // Removes the first part, the image, and leaves the type and the user's pair: an upload with
    // no picture in it.
    parts.erase(parts.begin());
    EXPECT_TRUE(envelopeOf(client().Post("/1/upload/getImageUrl.do", parts))->hasError());
}

// A replacement stores the new picture under a new address and drops the old one. The messages are
// compared in full to tell a missing `url` from one the server does not hold.
TEST_F(StandinOperationsTest, FormPicturesAreReplacedAndDeletedByAddress)
{
    auto user = login(kTeacherWangPhone);
    auto upload = [&](const std::string& path, const std::string& bytes, const std::string& url) {
        httplib::MultipartFormDataItems parts {
            { "image", bytes, "photo.png", "image/png" },
            { "type", "1", "", "" },
            { "userId", user->getString("userId"), "", "" },
            { "userToken", user->getString("userToken"), "", "" },
        };
        // An empty `url` stands for leaving the part out, which is how the missing-parameter case
        // below is made.
        if (!url.empty())
            parts.push_back({ "url", url, "", "" });
        return envelopeOf(client().Post(path, parts));
    };
    // What the address serves: the uploaded bytes while the upload is kept
    // (any other name is answered with a drawn picture).
    auto served = [&](const std::string& address) {
        auto got = client().Get(address.substr(server().baseUrl().size()).c_str());
        // A request that got no response counts as an empty body.
        return got ? got->body : std::string();
    };
    std::string first
        = upload("/1/upload/getImageUrl.do", "\x89PNG\r\n\x1a\nfirst", "")->detailinfo()->getString("imgUrl");
    ASSERT_EQ(served(first), "\x89PNG\r\n\x1a\nfirst");

    EXPECT_EQ(upload("/1/upload/replaceImageUrl.do", "\x89PNG\r\n\x1a\nsecond", "")->message(), "缺少参数：url");
    EXPECT_EQ(
        upload("/1/upload/replaceImageUrl.do", "\x89PNG\r\n\x1a\nsecond", "https://elsewhere.example/a.png")->message(),
        "图片不存在");
    auto replaced = upload("/1/upload/replaceImageUrl.do", "\x89PNG\r\n\x1a\nsecond", first);
    ASSERT_FALSE(replaced->hasError()) << replaced->message();
    std::string second = replaced->detailinfo()->getString("imgUrl");
    EXPECT_NE(second, first);
    EXPECT_FALSE(replaced->detailinfo()->getString("thumbnailUrl").empty());
    // The old address is still answered, but no longer with the uploaded bytes, so the test
    // compares content and not status.
    EXPECT_NE(served(first), "\x89PNG\r\n\x1a\nfirst");
    EXPECT_EQ(served(second), "\x89PNG\r\n\x1a\nsecond");

    EXPECT_EQ(call("upload/delImageUrl", withPair(user, {}))->message(), "缺少参数：url");
    // `first` was dropped by the replacement, so deleting it must fail in the same way as an
    // address that was never stored.
    EXPECT_EQ(call("upload/delImageUrl", withPair(user, { { "url", first } }))->message(), "图片不存在");
    auto deleted = call("upload/delImageUrl", withPair(user, { { "url", second } }));
    EXPECT_FALSE(deleted->hasError());
    EXPECT_EQ(deleted->message(), "删除成功");
    EXPECT_NE(served(second), "\x89PNG\r\n\x1a\nsecond");
}

TEST_F(StandinOperationsTest, PicturesAreDrawnForAnyName)
{
    // Collects the picture bodies; equal ones collapse into a single entry, so the size is the
    // number of different pictures.
    std::set<std::string> distinct;
    for (const char* name : { "head-10001", "head-10002", "module-recipe", "advert-welcome", "news-6001-1" }) {
        SCOPED_TRACE(name);
        auto first = client().Get((std::string("/img/") + name + ".png").c_str());
        auto again = client().Get((std::string("/img/") + name + ".png").c_str());
        ASSERT_TRUE(first && again);
        EXPECT_EQ(first->status, 200);
        EXPECT_EQ(first->get_header_value("Content-Type"), "image/png");
        EXPECT_EQ(first->body.rfind("\x89PNG\r\n\x1a\n", 0), 0u);
        // The same name must give the same bytes each time it is fetched.
        EXPECT_EQ(first->body, again->body);
        distinct.insert(first->body);
    }
    // Two different pictures among five names show that the name has an effect, while names are
    // still free to share a drawing.
    EXPECT_GE(distinct.size(), 2u);
}

TEST_F(StandinOperationsTest, EveryServedOperationAnswersAnEnvelope)
{
    // Operations excused from the check that a call without the user's pair is answered with a
    // demand to log in again. An operation added to the table that needs no login has to be listed
    // here too, or the loop below fails for it.
    const std::set<std::string> open { "user/login", "user/logout", "util/addRegTarget", "util/trackActive",
        "util/checkVersion", "util/track_client_active.php", "share/sendAppToFriend", "comment/getCommentList",
        "dict/getRegionList", "dict/getAssociateDict", "map/reverseGeocode", "user/sendRegisterCode", "user/sendCode",
        "user/validateCode", "user/savePassword", "user/registerUserInfo", "user/getValidateImg",
        "user/validateImgCode", "user/resetPassword", "dict/getCategoryList", "dict/getBusinessList" };
    auto paths = OperationTable::standard().paths();
    // Keeps the loop from passing on an empty or shrunken table, since the paths are read from the
    // table itself.
    EXPECT_GE(paths.size(), 23u);
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        int status = 0;
        if (!open.contains(path)) {
            EXPECT_TRUE(isRelogin(call(path, {}, &status)));
        }
        // Logs in anew for every path, because an operation such as `user/logout` may end the
        // session it is called with. No other fields are sent, so an error about a missing
        // parameter is acceptable; only a login demand or -404 is not.
        auto reply = call(path, withPair(login(kHeadmasterPhone)), &status);
        EXPECT_EQ(status, 200);
        EXPECT_FALSE(isRelogin(reply));
        EXPECT_NE(reply->statusCode(), -404);
    }
    auto profile = call("user/getUserInfo", withPair(login(kHeadmasterPhone)))->detailinfo();
    for (const char* key : { "nickName", "headImgUrl", "phone" })
        EXPECT_FALSE(profile->getString(key).empty()) << key;
    auto share = call("share/sendAppToFriend")->detailinfo();
    EXPECT_FALSE(share->getString("shareUrl").empty());
}

} // namespace

namespace {

// Sends a complete invitation first, then forms that each have one thing wrong, so every message
// can be tied to its field.
TEST_F(StandinOperationsTest, InvitationNeedsATypeAndAPhoneAndAnswersAShareRecord)
{
    auto user = login(kTeacherWangPhone);
    auto reply = call("share/inviteUser",
        withPair(user, { { "type", "2" }, { "phone", "13800000009" }, { "nickName", "周老师" }, { "id", "88" } }));
    ASSERT_FALSE(reply->hasError()) << reply->message();
    const auto& record = reply->detailinfo();
    EXPECT_FALSE(record->getString("shareSubject").empty());
    // The nickname has to appear in the text to be shared, and the invited phone number in the
    // address.
    EXPECT_NE(record->getString("shareContent").find("周老师"), std::string::npos);
    EXPECT_NE(record->getString("shareUrl").find("phone=13800000009"), std::string::npos);

    // The first two forms each leave out one required field. The last two send both, with a type
    // of 7 or a phone of seven digits, and get the format message instead of the missing one.
    const struct {
        httplib::Params params;
        const char* message;
    } bad[] = {
        { { { "phone", "13800000009" } }, "缺少参数：type" },
        { { { "type", "2" } }, "缺少参数：phone" },
        { { { "type", "7" }, { "phone", "13800000009" } }, "参数格式错误：type" },
        { { { "type", "1" }, { "phone", "1380000" } }, "参数格式错误：phone" },
    };
    for (const auto& b : bad) {
        auto answer = call("share/inviteUser", withPair(user, b.params));
        EXPECT_TRUE(answer->hasError()) << b.message;
        EXPECT_EQ(answer->message(), b.message);
    }
}

} // namespace
