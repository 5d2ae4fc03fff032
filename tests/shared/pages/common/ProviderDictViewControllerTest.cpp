// The institution search: a search on opening and on every change of the
// text, only the latest answer shown, failures with a retry, the pick handed
// back, and the dimmed list while the keyboard is up.

#include "shared/pages/common/ProviderDictViewController.h"
#include "shared/pages/dict/DictViewCell.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"

#include "platform/ui/Control.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;

// Opens the institution search over a scripted service and follows one search at a time from the
// request to the list. The fixture opens the page in its constructor, so every test starts with
// the opening search sent and still unanswered. Tests then answer requests, type or tap, and
// compare the keys sent, the names in the list's data and the picks the receiver got. Requests can
// be answered out of order, which is how a replaced search is told from the latest.
constexpr const char* kProviderName = "dict/getProviderName";

class PickedProviders : public ProviderDictDelagate {
public:
    std::vector<std::string> picked;
    void onPickedProviderDict(const DataItemPtr& item) override
    {
        // Joins id and value, so one comparison shows that the whole record of the tapped row came
        // back and not just its name.
        picked.push_back(item->getString("id") + ":" + item->getString("value"));
    }
};

// Numbers the records from 8001 in the order given, so the second name gets 8002. No names give a
// successful reply without rows, which is not the same as a failure.
DataResultPtr institutions(std::vector<std::string> names)
{
    auto reply = DataResult::create();
    int id = 8001;
    for (const auto& name : names)
        reply->addItem(DataItem::fromDictionary({ { "id", std::to_string(id++) }, { "value", name } }));
    return reply;
}

class ProviderDictViewControllerTest : public testing_support::PageTest {
protected:
    ProviderDictViewControllerTest()
    {
        signIn();
        receiver = std::make_shared<PickedProviders>();
        // The receiver is created first because the lambda hands it to the page as it opens.
        page = openWith(
            [this] { return ProviderDictViewController::openProviderDictViewController(shownPage(), receiver); });
    }

    // Collects the key of each search in the order sent, repeats included, so a change that sent
    // no search or two shows up in the comparison.
    std::vector<std::string> keysSent()
    {
        std::vector<std::string> keys;
        for (const auto& request : service().sent(kProviderName))
            keys.push_back(ScriptedService::field(request, "key"));
        return keys;
    }

    // Reads the section's data and not its cells, so the row the list adds for an empty section
    // does not count as a name.
    std::vector<std::string> shownNames()
    {
        std::vector<std::string> names;
        auto rows = page->listView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            names.push_back(rows->getItem(i)->getString("value"));
        return names;
    }

    // Declared before the page, so it is destroyed after it.
    std::shared_ptr<PickedProviders> receiver;
    std::shared_ptr<ProviderDictViewController> page;
};

TEST_F(ProviderDictViewControllerTest, OpeningSearchesWithTheEmptyTextAndShowsTheAnswer)
{
    EXPECT_EQ(page->title(), "选择机构");
    EXPECT_EQ(page->searchField()->placeholder(), "输入机构的名称或拼音");
    EXPECT_EQ(keysSent(), std::vector<std::string> { "" });
    EXPECT_TRUE(ui::testing::isVisible(*page->eventLoadingView()));
    // While the first search runs there are no results to show, so the loading view takes the
    // place of the list.
    EXPECT_TRUE(page->listView()->isHidden());

    ASSERT_TRUE(service().answerLatest(kProviderName, institutions({ "童画美术工作室", "小橡树英语" })));
    settle();
    EXPECT_FALSE(ui::testing::isVisible(*page->eventLoadingView()));
    EXPECT_TRUE(ui::testing::isVisible(*page->listView()));
    EXPECT_EQ(shownNames(), (std::vector<std::string> { "童画美术工作室", "小橡树英语" }));
    page->listView()->layoutIfNeeded();
    auto row = std::dynamic_pointer_cast<DictViewCell>(page->listView()->cellForRowAtIndexPath({ 0, 1 }));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->label()->text(), "小橡树英语");

    ASSERT_TRUE(ui::testing::tap(*row));
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(receiver->picked, std::vector<std::string> { "8002:小橡树英语" });
    // A pick also closes the search: only the page it was opened from is left on the stack.
    EXPECT_EQ(navigation()->viewControllers().size(), 1u);
}

TEST_F(ProviderDictViewControllerTest, EveryChangeSearchesAndOnlyTheLatestAnswerShows)
{
    ASSERT_TRUE(service().answerLatest(kProviderName, institutions({ "童画美术工作室" })));
    settle();
    page->searchField()->becomeFirstResponder();
    ASSERT_TRUE(ui::testing::typeText(*page->searchField(), "q"));
    // Holds the request for "q" so it can be answered after later ones have been sent.
    auto first = service().sent(kProviderName).back();
    ui::testing::deleteBackward(*page->searchField());
    ASSERT_TRUE(ui::testing::typeText(*page->searchField(), "  "));
    // Five searches in order: the opening one, the typed "q", the deletion, and one for each of
    // the two blanks, as the text is typed character by character.
    EXPECT_EQ(keysSent(), (std::vector<std::string> { "", "q", "", " ", "  " })) << "the text as typed, spaces kept";
    EXPECT_EQ(shownNames(), std::vector<std::string> { "童画美术工作室" }) << "the earlier results stay meanwhile";

    // The answer of a search that a later one replaced is never shown.
    ScriptedService::answer(first, institutions({ "青禾少儿编程中心" }));
    settle();
    EXPECT_EQ(shownNames(), std::vector<std::string> { "童画美术工作室" });
    // The latest search finds nothing, and that still replaces the earlier names. An empty answer
    // is a result, not a reason to keep the old list.
    ASSERT_TRUE(service().answerLatest(kProviderName, institutions({})));
    settle();
    EXPECT_TRUE(shownNames().empty());
    EXPECT_EQ(page->listView()->numberOfRowsInSection(0), 1) << "the list's row for an empty section";
    EXPECT_TRUE(receiver->picked.empty());
}

TEST_F(ProviderDictViewControllerTest, AFailureShowsTheMessageAndATapSearchesAgain)
{
    ASSERT_TRUE(service().answerLatest(
        kProviderName, DataResult::fromJSONString(R"({"result":false,"message":"机构查询失败"})")));
    settle();
    EXPECT_TRUE(page->listView()->isHidden());
    ASSERT_TRUE(ui::testing::isVisible(*page->eventLoadingView()));
    EXPECT_TRUE(ui::testing::find<ui::Label>(*page->eventLoadingView(), "机构查询失败"));
    ASSERT_TRUE(ui::testing::tap(*page->eventLoadingView()));
    settle();
    // One search from opening and one from the tap on the message.
    EXPECT_EQ(keysSent().size(), 2u);
    ASSERT_TRUE(service().answerLatest(kProviderName, institutions({ "海豚游泳俱乐部" })));
    settle();
    EXPECT_TRUE(ui::testing::isVisible(*page->listView()));
}

TEST_F(ProviderDictViewControllerTest, TheKeyboardDimsTheListAndATapThereOnlyClosesIt)
{
    ASSERT_TRUE(service().answerLatest(kProviderName, institutions({ "童画美术工作室", "小橡树英语" })));
    settle();
    page->searchField()->becomeFirstResponder();
    settle();
    // Lets the fade run to its end, so the alpha read below is the final 0.3 and not a value on
    // the way there.
    advance(0.5);
    ASSERT_TRUE(ui::testing::isVisible(*page->maskView()));
    EXPECT_NEAR(page->maskView()->alpha(), 0.3, 1e-9);

    // The mask lies over rows that could be picked. The tap must end at the mask, so the keyboard
    // closes while nothing is picked and the page stays open.
    ASSERT_TRUE(ui::testing::tap(*page->maskView()));
    settle();
    advance(0.5);
    EXPECT_FALSE(page->searchField()->isFirstResponder());
    EXPECT_TRUE(page->maskView()->isHidden());
    EXPECT_TRUE(receiver->picked.empty());
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_FALSE(page->textFieldShouldReturn(*page->searchField()));
}

} // namespace
