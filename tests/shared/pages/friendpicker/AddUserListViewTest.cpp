// The friend picker list: letter sections by pinyin, the fixed section, the
// letter index, the tick queries and the rows' titles.

#include "shared/pages/friendpicker/AddUserListView.h"
#include "shared/pages/contacts/ContactManager.h"
#include "shared/pages/friendpicker/AddUserToGroupCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include "support/EnvironmentTest.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

DataItemPtr person(const std::string& id, const std::string& name, const std::string& nickName = "")
{
    return DataItem::fromDictionary({ { "id", id }, { "name", name }, { "nickName", nickName } });
}

DataItemArrayPtr people(std::initializer_list<DataItemPtr> list)
{
    auto array = DataItemArray::create();
    for (const auto& item : list)
        array->addObject(item);
    return array;
}

class AddUserListViewTest : public testing_support::EnvironmentTest {
protected:
    std::shared_ptr<AddUserListView> list = AddUserListView::create({ 0, 0, 375, 600 });

    std::vector<std::string> headers() const
    {
        std::vector<std::string> titles;
        for (const auto& section : list->mListData())
            titles.push_back(section->title());
        return titles;
    }
    std::vector<std::string> idsOf(int section) const
    {
        std::vector<std::string> ids;
        auto rows = list->dataOfSection(section)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            ids.push_back(rows->getItem(i)->getString("id"));
        return ids;
    }
};

TEST_F(AddUserListViewTest, GroupsByPinyinLetterWithHashLast)
{
    list->setupData(people({ person("1", "王老师"), person("2", "2班家长"), person("3", "anna"), person("4", "陈老师"),
        person("5", "程老师"), person("6", "", "Bob") }));

    EXPECT_EQ(headers(), (std::vector<std::string> { "A", "B", "C", "W", "#" }));
    EXPECT_EQ(list->sectionTitleArr(), headers());
    EXPECT_EQ(idsOf(2), (std::vector<std::string> { "4", "5" })); // chen before cheng
    EXPECT_EQ(idsOf(4), (std::vector<std::string> { "2" }));
    EXPECT_EQ(list->dataOfSection(3)->listData()->getItem(0)->getString("pinYin"), "wang lao shi");
    EXPECT_EQ(list->dataOfSection(3)->listData()->getItem(0)->getString("pinYinFirstLetter"), "W");
    EXPECT_EQ(list->allUserCount(), 6);
}

TEST_F(AddUserListViewTest, SurnamesAndFullWidthNamesFallUnderTheLetterTheContactsPageGives)
{
    struct Case {
        const char* name;
        const char* letter;
    };
    const Case cases[] = {
        { "单小明", "S" },
        { "曾伟", "Z" },
        { "解晓东", "X" },
        { "仇佳", "Q" },
        { "查理", "Z" },
        { "区伟", "O" },
        { "翟欣", "Z" },
        { "覃海", "Q" },
        { "召南", "S" },
        { "朴敏", "P" },
        { "缪可", "M" },
        { "盖丽丽", "G" },
        { "尉迟恭", "Y" },
        { "万俟雪", "M" },
        { "单于越", "C" },
        { "澹台明", "T" },
        { "Ｌｉｓａ", "L" },
    };
    auto users = DataItemArray::create();
    for (const auto& c : cases)
        users->addObject(person(c.name, c.name));
    list->setupData(users);
    for (const auto& section : list->mListData()) {
        auto rows = section->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            const std::string name = rows->getItem(i)->getString("name");
            const auto expected
                = std::find_if(std::begin(cases), std::end(cases), [&](const Case& c) { return name == c.name; });
            ASSERT_NE(expected, std::end(cases));
            EXPECT_EQ(section->title(), expected->letter) << name;
            EXPECT_EQ(ContactManager::groupKey(name), expected->letter) << name << " on the contacts page";
        }
    }
}

// A name typed with blanks around it (a plain, a no-break or an ideographic
// blank) is under its letter here, as on the contacts page, and a nickname
// of blanks alone gives way to the name.
TEST_F(AddUserListViewTest, NamesWithBlanksAroundThemFallUnderTheirLetterAsOnTheContactsPage)
{
    const struct {
        const char* id;
        const char* name;
        const char* nickName;
        const char* letter;
    } cases[] = {
        { "1", "  王老师", "", "W" },
        { "2", "\u3000陈老师", "", "C" },
        { "3", "\u00A0曾小贤 ", "", "Z" },
        { "4", "\t区志强", "  ", "O" },
        { "5", "李雷", " Bob", "B" },
    };
    auto users = DataItemArray::create();
    for (const auto& c : cases)
        users->addObject(person(c.id, c.name, c.nickName));
    list->setupData(users);
    EXPECT_EQ(headers(), (std::vector<std::string> { "B", "C", "O", "W", "Z" }));
    for (const auto& section : list->mListData()) {
        auto rows = section->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            const std::string id = rows->getItem(i)->getString("id");
            const auto& c = cases[std::stoi(id) - 1];
            EXPECT_EQ(section->title(), c.letter) << c.name;
            if (std::string(c.nickName).find_first_not_of(" ") != std::string::npos)
                continue;
            services::AddressBookPerson contact;
            contact.givenName = c.name;
            contact.phoneNumbers = { "13800138000" };
            auto row = ContactManager::rowOf(contact);
            ASSERT_TRUE(row);
            EXPECT_EQ(row->letter, c.letter) << c.name << " on the contacts page";
        }
    }
}

TEST_F(AddUserListViewTest, NamesWithinALetterOrderByTheirPinyinAsPlainText)
{
    list->setupData(people({ person("1", "Lucy"), person("2", "lily"), person("3", "李雷"), person("4", "Lisa") }));
    ASSERT_EQ(headers(), std::vector<std::string> { "L" });
    // Lisa, Lucy, li lei, lily: a plain comparison puts capitals first.
    EXPECT_EQ(idsOf(0), (std::vector<std::string> { "4", "1", "3", "2" }));
}

TEST_F(AddUserListViewTest, NicknameDecidesTheGroupAndTheTitle)
{
    list->setupData(people({ person("1", "王芳", "安妈妈"), person("2", "李雷", "  ") }));
    // The blank nickname still sorts ("  " is not empty) but the row shows the name.
    EXPECT_EQ(list->dataOfSection(0)->title(), "A");
    EXPECT_EQ(AddUserToGroupCell::titleFor(*person("1", "王芳", "安妈妈")), "安妈妈 (王芳)");
    EXPECT_EQ(AddUserToGroupCell::titleFor(*person("2", "李雷", "  ")), "李雷");
    EXPECT_EQ(AddUserToGroupCell::titleFor(*person("3", "", " 小雨 ")), "小雨");
}

TEST_F(AddUserListViewTest, OneLetterShowsNoIndex)
{
    list->setupData(people({ person("1", "王老师"), person("2", "吴老师") }));
    EXPECT_EQ(list->dataOfSectionCount(), 1);
    EXPECT_TRUE(list->sectionTitleArr().empty());
    list->layoutIfNeeded();
    EXPECT_FALSE(list->sectionIndexView());
}

TEST_F(AddUserListViewTest, IndexSkipsTheFixedSection)
{
    auto spacer = DataItem::fromDictionary({ { "isSection", true } });
    auto all = DataItem::fromDictionary({ { "name", "一班-所有人" }, { "sendToAllUser", true } });
    list->setupData(people({ person("1", "安老师"), person("2", "王老师") }), people({ spacer, all, spacer->copy() }));

    ASSERT_EQ(list->dataOfSectionCount(), 3);
    EXPECT_EQ(list->dataOfSection(0)->listData()->getItemsCount(), 3u);
    EXPECT_EQ(list->sectionForSectionIndexTitle(*list, "A", 0), 1);
    EXPECT_EQ(list->sectionForSectionIndexTitle(*list, "W", 1), 2);
    EXPECT_EQ(list->sectionForSectionIndexTitle(*list, "?", 7), 0);
    EXPECT_EQ(list->allUserCount(), 5);
}

TEST_F(AddUserListViewTest, TickQueriesWalkEverySection)
{
    auto a = person("11", "安老师");
    auto c = person("12", "陈老师");
    auto w = person("13", "王老师");
    list->setupData(people({ w, a, c }));
    EXPECT_EQ(list->pickedUserIdStr(), "");
    EXPECT_EQ(list->pickedUserCount(), 0);

    a->setBool(true, "checked");
    c->setBool(true, "checked");
    w->setBool(true, "checked");
    EXPECT_EQ(list->pickedUserIdStr(), "11,12,13");
    EXPECT_EQ(list->pickedUserCount(), 3);
    EXPECT_EQ(list->pickedUserNodes()->size(), 3u);

    list->uncheckAllItems();
    EXPECT_EQ(list->pickedUserCount(), 0);
    EXPECT_EQ(list->pickedUserIdStr(), "");
}

TEST_F(AddUserListViewTest, EmptyInputLeavesNoSections)
{
    list->setupData(people({ person("1", "王老师") }));
    list->setupData(DataResult::create());
    EXPECT_EQ(list->dataOfSectionCount(), 0);
    EXPECT_EQ(list->allUserCount(), 0);
    list->setupData(DataItemArrayPtr());
    EXPECT_EQ(list->dataOfSectionCount(), 0);
}

} // namespace
