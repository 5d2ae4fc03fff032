// The demo school agrees with itself: what one record says of another holds
// there too. Parents keep children who exist, names beside a person's id are
// that person's, counts equal the lists they count, and states agree with
// the times they name.
#include "standin/DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <string>

namespace {

// Loads the demo school's data and checks that its records agree with one another, without a
// server. SetUp loads the school afresh for each test and builds a table from person id to shown
// name, which the name checks read. The tests then compare records across collections by id, and
// eachRecord walks nested records for the rules that hold at any depth. Several tests end by
// requiring a minimum number of records seen, since a loop over nothing would pass.
class DemoSchoolAgreesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // load gives back an error or nothing, so an empty result means success; without data the
        // remaining checks would have nothing to stand on.
        auto error = school_.load(QM_STANDIN_DATA_DIR);
        ASSERT_FALSE(error) << *error;
        for (const char* list : { "users", "parents" }) {
            auto people = school_.collection(list);
            for (std::size_t i = 0; i < people->size(); ++i) {
                auto person = people->getItem(i);
                // Records with a userId are filed under it and the others under their id, so both
                // lists share one table. A person without a nickname is filed under the plain
                // name.
                std::string id = person->getString(person->hasKey("userId") ? "userId" : "id");
                std::string nickName = person->getString("nickName");
                names_[id] = nickName.empty() ? person->getString("name") : nickName;
            }
        }
    }

    // Gives null when no record has the id, which lets callers chain several lookups with ||.
    DataItemPtr byId(const char* collection, const std::string& id)
    {
        return school_.collection(collection)->firstItemMatchesValue(id, "id");
    }

    // Every record of every collection, nested ones included, with where it lies.
    void eachRecord(const std::function<void(const std::string& where, const DataItem&)>& visit)
    {
        // The walker calls itself for nested lists, so it is a named std::function captured by
        // reference; an auto lambda could not refer to itself in its own initializer.
        std::function<void(const std::string&, const DataItemArray&)> walk;
        walk = [&](const std::string& where, const DataItemArray& list) {
            for (std::size_t i = 0; i < list.size(); ++i) {
                auto item = list.getItem(i);
                if (!item)
                    continue;
                // The path grows with the depth: a record 9 in the list "replies" of comment 4 is
                // reported as comments[4].replies[9]. The text before the first [ is therefore the
                // top collection even for a nested record.
                const std::string at = where + "[" + item->getString("id") + "]";
                visit(at, *item);
                for (const auto& key : item->allKeys())
                    if (auto nested = item->getDataItemArray(key))
                        walk(at + "." + key, *nested);
            }
        };
        for (const auto& name : school_.collectionNames())
            walk(name, *school_.collection(name));
    }

    DemoSchool school_;
    std::map<std::string, std::string> names_;
};

TEST_F(DemoSchoolAgreesTest, EveryParentKeepsAChildWhoExists)
{
    auto parents = school_.collection("parents");
    ASSERT_GT(parents->size(), 0u);
    for (std::size_t i = 0; i < parents->size(); ++i) {
        auto parent = parents->getItem(i);
        SCOPED_TRACE(parent->getString("id"));
        // The asserts end the test at the first parent without a child, because the lines below
        // read the child's fields.
        auto child = school_.children()->firstItemMatchesValue(parent->getString("childId"), "id");
        ASSERT_NE(child, nullptr);
        const std::string phone = parent->getString("phone");
        EXPECT_TRUE(phone == child->getString("keeperMobile") || phone == child->getString("othKeeperMobile"));
        EXPECT_EQ(parent->getString("classId"), child->getString("classId"));
        const std::string nickName = parent->getString("nickName");
        EXPECT_TRUE(nickName.empty() || nickName.rfind(child->getString("name"), 0) == 0) << nickName;
    }
    // Every child is in a class of the school or of one of the other schools.
    std::set<std::string> classes;
    for (std::size_t i = 0; i < school_.classes()->size(); ++i)
        classes.insert(school_.classes()->getItem(i)->getString("id"));
    auto schools = school_.collection("schools");
    for (std::size_t i = 0; i < schools->size(); ++i) {
        auto own = schools->getItem(i)->getDataItemArray("classes");
        // A school without a list of its own classes gives a null list, which ends the loop before
        // its size is read.
        for (std::size_t k = 0; own && k < own->size(); ++k)
            classes.insert(own->getItem(k)->getString("id"));
    }
    for (std::size_t i = 0; i < school_.children()->size(); ++i) {
        auto child = school_.children()->getItem(i);
        EXPECT_TRUE(classes.contains(child->getString("classId"))) << child->getString("id");
    }
}

TEST_F(DemoSchoolAgreesTest, NamesBesideAPersonAreThatPersons)
{
    // The records whose "nickName" is that of the person their id names.
    const std::set<std::string> written { "chatMessages", "comments", "classMsgs", "squarePosts", "authorizations" };
    eachRecord([&](const std::string& where, const DataItem& record) {
        // Cutting at the first [ leaves the top collection's name, so records nested in one of the
        // five collections are checked along with it.
        if (!written.contains(where.substr(0, where.find('['))))
            return;
        for (const char* key : { "userId", "sendUserId", "parentUserId" }) {
            // An id outside the table, or a record that shows no nickname, has nothing to compare
            // and is passed over.
            auto name = names_.find(record.getString(key));
            if (name == names_.end() || !record.hasKey("nickName"))
                continue;
            // A chat's system line names nobody.
            if (where.rfind("chatMessages", 0) == 0 && record.getInt("type") == 2)
                continue;
            EXPECT_EQ(record.getString("nickName"), name->second) << where;
        }
    });
    // Nobody writes under another's name.
    auto messages = school_.collection("chatMessages");
    // rfind with position 0 matches at the start only, so a message may mention a name further in
    // but may not open with it and a full-width colon, as "王老师：" would.
    for (std::size_t i = 0; i < messages->size(); ++i) {
        const std::string content = messages->getItem(i)->getString("content");
        for (const auto& [id, name] : names_)
            EXPECT_NE(content.rfind(name + "：", 0), 0u) << messages->getItem(i)->getString("id");
    }
    // Every member of a conversation is somebody the school knows.
    auto chats = school_.collection("chats");
    for (std::size_t i = 0; i < chats->size(); ++i) {
        auto users = chats->getItem(i)->getDataItemArray("users");
        for (std::size_t u = 0; users && u < users->size(); ++u) {
            const std::string id = users->getString(u);
            // The table covers users and parents only; the course side's parents and teachers are
            // kept in collections of their own and are looked up there.
            const bool known = names_.contains(id) || byId("courseParents", id) || byId("courseTeachers", id);
            EXPECT_TRUE(known) << chats->getItem(i)->getString("id") << " " << id;
        }
    }
}

TEST_F(DemoSchoolAgreesTest, CountsEqualTheListsTheyCount)
{
    // Comments are tallied under type and record together, since ids may repeat between
    // collections: a comment of type 3 on record 12 counts under "3/12", one of type 2 on the same
    // id under "2/12".
    std::map<std::string, int> comments;
    auto all = school_.collection("comments");
    for (std::size_t i = 0; i < all->size(); ++i)
        ++comments[all->getItem(i)->getString("type") + "/" + all->getItem(i)->getString("relatedId")];
    const std::pair<const char*, const char*> counted[]
        = { { "posts", "3" }, { "recipes", "2" }, { "coursewares", "7" } };
    for (const auto& [collection, type] : counted) {
        auto records = school_.collection(collection);
        for (std::size_t i = 0; i < records->size(); ++i) {
            auto record = records->getItem(i);
            // A record without comments is missing from the tally, and operator[] then gives 0, so
            // its commentCount has to be 0 too.
            EXPECT_EQ(record->getInt("commentCount"), comments[std::string(type) + "/" + record->getString("id")])
                << collection << " " << record->getString("id");
        }
    }
    // A notice is read or unread by each family of its class.
    auto notices = school_.collection("notices");
    for (std::size_t i = 0; i < notices->size(); ++i) {
        auto notice = notices->getItem(i);
        // The two counts must add up to the children of the notice's class: with 12 children, 9
        // read leaves exactly 3 unread.
        EXPECT_EQ(notice->getInt("readCount") + notice->getInt("noReadCount"),
            school_.childrenCount(notice->getString("classId")))
            << notice->getString("id");
    }
    // "My uploads" are the uploader's: a staff member's courseware names them as its author.
    auto coursewares = school_.collection("coursewares");
    for (std::size_t i = 0; i < coursewares->size(); ++i) {
        auto courseware = coursewares->getItem(i);
        // An uploader who is not among the school's users is skipped, as there is no staff name to
        // compare with.
        if (auto uploader = school_.userById(courseware->getString("uploaderId")))
            EXPECT_EQ(courseware->getString("userName"), uploader->getString("realName"))
                << courseware->getString("id");
    }
}

TEST_F(DemoSchoolAgreesTest, StatesAgreeWithTheirTimes)
{
    // Before, during and after the broadcasts of the demo.
    for (const char* now : { "2026-12-01 08:00", "2026-12-15 09:10", "2026-12-16 15:45", "2027-01-01 08:00" }) {
        SCOPED_TRACE(now);
        // The states depend on the moment given to load, so each moment gets a school of its own
        // instead of the fixture's.
        DemoSchool school;
        ASSERT_FALSE(school.load(QM_STANDIN_DATA_DIR, now));
        auto lives = school.collection("lssVideos");
        int live = 0;
        for (std::size_t i = 0; i < lives->size(); ++i) {
            auto record = lives->getItem(i);
            SCOPED_TRACE(record->getString("id"));
            const std::string start = record->getString("startTime");
            const std::string end = record->getString("endTime");
            switch (record->getInt("sessionStatus")) {
            case 1:
                // Times are compared as text, which gives the right order as long as both sides
                // are written year first with zero-padded fields, as the moments above are.
                EXPECT_GT(start, now);
                break;
            case 2:
                ++live;
                // The start belongs to the broadcast and the end does not: one ending at 15:45 is
                // already over at 15:45, which is why the case below accepts an end equal to now.
                EXPECT_TRUE(start <= now && now < end);
                break;
            case 4:
                EXPECT_LE(end, now);
                break;
            default:
                break;
            }
        }
        const std::string at = now;
        // The conditional takes the whole || as its condition: one broadcast is live at each of
        // the two middle moments, none at the first and last.
        EXPECT_EQ(live, at == "2026-12-15 09:10" || at == "2026-12-16 15:45" ? 1 : 0);
    }
}

TEST_F(DemoSchoolAgreesTest, PhotosCanBeSentOnInAChat)
{
    // A photo saved from the viewer goes back out through the chat's picker,
    // which takes pictures of at least 640 by 640 pixels.
    constexpr unsigned kChatPictureSide = 640;
    int photos = 0;
    for (const char* collection : { "chatMessages", "classMsgs", "squarePosts", "posts" }) {
        auto records = school_.collection(collection);
        for (std::size_t i = 0; i < records->size(); ++i) {
            auto pictures = records->getItem(i)->getDataItemArray("pic");
            for (std::size_t k = 0; pictures && k < pictures->size(); ++k) {
                const std::string address = pictures->getItem(k)->getString("imgUrl");
                // The address doubles as a path below the data directory, which holds only for
                // addresses starting with /img/; any other form stops the test here.
                ASSERT_EQ(address.rfind("/img/", 0), 0u) << address;
                std::ifstream png(std::string(QM_STANDIN_DATA_DIR) + address, std::ios::binary);
                // A PNG opens with an 8-byte signature, then the IHDR chunk's 4-byte length and
                // 4-byte type. The width therefore starts at byte 16 and the height at byte 20,
                // and 24 bytes are enough to read both.
                unsigned char header[24] = {};
                ASSERT_TRUE(png.read(reinterpret_cast<char*>(header), sizeof header)) << address;
                // PNG stores numbers with the highest byte first, so the bytes 0, 0, 2, 128 give 2
                // * 256 + 128 = 640. Widening to unsigned before the shift keeps a high first byte
                // from running into an int's sign bit.
                const unsigned width
                    = unsigned(header[16]) << 24 | unsigned(header[17]) << 16 | unsigned(header[18]) << 8 | header[19];
                const unsigned height
                    = unsigned(header[20]) << 24 | unsigned(header[21]) << 16 | unsigned(header[22]) << 8 | header[23];
                EXPECT_GE(width, kChatPictureSide) << collection << " " << address;
                EXPECT_GE(height, kChatPictureSide) << collection << " " << address;
                ++photos;
            }
        }
    }
    // Guards the loops above: records without a "pic" list are skipped quietly, so renamed keys
    // would otherwise leave nothing checked.
    EXPECT_GT(photos, 20);
}

// Every region says truly whether it has regions below it, and every
// province has cities: a residence row asks for the city, so a province
// without one could never be filled.
TEST_F(DemoSchoolAgreesTest, EveryRegionThatSaysItHasRegionsBelowHasThemAndEveryProvinceHasCities)
{
    auto regions = school_.collection("regions");
    ASSERT_TRUE(regions);
    // Counts the regions under each parent id. Provinces have an empty parent id and are tallied
    // under the empty key, which does no harm because lookups go by a region's own id.
    std::map<std::string, int> children;
    for (std::size_t i = 0; i < regions->size(); ++i)
        ++children[regions->getItem(i)->getString("parentId")];
    int provinces = 0;
    for (std::size_t i = 0; i < regions->size(); ++i) {
        auto region = regions->getItem(i);
        const std::string id = region->getString("id");
        SCOPED_TRACE(region->getString("value") + " " + id);
        // Equality checks both directions: a region marked as having others below must have one,
        // and a region with others below must be marked.
        EXPECT_EQ(region->getBool("hasNode"), children.contains(id));
        if (region->getString("parentId").empty()) {
            ++provinces;
            EXPECT_TRUE(children.contains(id)) << "a province without cities";
        }
    }
    EXPECT_GE(provinces, 3);
}

} // namespace

// Every web address of the data is served by the running stand-in: nothing
// the demo opens leaves the machine.
TEST_F(DemoSchoolAgreesTest, EveryWebAddressIsTheStandinsOwn)
{
    // The base is set before the walk, so that addresses are read as they stand for this base.
    // Nothing has to listen on the port, because the texts are only compared.
    const std::string base = "http://127.0.0.1:8123";
    school_.setBaseUrl(base);
    std::size_t pages = 0;
    eachRecord([&](const std::string& where, const DataItem& item) {
        for (const auto& key : item.allKeys()) {
            // A value that is missing or is not a string becomes an empty text here and drops out
            // at the prefix test below.
            const DataValue* value = item.find(key);
            const auto string = value ? value->string() : std::nullopt;
            const std::string text = string ? std::string(*string) : std::string();
            if (!text.starts_with("http://") && !text.starts_with("https://"))
                continue;
            EXPECT_TRUE(text.starts_with(base + "/")) << where << "." << key << " = " << text;
            // The comparison adds 1 for an address that contains the page path and 0 otherwise.
            pages += text.find("/1/html?") != std::string::npos;
        }
    });
    EXPECT_GE(pages, 1u) << "the system message's page";
}
