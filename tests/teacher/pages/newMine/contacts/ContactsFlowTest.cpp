// End to end through the stand-in over loopback: 王老师 imports a vCard of
// three people, one of whom is a registered parent; adds that parent from
// the address book; starts a group chat with the parent and 陈老师 from the
// contacts home; renames it in its settings; her open conversation, her
// conversation list and 陈老师's all show the new name.

#include "teacher/pages/message/MessageListCell.h"
#include "teacher/pages/message/MessageViewController.h"
#include "teacher/pages/newMine/contacts/AddressBookViewController.h"
#include "teacher/pages/newMine/contacts/ContactsViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/pages/chat/MessageChatViewController.h"
#include "shared/pages/chat/chatgroup/ChatGroupHomeViewController.h"
#include "shared/pages/chat/chatgroup/CreateMessageGroupViewController.h"
#include "shared/pages/contacts/AddressBookListCell.h"
#include "shared/pages/contacts/ContactFriendsViewController.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "shared/view/ArrowTitleView.h"
#include "shared/view/InputPopupView.h"

#include "platform/services/AddressBook.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <algorithm>
#include <fstream>

namespace {

using namespace testing_support::demo;
namespace uit = ui::testing;

class ContactsFlowTest : public testing_support::PageTest {
protected:
    ContactsFlowTest() { useStandin(); }

    ~ContactsFlowTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    // The row of the list whose record holds `value` under `key`.
    static std::shared_ptr<ui::TableViewCell> rowWith(ListView& list, const std::string& key, const std::string& value)
    {
        list.layoutIfNeeded();
        for (int section = 0; section < list.dataOfSectionCount(); ++section) {
            auto data = list.dataOfSection(section);
            const int rows = data && data->listData() ? int(data->listData()->getItemsCount()) : 0;
            for (int row = 0; row < rows; ++row) {
                auto record = list.dataOfIndexPath({ section, row });
                if (!record || record->getString(key) != value)
                    continue;
                list.scrollToRowAtIndexPath({ section, row }, ui::TableViewScrollPosition::Middle, false);
                list.layoutIfNeeded();
                return list.cellForRowAtIndexPath({ section, row });
            }
        }
        return nullptr;
    }

    // The names of the signed-in user's conversation list (the messages tab).
    std::vector<std::string> conversationNames()
    {
        auto tab = BaseViewController::create<MessageViewController>();
        navigation()->pushViewController(tab, false);
        settle();
        waitFor([&] {
            auto section = tab->listView()->dataOfSection(0);
            return section && section->sectionStatus() == SectionDataStatusLoaded;
        });
        std::vector<std::string> names;
        auto rows = tab->listView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            names.push_back(rows->getItem(i)->getString("name"));
        navigation()->popViewController(false);
        settle();
        return names;
    }

    static bool contains(const std::vector<std::string>& names, const std::string& name)
    {
        return std::find(names.begin(), names.end(), name) != names.end();
    }
};

TEST_F(ContactsFlowTest, AnAddressBookParentJoinsANewGroupChatWhoseNewNameBothConversationListsShow)
{
    const std::string vcf = root() + "/three.vcf";
    std::ofstream(vcf) << "BEGIN:VCARD\nVERSION:3.0\nN:陈;静\nTEL:+86 137-0000-5003\nEND:VCARD\n"
                       << "BEGIN:VCARD\nVERSION:3.0\nN:Smith;Anna\nTEL:139 1234 5678\nEND:VCARD\n"
                       << "BEGIN:VCARD\nVERSION:3.0\nN:李;叔叔\nTEL:13955556666\nEND:VCARD\n";
    services::AddressBook::setContactsFile(vcf);
    signIn(kTeacherWangPhone);

    // The contacts home's menu: 添加好友, then the phone's contacts.
    auto home = openWith([] { return AddressBookViewController::openAddressBookViewController(shownPage()); });
    auto menuButton = home->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(menuButton && uit::tap(*menuButton->customView()));
    settle();
    ASSERT_TRUE(uit::tap(*home->menuAlert()->buttonAtIndex(1)));
    auto menu = pushed<ContactsViewController>();
    ASSERT_TRUE(menu);
    menu->listView()->layoutIfNeeded();
    ASSERT_TRUE(uit::tap(*menu->listView()->cellForRowAtIndexPath({ 0, 0 })));
    auto book = pushed<ContactFriendsViewController>();
    ASSERT_TRUE(book);
    ASSERT_TRUE(waitFor([&] { return book->itemArray() && book->itemArray()->size() == 3; }, 10.0));

    // Only the parent's number is registered: adding her sends the request
    // (the demo people accept at once; the row waits for the answer).
    auto parentRow = std::dynamic_pointer_cast<AddressBookListCell>(rowWith(*book->listView(), "name", "陈静"));
    ASSERT_TRUE(parentRow);
    ASSERT_TRUE(uit::tap(*parentRow->statusButton()));
    auto parent = book->itemArray()->firstItemMatchesValue("陈静", "name");
    ASSERT_TRUE(parent);
    ASSERT_TRUE(waitFor([&] { return parent->getInt("status") == AddressBookListCell::kStatusWaiting; }, 10.0))
        << parent->toJSONString() << " " << testing_support::shownTip();

    // Back on the contacts home: 发起群聊 with the parent and 陈老师.
    navigation()->popToViewController(home.get(), false);
    settle();
    ASSERT_TRUE(uit::tap(*menuButton->customView()));
    settle();
    ASSERT_TRUE(uit::tap(*home->menuAlert()->buttonAtIndex(0)));
    auto picker = pushed<CreateMessageGroupViewController>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->listView()->allUserCount() >= 5; }, 10.0));
    for (const char* id : { "20003", "10003" }) {
        auto row = rowWith(*picker->listView(), "id", id);
        ASSERT_TRUE(row && uit::tap(*row)) << id;
    }
    EXPECT_EQ(picker->listView()->pickedUserCount(), 2);
    auto create = picker->navigationItem().rightBarButtonItem();
    ASSERT_TRUE(create && uit::tap(*create->customView()));
    auto chat = pushed<MessageChatViewController>();
    ASSERT_TRUE(chat) << "the new group chat opens";
    EXPECT_EQ(chat->chatName(), "未命名");
    const std::string groupId = chat->chatId();

    // Its settings, from the title: the owner renames it.
    ASSERT_TRUE(uit::tap(*chat->titleView()));
    auto settings = pushed<ChatGroupHomeViewController>();
    ASSERT_TRUE(settings);
    ASSERT_TRUE(waitFor([&] { return settings->listView() != nullptr; }, 10.0));
    EXPECT_EQ(settings->groupUsers()->size(), 3u);
    settings->listView()->layoutIfNeeded();
    ASSERT_TRUE(uit::tap(*settings->listView()->cellForRowAtIndexPath({ 0, 2 })));
    auto box = uit::find<InputPopupView>(*window());
    ASSERT_TRUE(box) << "the group's owner may rename it";
    box->setInputText("运动会筹备组");
    ASSERT_TRUE(uit::tap(*box->okButton()));
    ASSERT_TRUE(waitFor([&] { return settings->groupName() == "运动会筹备组"; }, 10.0));
    EXPECT_EQ(chat->chatName(), "运动会筹备组") << "the open conversation retitles itself";
    advance(3.0);

    EXPECT_TRUE(contains(conversationNames(), "运动会筹备组"));
    navigation()->popToRootViewController(false);
    settle();
    signIn(kTeacherChenPhone);
    EXPECT_TRUE(contains(conversationNames(), "运动会筹备组")) << "陈老师's list shows the group " << groupId;
}

} // namespace
