// Adding friends from the phone's address book and by the invitation form:
// letter groups, numbers normalised on both sides, the status buttons and
// their replies, refused access, and the form's checks and replies.

#include "shared/pages/contacts/ContactFriendsViewController.h"
#include "shared/pages/contacts/AddressBookListCell.h"
#include "shared/pages/contacts/Contact.h"
#include "shared/pages/contacts/ContactDetailViewController.h"
#include "shared/pages/contacts/ContactManager.h"
#include "shared/pages/friendpicker/AddContactViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/services/AddressBook.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Named: the contact detail's test in this folder has a kAddFriend of its own.
namespace contact_friends_test {

using services::AddressBook;
using services::AddressBookPerson;
using testing_support::ScriptedService;
using namespace testing_support::demo;

// Scripted replies and recorded requests are both looked up by these paths, so a test has to name
// the same constant when it scripts an answer and when it counts what was sent.
constexpr const char* kFriendList = "group/getFriendList";
constexpr const char* kAddFriend = "group/addFriend";

class ContactGroupingTest : public testing_support::EnvironmentTest { };

// Checks the grouping twice over the same names: first groupKey() alone, then the groups a whole
// manager builds, where the order of the letters and the dropping of people without numbers also
// count.
TEST_F(ContactGroupingTest, NamesAreGroupedByTheirPinyinLetterWithHashLast)
{
    struct Case {
        const char* family;
        const char* given;
        const char* key;
    };
    // The key comes from family and given name joined, so an empty family name lets the given name
    // decide: "" and "anna" give "A". An accented letter falls under its base letter, and a digit,
    // a sign or no name at all falls under "#".
    const Case cases[] = {
        { "王", "思雨", "W" },
        { "陈", "老师", "C" },
        { "", "anna", "A" },
        { "Émile", "", "E" },
        { "", "007 Agent", "#" },
        { "", "", "#" },
        { "@", "home", "#" },
        { "张", "伟", "Z" },
    };
    std::vector<AddressBookPerson> people;
    for (const auto& c : cases) {
        EXPECT_EQ(ContactManager::groupKey(std::string(c.family) + c.given), c.key) << c.family << c.given;
        people.push_back({ c.given, c.family, { "1380000000" } });
    }
    // The ninth person has a name but an empty list of numbers. Nine go into the manager and eight
    // must come out.
    people.push_back({ "无号码", "李", {} });
    ContactManager manager(people);
    std::vector<std::string> letters;
    std::size_t total = 0;
    for (const auto& [letter, contacts] : manager.contactsWithGroup()) {
        letters.push_back(letter);
        total += contacts.size();
    }
    // The letters are collected in the order the groups are walked. Plain string order would put
    // "#" before "A", so the container needs an ordering of its own to keep "#" last.
    EXPECT_EQ(letters, (std::vector<std::string> { "A", "C", "E", "W", "Z", "#" }));
    EXPECT_EQ(total, 8u) << "the contact without a number is left out";
    // The three are "007 Agent", the person without a name and "@home".
    EXPECT_EQ(manager.contactsWithGroup().at("#").size(), 3u);
}

TEST_F(ContactGroupingTest, NumbersLoseBlanksTheCountryCodeAndDashes)
{
    EXPECT_EQ(Contact::normalizedPhone("+86 138-0000-0002"), "13800000002");
    EXPECT_EQ(Contact::normalizedPhone("138 0000 0002"), "13800000002");
    EXPECT_EQ(Contact::normalizedPhone(""), "");
    // The braces fill a person as given name, family name, numbers, so the given name stands first
    // here although it is shown last. Of the two numbers the first becomes phone(), trimmed at its
    // ends but with the country code and inner blanks kept; taking those out is left to
    // normalizedPhone().
    auto contact = Contact::contactWithItem({ " 思雨\n", "王", { " +86 138 0000 0002 ", "010" } });
    EXPECT_EQ(contact->name(), "王 思雨") << "family then given, trimmed at both ends only";
    EXPECT_EQ(contact->phone(), "+86 138 0000 0002");
}

class ContactFriendsViewControllerTest : public testing_support::PageTest {
protected:
    ContactFriendsViewControllerTest()
    {
        signIn(kTeacherWangPhone);
        // The handler captures this and counts into a member, so the token has to be dropped while
        // the fixture still exists; the destructor does that before anything else.
        tokens.push_back(os::Environment::current().notificationCenter().addObserver(
            ContactDetailViewController::kAddressBookAddListNotify, nullptr,
            [this](const os::Notification&) { ++added; }));
    }

    // The order matters. The observer goes first so that nothing is counted during teardown, then
    // open alerts are dismissed and the pages popped without animation, and only then does
    // settle() let the remaining work finish.
    ~ContactFriendsViewControllerTest() override
    {
        tokens.clear();
        for (auto& alert : shownAlerts())
            alert->dismissWithClickedButtonIndex(0, false);
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    // Has to run before the page opens, since the page gets its book from the factory. The lambda
    // copies path and access because it is called after this function has returned. A second call
    // overwrites the same file and replaces the factory, so the last book counts.
    void useBook(const std::string& vcard, AddressBook::Access access = AddressBook::Access::Granted)
    {
        std::string path = root() + "/book.vcf";
        std::ofstream(path, std::ios::binary) << vcard;
        AddressBook::setFactory([path, access] { return std::make_shared<services::VCardAddressBook>(path, access); });
    }

    // Builds one vCard with the family name before the given name. An empty phone still writes a
    // TEL line, with nothing after the colon, and so stands for a contact whose number is blank.
    static std::string card(const std::string& family, const std::string& given, const std::string& phone)
    {
        return "BEGIN:VCARD\nVERSION:3.0\nN:" + family + ";" + given + ";;;\nTEL:" + phone + "\nEND:VCARD\n";
    }

    // Looks through all windows of the application, because an alert need not stand in the window
    // that holds the page, and leaves out alerts that are no longer visible.
    std::vector<std::shared_ptr<ui::AlertView>> shownAlerts()
    {
        std::vector<std::shared_ptr<ui::AlertView>> out;
        for (const auto& window : ui::Application::shared().windows())
            for (auto& alert : ui::testing::findAll<ui::AlertView>(*window))
                if (alert->isVisible())
                    out.push_back(alert);
        return out;
    }

    // "name phone status" of every row, in list order.
    std::vector<std::string> rows(ContactFriendsViewController& page)
    {
        std::vector<std::string> out;
        auto section = page.listView()->dataOfSection(0);
        // A missing section reads as no rows, so an empty result alone does not tell an empty list
        // from one that has no section yet.
        if (!section)
            return out;
        for (std::size_t i = 0; i < section->listData()->getItemsCount(); ++i) {
            auto row = section->listData()->getItem(i);
            out.push_back(row->getString("name") + " " + row->getString("phone") + " " + row->getString("status"));
        }
        return out;
    }

    // The layout runs first so that the cells match the current rows. The cast gives null when
    // there is no such cell or it is of another type.
    std::shared_ptr<AddressBookListCell> cellAt(ContactFriendsViewController& page, int row)
    {
        page.listView()->layoutIfNeeded();
        return std::dynamic_pointer_cast<AddressBookListCell>(page.listView()->cellForRowAtIndexPath({ 0, row }));
    }

    // Opened without waiting for the work queue, where the book is read.
    std::shared_ptr<ContactFriendsViewController> openWithoutWaiting()
    {
        navigation();
        auto page = BaseViewController::showBaseViewControllerWithNavBar<ContactFriendsViewController>(shownPage());
        // Runs only what is already due on the main loop. settle() would wait for the work queue
        // as well, and with a HeldBook that queue stands still until the test releases it.
        loop().runDue();
        return page;
    }

    // After settle() the book has been read and a scripted friend list has been answered, so both
    // must be set up before this call.
    std::shared_ptr<ContactFriendsViewController> openPage()
    {
        auto page = open<ContactFriendsViewController>(true);
        settle();
        return page;
    }

    // A running total over the whole test, not reset between taps.
    int added = 0;
    std::vector<os::NotificationCenter::Token> tokens;
};

// Both sides write numbers in different ways: the book has the country code, dashes and blanks,
// and one of the friends carries the country code too. The match holds only if both are normalised
// before they are compared.
TEST_F(ContactFriendsViewControllerTest, ContactsAreMatchedWithTheFriendsNumbersWrittenEitherWay)
{
    useBook(card("王", "思雨", "+86 138-0000-0002") + card("Smith", "Anna", "139 1234 5678")
        + card("李", "雷", "13700005001") + card("", "", "13912340000") + card("赵", "无号", ""));
    // The service keeps one friend's number with the country code in front.
    service().reply(kFriendList,
        R"({"result":true,"items":[{"id":"10002","phone":"13800000002"},{"id":"20001","phone":"+86 13700005001"}]})");
    auto page = openPage();
    EXPECT_EQ(page->title(), "通讯录朋友");
    // Status 0 is a contact who is already a friend, 1 one who can be added. The rows follow the
    // letters L, S, W and then "#", whose nameless contact begins with a blank because its name is
    // empty. 赵 has a blank number and gets no row.
    EXPECT_EQ(rows(*page),
        (std::vector<std::string> {
            "李雷 13700005001 0",
            "SmithAnna 13912345678 1",
            "王思雨 13800000002 0",
            " 13912340000 1",
        }));
    auto first = cellAt(*page, 0);
    ASSERT_TRUE(first);
    EXPECT_EQ(ui::testing::text(first->statusButton().get()), "已添加");
    EXPECT_FALSE(first->statusButton()->isUserInteractionEnabled());
    auto second = cellAt(*page, 1);
    EXPECT_EQ(ui::testing::text(second->statusButton().get()), "添加");
    EXPECT_EQ(second->nameLabel()->text(), "SmithAnna");
    EXPECT_EQ(second->phoneLabel()->text(), "13912345678");
}

// An empty friend list is still a successful reply, so the rows appear and all have status 1. The
// next test shows the difference from a failed reply.
TEST_F(ContactFriendsViewControllerTest, AUserWithoutFriendsMayAddEveryContact)
{
    useBook(card("李", "雷", "13700005001") + card("王", "思雨", "13800000002"));
    service().reply(kFriendList, R"({"result":true,"items":[]})");
    auto page = openPage();
    EXPECT_EQ(rows(*page), (std::vector<std::string> { "李雷 13700005001 1", "王思雨 13800000002 1" }));
}

// The book itself was read without trouble, yet no row is shown: without the friend list the page
// could not tell who is already a friend.
TEST_F(ContactFriendsViewControllerTest, AFailedFriendListShowsItsMessageAndNoRows)
{
    useBook(card("李", "雷", "13700005001"));
    service().reply(kFriendList, R"({"result":false,"message":"好友列表加载失败"})");
    auto page = openPage();
    EXPECT_TRUE(rows(*page).empty());
    EXPECT_EQ(testing_support::shownTip(), "好友列表加载失败");
}

TEST_F(ContactFriendsViewControllerTest, TheAddButtonSendsTheContactAndTheReplyDecidesTheRowsState)
{
    useBook(card("李", "雷", "13700005001") + card("Smith", "Anna", "1391234") + card("王", "五", "13600000000"));
    // This friend's number matches none of the three contacts, so they all start at status 1 and
    // can be tapped. Their letters L, S and W also keep them in the order of the book.
    service().reply(kFriendList, R"({"result":true,"items":[{"id":"10003","phone":"13800000003"}]})");
    auto page = openPage();
    ASSERT_EQ(rows(*page).size(), 3u);

    struct Case {
        int row;
        const char* reply;
        const char* status;
        const char* title;
        int added;
    };
    // A success moves the row to 3. A refusal over the number's form moves it to 2, while a busy
    // service puts it back to 1 so that it can be tapped again. The last column stays at 1 because
    // added is a running total and the two refusals announce nothing.
    const Case cases[] = {
        { 0, R"({"result":true,"message":"已添加好友"})", "3", "等待验证", 1 },
        { 1, R"({"result":false,"message":"手机号码格式不正确"})", "2", "不能添加", 1 },
        { 2, R"({"result":false,"message":"服务器忙"})", "1", "添加", 1 },
    };
    for (const auto& c : cases) {
        // The reply for the row before is taken away first, so that this row is answered with its
        // own.
        service().unscript(kAddFriend);
        service().reply(kAddFriend, c.reply);
        auto cell = cellAt(*page, c.row);
        ASSERT_TRUE(cell);
        ASSERT_TRUE(ui::testing::tap(*cell->statusButton()));
        settle();
        auto sent = service().sent(kAddFriend).back();
        EXPECT_EQ(ScriptedService::field(sent, "nickName"), page->itemArray()->getItem(c.row)->getString("name"));
        EXPECT_EQ(ScriptedService::field(sent, "phone"), page->itemArray()->getItem(c.row)->getString("phone"));
        EXPECT_EQ(ScriptedService::field(sent, "friendUserId"), "<none>");
        EXPECT_EQ(page->itemArray()->getItem(c.row)->getString("status"), c.status);
        // The cell is fetched again rather than reused, since the list may have rebuilt it when
        // the status changed.
        EXPECT_EQ(ui::testing::text(cellAt(*page, c.row)->statusButton().get()), c.title);
        EXPECT_EQ(added, c.added);
        // The expected tip is read out of the reply itself, so success and refusal alike must show
        // the service's own words.
        EXPECT_EQ(testing_support::shownTip(), DataResult::fromJSONString(c.reply)->message());
    }

    // A row that is not addable sends nothing.
    const auto sentBefore = service().sent(kAddFriend).size();
    // Row 0 now has status 3. Its button still takes the tap, unlike that of a row with status 0,
    // so it is the page that has to hold the request back.
    ASSERT_TRUE(ui::testing::tap(*cellAt(*page, 0)->statusButton()));
    settle();
    EXPECT_EQ(service().sent(kAddFriend).size(), sentBefore);
}

// Two ways to end without rows. Refused access stops before the friend list is asked for and
// raises an alert; a granted but empty book shows a tip instead.
TEST_F(ContactFriendsViewControllerTest, RefusedAccessShowsTheAlertAndAnEmptyBookTheTip)
{
    // The book does hold a contact, so the empty list further down comes from the refusal and not
    // from the file.
    useBook(card("李", "雷", "13700005001"), AddressBook::Access::Denied);
    auto page = openPage();
    auto alerts = shownAlerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0]->title(), "Authorization Denied");
    EXPECT_EQ(alerts[0]->message(), "Set permissions in Setting>Genearl>Privacy.");
    EXPECT_EQ(alerts[0]->buttonTitleAtIndex(0), "OK");
    EXPECT_TRUE(service().sent(kFriendList).empty());
    EXPECT_TRUE(rows(*page).empty());
    // The alert and the first page are cleared away before the second half, so that the next page
    // opens from the root with the new book.
    alerts[0]->dismissWithClickedButtonIndex(0, false);
    navigation()->popToRootViewController(false);
    settle();

    useBook("");
    service().reply(kFriendList, R"({"result":true,"items":[]})");
    auto empty = openPage();
    EXPECT_EQ(testing_support::shownTip(), "您的通信录还没联系人哦，亲");
    EXPECT_TRUE(rows(*empty).empty());
}

// A book whose reading waits until the test lets it go, telling on which
// thread it was read.
class HeldBook : public AddressBook {
public:
    // However a test ends, the reading is let go before the page is.
    struct ReleaseAtEnd {
        // Held by reference, so the book must outlive the guard. The tests declare the book first,
        // and locals are destroyed in reverse order. The release also has to come before the
        // fixture's destructor, whose settle() would otherwise wait on a blocked work queue.
        HeldBook& book;
        ~ReleaseAtEnd() { book.release(); }
    };

    // Grants access at once on the calling thread, so the hold begins at revert() and not here.
    void requestAccess(AccessHandler handler) override { handler(Access::Granted, {}); }
    // Notes the reading thread, wakes a test in waitUntilReading() and then blocks. Since
    // released_ is never set back, a later call passes straight through.
    void revert() override
    {
        std::unique_lock lock(mutex_);
        readOn_ = std::this_thread::get_id();
        reading_ = true;
        changed_.notify_all();
        // Waiting gives up the mutex, which lets release() and readOn() in from the test's thread.
        // The condition covers spurious wakeups and a release that came before the wait.
        changed_.wait(lock, [this] { return released_; });
    }
    // All 5000 share one family name and so one letter group. Person i has the number 138 followed
    // by 10000000 + i, so person 7 has 13810000007.
    std::vector<AddressBookPerson> allPeople() const override
    {
        ++peopleAsked;
        std::vector<AddressBookPerson> people;
        for (int i = 0; i < 5000; ++i)
            people.push_back({ std::to_string(i), "单", { "138" + std::to_string(10000000 + i) } });
        return people;
    }
    // Returns at once if the reading has already begun, and gives up with false after 20 seconds
    // of real time, so that a reading that never starts fails the test instead of hanging it.
    bool waitUntilReading()
    {
        std::unique_lock lock(mutex_);
        return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return reading_; });
    }
    // May be called more than once, as happens when a test releases the book itself and its guard
    // does so again at the end.
    void release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    std::thread::id readOn() const
    {
        std::lock_guard lock(mutex_);
        return readOn_;
    }
    // How often the people were asked for (on the work queue).
    mutable std::atomic<int> peopleAsked = 0;

private:
    // Guards the two flags and the thread id, which the work queue and the test both use; mutable
    // so that the const readOn() can lock it.
    mutable std::mutex mutex_;
    // One condition variable serves both directions, reading begun and reading released, which is
    // why the waits test their own flag.
    std::condition_variable changed_;
    bool reading_ = false;
    bool released_ = false;
    std::thread::id readOn_;
};

TEST_F(ContactFriendsViewControllerTest, ABookIsReadAndGroupedOffTheMainThreadWhileTheListLoads)
{
    auto book = std::make_shared<HeldBook>();
    HeldBook::ReleaseAtEnd releaseAtEnd { *book };
    AddressBook::setFactory([book] { return book; });
    service().reply(kFriendList, R"({"result":true,"items":[{"id":"1","phone":"13810000007"}]})");
    // The work queue holds the reading.
    auto page = openWithoutWaiting();
    // Without this wait the checks below could run before the work queue had reached the book, and
    // would then prove nothing about a reading in progress.
    ASSERT_TRUE(book->waitUntilReading());
    // The main loop runs on while the book is read: the list shows its loading row.
    advance(kAnimationSeconds);
    EXPECT_NE(book->readOn(), std::this_thread::get_id());
    auto section = page->listView()->dataOfSection(0);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->sectionStatus(), SectionDataStatusLoading);
    // The single row is the loading row; none of the 5000 contacts is in the list yet.
    EXPECT_EQ(section->numberOfRows(), 1);
    // The friend list is asked for only after the book has been read.
    EXPECT_TRUE(service().sent(kFriendList).empty());

    book->release();
    settle();
    auto shown = rows(*page);
    ASSERT_EQ(shown.size(), 5000u);
    // Grouped by the surname's reading: 单 is "shan", under S.
    EXPECT_EQ(shown[0], "单0 13810000000 1");
    // Person 7 has the one friend's number, hence status 0 where the first row has 1.
    EXPECT_EQ(shown[7], "单7 13810000007 0");
    EXPECT_EQ(service().sent(kFriendList).size(), 1u);
}

TEST_F(ContactFriendsViewControllerTest, ThePageAnswersTapsWhileTheBookIsReadAndClosingItStopsTheReading)
{
    auto book = std::make_shared<HeldBook>();
    HeldBook::ReleaseAtEnd releaseAtEnd { *book };
    AddressBook::setFactory([book] { return book; });
    service().reply(kFriendList, R"({"result":true,"items":[]})");
    // The returned pointer is a temporary and dies with this statement, so from here on the test
    // itself does not keep the page alive.
    std::weak_ptr<ContactFriendsViewController> weak = openWithoutWaiting();
    ASSERT_TRUE(book->waitUntilReading());
    advance(kAnimationSeconds);
    auto page = weak.lock();
    ASSERT_TRUE(page);
    ASSERT_EQ(navigation()->topViewController(), page);

    // The list shows its loading row meanwhile.
    auto list = page->listView();
    auto section = list->dataOfSection(0);
    ASSERT_TRUE(section);
    EXPECT_EQ(section->sectionStatus(), SectionDataStatusLoading);

    // The back button closes the page while the book is still being read.
    auto back = std::dynamic_pointer_cast<ui::Button>(page->navigationItem().leftBarButtonItem()->customView());
    ASSERT_TRUE(back);
    // The test's own references go before the tap; any one of them left could keep the page alive
    // and make the expired() check below fail.
    section.reset();
    list.reset();
    page.reset();
    ASSERT_TRUE(ui::testing::tap(*back));
    advance(kAnimationSeconds);
    loop().runDue();
    EXPECT_NE(navigation()->topViewController(), weak.lock());
    // The reading is still blocked at this point, so this also shows that the work on the queue
    // does not own the page.
    EXPECT_TRUE(weak.expired()) << "the closed page is still held";

    // Let go, the reading finds the page gone: the people are never taken,
    // nothing is asked of the service and nothing reaches the main loop.
    book->release();
    settle();
    EXPECT_EQ(book->peopleAsked.load(), 0);
    EXPECT_TRUE(service().sent(kFriendList).empty());
}

// The letter groups are spread evenly over the whole book, so each slice adds to all three, and a
// group must go on where the slice before left it.
TEST_F(ContactFriendsViewControllerTest, ABookReadInSlicesKeepsItsLetterGroupsInBookOrder)
{
    // More people than one slice of the reading, the letters taking turns.
    std::string vcard;
    std::vector<std::string> expected[3];
    const char* const families[] = { "王", "李", "" };
    const char* const givens[] = { "思雨", "雷", "anna" };
    for (int i = 0; i < 700; ++i) {
        const std::string phone = "137" + std::to_string(10000000 + i);
        vcard += card(families[i % 3], givens[i % 3] + std::to_string(i), "+86 " + phone);
        // Shown as A (anna), L (李), W (王), each in the book's order.
        const int group = i % 3 == 2 ? 0 : i % 3 == 1 ? 1 : 2;
        // For i = 5 the remainder is 2, so the row "anna5 13710000005 1" goes into group 0. The
        // book writes that number with the country code, the row without it.
        expected[group].push_back(
            std::string(families[i % 3]) + givens[i % 3] + std::to_string(i) + " " + phone + " 1");
    }
    useBook(vcard);
    service().reply(kFriendList, R"({"result":true,"items":[{"id":"1","phone":"13800000001"}]})");
    auto page = openPage();
    std::vector<std::string> all;
    for (const auto& group : expected)
        all.insert(all.end(), group.begin(), group.end());
    EXPECT_EQ(rows(*page), all);
    // mAry() holds the numbers in the order shown. The A group leads, and its first member is i =
    // 2, hence 13710000002 at the front.
    EXPECT_EQ(page->mAry().size(), 700u);
    EXPECT_EQ(page->mAry().front(), "13710000002");
}

// The page is opened in the constructor, so a reply that a test scripts can only answer what the
// page sends afterwards.
class AddContactViewControllerTest : public testing_support::PageTest {
protected:
    AddContactViewControllerTest()
    {
        signIn(kTeacherWangPhone);
        tokens.push_back(os::Environment::current().notificationCenter().addObserver(
            AddContactViewController::kNotify, nullptr, [this](const os::Notification&) { ++accepted; }));
        page = open<AddContactViewController>();
    }

    ~AddContactViewControllerTest() override
    {
        tokens.clear();
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }

    // Writes straight into the form's data, which is where the page takes the values it checks and
    // sends; no text is typed. The values stay there until they are set again.
    void fillForm(const std::string& nickName, const std::string& phone)
    {
        page->listView()->formData()->setString(nickName, "nickName");
        page->listView()->formData()->setString(phone, "phone");
    }

    // The invitation's sheet ("微信邀请", "短信邀请", "取消") closed with its cancel button.
    void closeInvitationSheet()
    {
        for (const auto& window : ui::Application::shared().windows())
            for (auto& sheet : ui::testing::findAll<ui::ActionSheet>(*window))
                if (sheet->isVisible()) {
                    // A failed ASSERT_TRUE returns from this helper only, and needs it to return
                    // void; the calling test goes on. The same holds for invite().
                    ASSERT_TRUE(ui::testing::tap(*sheet->buttonAtIndex(sheet->cancelButtonIndex())));
                    settle();
                    advance(kAnimationSeconds);
                }
    }

    void invite()
    {
        ASSERT_TRUE(ui::testing::tap(*page->inviteButton()));
        settle();
    }

    std::shared_ptr<AddContactViewController> page;
    int accepted = 0;
    std::vector<os::NotificationCenter::Token> tokens;
};

// With both fields empty the nickname is asked for, and with the nickname filled in the phone.
// Neither attempt may reach the service.
TEST_F(AddContactViewControllerTest, TheNicknameIsCheckedBeforeThePhone)
{
    EXPECT_EQ(page->title(), "邀请亲友");
    EXPECT_TRUE(ui::testing::find<ui::View>(*page->listView(), "亲友昵称"));
    EXPECT_TRUE(ui::testing::find<ui::View>(*page->listView(), "手机号码"));
    EXPECT_EQ(ui::testing::text(page->inviteButton().get()), "马上邀请");
    invite();
    EXPECT_EQ(testing_support::shownTip(), "请输入亲友昵称");
    fillForm("宝宝的叔叔", "");
    invite();
    EXPECT_EQ(testing_support::shownTip(), "请输入亲友的手机号");
    EXPECT_TRUE(service().sent(kAddFriend).empty());
}

TEST_F(AddContactViewControllerTest, AnAcceptedFriendClosesThePageAndARedirectInvitesInstead)
{
    fillForm("宝宝的叔叔", "13912345678");
    // The result is true, but redirect in the detail turns it into an invitation: the page goes on
    // to ask for the invitation's text and neither announces a friend nor closes.
    service().reply(kAddFriend, R"({"result":true,"message":"该号码还没有注册","detailinfo":{"redirect":true}})");
    service().reply("share/inviteUser", R"({"result":true,"detailinfo":{"content":"快来加入"}})");
    invite();
    ASSERT_EQ(service().sent(kAddFriend).size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent(kAddFriend)[0], "nickName"), "宝宝的叔叔");
    EXPECT_EQ(ScriptedService::field(service().sent(kAddFriend)[0], "phone"), "13912345678");
    ASSERT_EQ(service().sent("share/inviteUser").size(), 1u);
    EXPECT_EQ(ScriptedService::field(service().sent("share/inviteUser")[0], "type"), "4");
    EXPECT_EQ(ScriptedService::field(service().sent("share/inviteUser")[0], "phone"), "13912345678");
    EXPECT_EQ(accepted, 0) << "an invitation is no accepted friend";
    EXPECT_EQ(navigation()->topViewController(), page);
    // The sheet is closed before the form is used again. The nickname and number stay filled in
    // for the next two attempts.
    closeInvitationSheet();

    service().rescript(kAddFriend, R"({"result":false,"message":"服务器忙"})");
    invite();
    EXPECT_EQ(testing_support::shownTip(), "服务器忙");
    EXPECT_EQ(navigation()->topViewController(), page);

    // A true result without redirect is the accepted case: it is announced once, and the page has
    // left the stack when the closing animation is over.
    service().rescript(kAddFriend, R"({"result":true,"message":"已添加好友"})");
    invite();
    advance(kAnimationSeconds);
    EXPECT_EQ(accepted, 1);
    EXPECT_EQ(testing_support::shownTip(), "已添加好友");
    EXPECT_NE(navigation()->topViewController(), page);
}

} // namespace contact_friends_test
