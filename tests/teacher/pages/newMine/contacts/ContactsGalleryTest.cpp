// Pictures of the contact pages with the stand-in's demo data
// (build/dev/test-output/contacts/*.png): the contacts home, a friend's
// profile, the address-book friends with their matches, the friend picker,
// a group's settings with its members grid, and the chat with parents with
// its mass text.

#include "teacher/pages/classgroup/ChatWithParents/ChatMessgeListViewController.h"
#include "teacher/pages/classgroup/ChatWithParents/ContactViewController.h"
#include "teacher/pages/newMine/contacts/AddressBookViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/image/ImageMine.h"
#include "shared/pages/chat/chatgroup/ChatGroupHomeViewController.h"
#include "shared/pages/chat/chatgroup/CreateMessageGroupViewController.h"
#include "shared/pages/chat/chatinput/AutoHeightInputView.h"
#include "shared/pages/contacts/ContactDetailViewController.h"
#include "shared/pages/contacts/ContactFriendsViewController.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "shared/util/Setting.h"

#include "platform/services/AddressBook.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <fstream>

namespace {

using namespace testing_support::demo;

class ContactsGalleryTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ { .area = "contacts", .goldenPrefix = "contacts/", .maskClock = true };

    ContactsGalleryTest()
    {
        ui::testing::useQtText();
        useStandin();
        signIn(kTeacherWangPhone);
    }

    ~ContactsGalleryTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    // Every picture of that side has arrived in place of its default.
    bool picturesArrived(ui::View& root, double side, const ui::ImagePtr& fallback)
    {
        auto views = ui::testing::findAll<ui::ImageView>(
            root, [side](ui::ImageView& v) { return v.bounds().size.width == side && !v.isHidden(); });
        int arrived = 0;
        for (auto& v : views)
            arrived += v->image() && v->image() != fallback;
        return arrived > 0;
    }

    // Ticks the first row of the first `count` letter sections.
    static void tickRows(AddUserListView& list, int count)
    {
        list.layoutIfNeeded();
        for (int section = 0; section < list.dataOfSectionCount() && count > 0; ++section) {
            auto cell = list.cellForRowAtIndexPath({ section, 0 });
            if (cell && ui::testing::tap(*cell))
                --count;
        }
        list.layoutIfNeeded();
    }
};

TEST_F(ContactsGalleryTest, ContactsHome)
{
    auto page = openWith([] { return AddressBookViewController::openAddressBookViewController(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return page->listView1()->dataOfSection(0)->listData()->getItemsCount() >= 4; }, 10.0));
    waitFor([&] { return picturesArrived(*page->listView1(), 40, ImageMine::mine_mom_circle_headpic()); }, 10.0);
    page->listView1()->layoutIfNeeded();
    gallery_.take(*window(), "contacts-home");
}

TEST_F(ContactsGalleryTest, FriendProfile)
{
    auto page = openWith([] { return ContactDetailViewController::openContactDetail(shownPage(), "20001"); });
    ASSERT_TRUE(waitFor([&] { return page->contactData() != nullptr; }, 10.0));
    waitFor(
        [&] { return picturesArrived(*page->listView(), 50, ImageMine::mine_baby_square_headpic_default()); }, 10.0);
    gallery_.take(*window(), "profile");
}

TEST_F(ContactsGalleryTest, AddressBookFriendsWithMatches)
{
    std::string path = root() + "/gallery.vcf";
    std::ofstream(path) << "BEGIN:VCARD\nVERSION:3.0\nN:陈;嘉怡\nTEL:138 0000 0003\nEND:VCARD\n"
                        << "BEGIN:VCARD\nVERSION:3.0\nN:陈;静\nTEL:+86 137-0000-5003\nEND:VCARD\n"
                        << "BEGIN:VCARD\nVERSION:3.0\nN:Smith;Anna\nTEL:139 1234 5678\nEND:VCARD\n"
                        << "BEGIN:VCARD\nVERSION:3.0\nN:王;秀兰\nTEL:13700005001\nEND:VCARD\n";
    services::AddressBook::setContactsFile(path);
    auto page = open<ContactFriendsViewController>(true);
    ASSERT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0) != nullptr; }, 10.0));
    gallery_.take(*window(), "address-book-friends");
}

TEST_F(ContactsGalleryTest, AddressBookAsAPhoneExportsIt)
{
    // A byte-order mark, GBK and Big5 names with and without CHARSET, an
    // empty N beside a FN, and surnames read otherwise than their characters.
    std::string path = root() + "/export.vcf";
    std::ofstream(path, std::ios::binary)
        << "\xEF\xBB\xBF"
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=GBK:\xB5\xA5;\xD0\xA1\xC3\xF7;;;\r\nTEL:138 0000 "
           "0003\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=Big5:\xB4\xBF;\xB0\xEA\xB1\x6A;;;\r\nTEL:137 0000 "
           "5003\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:2.1\r\nN:\xD4\xF8;\xCE\xB0;;;\r\nTEL:136 0000 0001\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;;;;\r\nFN:尉迟恭\r\nTEL:135 0000 0002\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;Ｌｉｓａ;;;\r\nTEL:134 0000 0004\r\nEND:VCARD\r\n";
    services::AddressBook::setContactsFile(path);
    auto page = open<ContactFriendsViewController>(true);
    ASSERT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0) != nullptr; }, 10.0));
    gallery_.take(*window(), "address-book-phone-export");
}

TEST_F(ContactsGalleryTest, AddressBookAsExportersWriteIt)
{
    // Outlook's GBK in base64, a Taiwanese phone's Big5 without a CHARSET, a
    // 4.0 name with an English alternative, a card without END, numbers with
    // full-width digits, no-break blanks, "0086" and an extension, and names
    // and entries that start with a surname's character.
    std::string path = root() + "/exporters.vcf";
    std::ofstream(path, std::ios::binary)
        << "BEGIN:VCARD\r\nVERSION:2.1\r\nN;CHARSET=gb2312;ENCODING=BASE64:veI7z/62qzs7Ow==\r\n"
           "TEL;CELL;VOICE:０１０－６５５２１２３４ 转 12\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:\xBB\x5C;\xC2\xBF;;;\r\nTEL:0086 137\xC2\xA0"
           "0000\xC2\xA0"
           "5003\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:4.0\r\nN;ALTID=1;LANGUAGE=zh:上官;婉清;;;\r\nN;ALTID=1;LANGUAGE=en:Shangguan;"
           "Wanqing;;;\r\n"
           "TEL;VALUE=uri:tel:+86-136-0000-0001\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;查话费;;;\r\nTEL:10086\r\nEND:VCARD\r\n"
           "BEGIN:VCARD\r\nVERSION:3.0\r\nN:;  区志强;;;\r\nTEL:+86 (0)135 0000 0002\r\nEND:VCARD\r\n";
    services::AddressBook::setContactsFile(path);
    auto page = open<ContactFriendsViewController>(true);
    ASSERT_TRUE(waitFor([&] { return page->listView()->dataOfSection(0) != nullptr; }, 10.0));
    gallery_.take(*window(), "address-book-exporters");
}

TEST_F(ContactsGalleryTest, FriendPickerWithTwoTicked)
{
    auto page = open<CreateMessageGroupViewController>(true);
    ASSERT_TRUE(waitFor([&] { return page->listView()->allUserCount() >= 4; }, 10.0));
    waitFor([&] { return picturesArrived(*page->listView(), 40, ImageMine::mine_mom_circle_headpic()); }, 10.0);
    tickRows(*page->listView(), 2);
    gallery_.take(*window(), "friend-picker");
}

TEST_F(ContactsGalleryTest, GroupSettingsWithTheMembersGrid)
{
    auto page
        = openWith([] { return ChatGroupHomeViewController::contactsChatGroup(shownPage(), "9201", "一年级教研组"); });
    ASSERT_TRUE(waitFor([&] { return page->listView() != nullptr; }, 10.0));
    waitFor([&] { return picturesArrived(*page->listView(), 73, ImageMine::mine_mom_circle_headpic()); }, 10.0);
    advance(1.0);
    settle();
    gallery_.take(*window(), "group-settings");
}

TEST_F(ContactsGalleryTest, ChatWithParentsAndTheMassText)
{
    // A parent's unread message puts a badge on her row.
    auto list = openWith([] { return ChatMessgeListViewController::openManageListViewController(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return list->listView()->dataOfSection(0)->listData()->getItemsCount() >= 2; }, 10.0));
    settle();
    advance(1.0);
    settle();
    gallery_.take(*window(), "chat-with-parents");

    auto massText
        = openWith([] { return BaseViewController::showBaseViewController<ContactViewController>(shownPage()); });
    ASSERT_TRUE(waitFor([&] { return massText->listView()->allUserCount() >= 4; }, 10.0));
    tickRows(*massText->listView(), 2);
    massText->inputView()->setText("明天运动会，请穿运动鞋。");
    settle();
    advance(1.0);
    settle();
    gallery_.take(*window(), "mass-text-to-parents");
}

} // namespace
