#include "DemoViews.h"

#include "DemoSchool.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"

#include <ctime>
#include <map>
#include <string>

namespace {

// Chat messages of this kind are system lines that name nobody.
constexpr int kChatSystemLine = 2;
// A live broadcast's states; a paused one is no matter of time.
constexpr int kLiveReady = 1;
constexpr int kLiveOn = 2;
constexpr int kLiveEnded = 4;

struct Person {
    std::string nickName;
    std::string headImgUrl;
};

std::string nowStamp()
{
    std::time_t now = std::time(nullptr);
    std::tm local {};
    localtime_r(&now, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}

// The parents take their nickname and class from the child they keep.
void deriveParents(DemoSchool& school)
{
    auto parents = school.collection("parents");
    const auto& children = school.children();
    for (std::size_t i = 0; i < parents->size(); ++i) {
        auto parent = parents->getItem(i);
        auto child = parent ? children->firstItemMatchesValue(parent->getString("childId"), "id") : nullptr;
        if (!child)
            continue;
        parent->setString(child->getString("classId"), "classId");
        if (std::string relation = parent->getString("relation"); !relation.empty())
            parent->setString(child->getString("name") + relation, "nickName");
    }
}

// Staff and parents by id, as they show beside what they wrote.
std::map<std::string, Person> peopleOf(DemoSchool& school)
{
    std::map<std::string, Person> people;
    auto users = school.collection("users");
    for (std::size_t i = 0; i < users->size(); ++i)
        if (auto user = users->getItem(i))
            people[user->getString("userId")] = { user->getString("nickName"), user->getString("headImgUrl") };
    auto parents = school.collection("parents");
    for (std::size_t i = 0; i < parents->size(); ++i) {
        auto parent = parents->getItem(i);
        if (!parent)
            continue;
        std::string nickName = parent->getString("nickName");
        people[parent->getString("id")]
            = { nickName.empty() ? parent->getString("name") : nickName, parent->getString("headImgUrl") };
    }
    // The members of the providers' courses, by their own names.
    for (const char* members : { "courseParents", "courseTeachers" }) {
        auto rows = school.collection(members);
        for (std::size_t i = 0; i < rows->size(); ++i) {
            auto row = rows->getItem(i);
            if (!row || people.contains(row->getString("id")))
                continue;
            std::string nickName = row->getString("nickName");
            people[row->getString("id")]
                = { nickName.empty() ? row->getString("realName") : nickName, row->getString("headImgUrl") };
        }
    }
    return people;
}

void nameWriters(DataItemArray& list, const std::map<std::string, Person>& people);

// A record naming its writer by id shows the writer's name and picture;
// records inside it (comments, praise) are named the same way.
void nameWriter(DataItem& record, const std::map<std::string, Person>& people)
{
    for (const char* idKey : { "userId", "sendUserId" }) {
        auto person = people.find(record.getString(idKey));
        if (person == people.end())
            continue;
        if (record.hasKey("nickName") || std::string(idKey) == "sendUserId") {
            record.setString(person->second.nickName, "nickName");
            record.setString(person->second.headImgUrl, "headImgUrl");
        }
        break;
    }
    for (const auto& key : record.allKeys()) {
        if (auto list = record.getDataItemArray(key))
            nameWriters(*list, people);
    }
}

void nameWriters(DataItemArray& list, const std::map<std::string, Person>& people)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (auto item = list.getItem(i))
            nameWriter(*item, people);
}

void deriveWriters(DemoSchool& school)
{
    const auto people = peopleOf(school);
    // The records whose "nickName" is their writer's: chat messages,
    // comments, class circle and square posts with their praise and comments.
    for (const char* name : { "chatMessages", "comments", "classMsgs", "squarePosts" })
        nameWriters(*school.collection(name), people);
    auto messages = school.collection("chatMessages");
    for (std::size_t i = 0; i < messages->size(); ++i) {
        auto message = messages->getItem(i);
        if (message && message->getInt("type") == kChatSystemLine) {
            message->setString("", "nickName");
            message->setString("", "headImgUrl");
        }
    }
}

// "commentCount" of each record of a collection: its comments of that type.
void countComments(DemoSchool& school, const char* collection, const char* commentType)
{
    std::map<std::string, int> counts;
    auto comments = school.collection("comments");
    for (std::size_t i = 0; i < comments->size(); ++i) {
        auto comment = comments->getItem(i);
        if (comment && comment->getString("type") == commentType)
            ++counts[comment->getString("relatedId")];
    }
    auto records = school.collection(collection);
    for (std::size_t i = 0; i < records->size(); ++i) {
        auto record = records->getItem(i);
        if (record)
            record->setInt(counts[record->getString("id")], "commentCount");
    }
}

// A courseware's author is the staff member who uploaded it, and its school
// the school of that member; one uploaded from outside the school keeps the
// author and school it names.
void deriveCoursewareAuthors(DemoSchool& school)
{
    auto coursewares = school.collection("coursewares");
    for (std::size_t i = 0; i < coursewares->size(); ++i) {
        auto courseware = coursewares->getItem(i);
        auto uploader = courseware ? school.userById(courseware->getString("uploaderId")) : nullptr;
        if (!uploader)
            continue;
        courseware->setString(uploader->getString("realName"), "userName");
        if (school.isMember(*uploader))
            courseware->setString(school.schoolName(), "schoolName");
    }
}

void deriveLiveStates(DemoSchool& school, const std::string& now)
{
    auto lives = school.collection("lssVideos");
    for (std::size_t i = 0; i < lives->size(); ++i) {
        auto live = lives->getItem(i);
        if (!live)
            continue;
        const int state = live->getInt("sessionStatus");
        if (state != kLiveReady && state != kLiveOn && state != kLiveEnded)
            continue;
        // The times are written "yyyy-MM-dd HH:mm", so they compare as text.
        const std::string start = live->getString("startTime");
        const std::string end = live->getString("endTime");
        int derived = kLiveOn;
        if (now < start)
            derived = kLiveReady;
        else if (!end.empty() && now >= end)
            derived = kLiveEnded;
        live->setInt(derived, "sessionStatus");
    }
}

} // namespace

namespace DemoViews {

void derive(DemoSchool& school, const std::string& now)
{
    deriveParents(school);
    deriveWriters(school);
    countComments(school, "posts", "3");
    countComments(school, "recipes", "2");
    countComments(school, "coursewares", "7");
    deriveCoursewareAuthors(school);
    deriveLiveStates(school, now.empty() ? nowStamp() : now);
}

} // namespace DemoViews
