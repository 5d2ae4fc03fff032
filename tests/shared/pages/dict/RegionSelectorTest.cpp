// The region selector's levels and result, and the household nature selector.

#include "shared/pages/dict/AccountSelectorViewController.h"
#include "shared/pages/dict/AddressSelectorCell.h"
#include "shared/pages/dict/AddressSelectorViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/util/UserInfo.h"

#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"

namespace {

using testing_support::ScriptedService;

constexpr const char* kRegions = "dict/getRegionList";
constexpr const char* kHouseholds = "dict/getDataWithLevel";

DataResultPtr regionRows(const std::string& prefix, bool hasNode)
{
    return DataResult::fromJSONString(R"({"result":true,"items":[{"id":")" + prefix + R"(1","value":"区)" + prefix
        + R"(","hasNode":)" + (hasNode ? "true" : "false") + "}]}");
}

struct Picks : AddressSelectorDelegate, AccountSelectorViewControllerDelegate {
    std::vector<DataItemPtr> regions;
    std::vector<DataItemPtr> natures;
    void AddressSelectorViewController(::AddressSelectorViewController&, const DataItemPtr& item) override
    {
        regions.push_back(item);
    }
    void AccountSelectorViewController(::AccountSelectorViewController&, const DataItemPtr& item) override
    {
        natures.push_back(
            DataItem::fromDictionary({ { "value", item->getString("value") }, { "level", item->getInt("level") } }));
    }
};

class RegionSelectorTest : public testing_support::PageTest {
protected:
    RegionSelectorTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        picks = std::make_shared<Picks>();
    }
    // Lets closing pages and tips finish before the environment goes.
    ~RegionSelectorTest() override
    {
        waitFor([] { return false; }, 2.0);
    }

    std::shared_ptr<AddressSelectorViewController> openRegions(int maxLevel)
    {
        return openWith([this, maxLevel] {
            return AddressSelectorViewController::openAddressSelector(
                shownPage(), std::static_pointer_cast<AddressSelectorDelegate>(picks), "regCityStr", maxLevel);
        });
    }

    std::shared_ptr<Picks> picks;
};

TEST_F(RegionSelectorTest, GoesDownWhileEntriesHaveChildrenAndCollectsEveryLevel)
{
    auto page = openRegions(AddressSelectorViewController::kNoLimit);
    EXPECT_EQ(page->title(), "所在地");
    struct Step {
        std::string prefix;
        bool hasNode;
        std::string sentLevel;
        std::string sentId;
    };
    const std::vector<Step> steps { { "P", true, "0", "<none>" }, { "C", true, "1", "P1" }, { "D", true, "2", "C1" },
        { "S", true, "3", "D1" }, { "M", true, "4", "S1" }, { "X", false, "5", "M1" } };
    for (std::size_t i = 0; i < steps.size(); ++i) {
        const Step& s = steps[i];
        auto sent = service().sent(kRegions);
        ASSERT_EQ(sent.size(), i + 1);
        EXPECT_EQ(ScriptedService::field(sent.back(), "level"), s.sentLevel);
        EXPECT_EQ(ScriptedService::field(sent.back(), "id"), s.sentId);
        EXPECT_EQ(ScriptedService::field(sent.back(), "userToken"), "<none>");
        ASSERT_TRUE(service().answerLatest(regionRows(s.prefix, s.hasNode)));
        ASSERT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 1u);
        if (i == 0) {
            // The row's one label starts 10 in and is as wide as the list.
            page->listView()->layoutIfNeeded();
            auto cell
                = std::dynamic_pointer_cast<AddressSelectorCell>(page->listView()->cellForRowAtIndexPath({ 0, 0 }));
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->label()->text(), "区P");
            EXPECT_EQ(cell->label()->frame().origin.x, 10);
            EXPECT_EQ(cell->label()->frame().width(), page->listView()->frame().width());
        }
        page->selectedIndexPath(*page->listView(), { 0, 0 });
        settle();
    }
    ASSERT_EQ(picks->regions.size(), 1u);
    auto item = picks->regions[0];
    EXPECT_EQ(item->getString("ProvinceId"), "P1");
    EXPECT_EQ(item->getString("City"), "区C");
    EXPECT_EQ(item->getString("District"), "区D");
    EXPECT_EQ(item->getString("StreetId"), "S1");
    EXPECT_EQ(item->getString("Committee"), "区M");
    // A level below the committee adds nothing.
    EXPECT_FALSE(item->hasKey("X"));
    EXPECT_EQ(DataItemFormData::formKey(*item), "regCityStr");
}

TEST_F(RegionSelectorTest, MaximumLevelOneEndsAtTheProvinceAndAChildlessEntryEndsAnywhere)
{
    auto page = openRegions(1);
    ASSERT_TRUE(service().answerLatest(regionRows("P", true)));
    page->selectedIndexPath(*page->listView(), { 0, 0 });
    settle();
    ASSERT_EQ(picks->regions.size(), 1u);
    EXPECT_EQ(picks->regions[0]->getString("Province"), "区P");
    EXPECT_FALSE(picks->regions[0]->hasKey("CityId"));
    EXPECT_EQ(service().sent(kRegions).size(), 1u);

    auto second = openRegions(AddressSelectorViewController::kNoLimit);
    ASSERT_TRUE(service().answerLatest(regionRows("P", true)));
    second->selectedIndexPath(*second->listView(), { 0, 0 });
    settle();
    ASSERT_TRUE(service().answerLatest(regionRows("C", false)));
    second->selectedIndexPath(*second->listView(), { 0, 0 });
    settle();
    ASSERT_EQ(picks->regions.size(), 2u);
    EXPECT_EQ(picks->regions[1]->getString("City"), "区C");
    EXPECT_FALSE(picks->regions[1]->hasKey("DistrictId"));
}

class HouseholdSelectorTest : public RegionSelectorTest {
protected:
    std::shared_ptr<AccountSelectorViewController> openNatures()
    {
        return openWith([this] {
            return AccountSelectorViewController::openAccountSelectorViewController(
                shownPage(), std::static_pointer_cast<AccountSelectorViewControllerDelegate>(picks));
        });
    }
    static constexpr const char* kNatures = R"({"result":true,"items":[
        {"value":"农业户口","hasNode":"0","list":[]},
        {"value":"非农业户口","hasNode":"1","list":[{"value":"城镇户口","hasNode":"0"}]}]})";
};

TEST_F(HouseholdSelectorTest, ANatureWithSubTypesReportsTheParentThenTheChild)
{
    service().reply(kHouseholds, kNatures);
    auto page = openNatures();
    settle();
    EXPECT_EQ(page->title(), "户口所在地");
    EXPECT_EQ(ScriptedService::field(service().sent(kHouseholds).back(), "type"), "1");
    ASSERT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 2u);

    page->selectedIndexPath(*page->listView(), { 0, 1 });
    settle();
    ASSERT_EQ(picks->natures.size(), 1u);
    EXPECT_EQ(picks->natures[0]->getString("value"), "非农业户口");
    EXPECT_EQ(picks->natures[0]->getInt("level"), 0);
    ASSERT_EQ(page->listView()->dataOfSection(0)->listData()->getItemsCount(), 1u);

    page->selectedIndexPath(*page->listView(), { 0, 0 });
    settle();
    ASSERT_EQ(picks->natures.size(), 2u);
    EXPECT_EQ(picks->natures[1]->getString("value"), "城镇户口");
    EXPECT_EQ(picks->natures[1]->getInt("level"), 1);
}

TEST_F(HouseholdSelectorTest, AFailedSecondRequestShowsWhyAndTheNextNatureIsStillANature)
{
    service().reply(kHouseholds, kNatures);
    auto page = openNatures();
    settle();
    service().unscript(kHouseholds);
    service().reply(kHouseholds, R"({"result":false,"hasError":true,"message":"字典加载失败"})");
    page->selectedIndexPath(*page->listView(), { 0, 1 });
    settle();
    EXPECT_EQ(testing_support::shownTip(), "字典加载失败");
    EXPECT_TRUE(picks->natures.empty());
    page->selectedIndexPath(*page->listView(), { 0, 0 });
    settle();
    ASSERT_EQ(picks->natures.size(), 1u);
    EXPECT_EQ(picks->natures[0]->getString("value"), "农业户口");
    EXPECT_EQ(picks->natures[0]->getInt("level"), 0);
}

// A level's request carries no page number: asking for a next page would send
// the same request again. One reply is the whole level, whatever total it
// names, so each region is listed once and nothing more is asked.
TEST_F(RegionSelectorTest, OneReplyIsTheWholeLevelWhateverTotalItNames)
{
    const std::string rows
        = R"(,"items":[{"id":"P1","value":"北京","hasNode":true},{"id":"P2","value":"天津","hasNode":true}]})";
    for (const int total : { 25, 2, 0 }) {
        SCOPED_TRACE(total);
        const std::size_t before = service().sent(kRegions).size();
        auto page = openRegions(AddressSelectorViewController::kNoLimit);
        ASSERT_TRUE(service().answerLatest(
            DataResult::fromJSONString(R"({"result":true,"totalcount":)" + std::to_string(total) + rows)));
        // A server that answers the same request again gets the same rows.
        for (int again = 0; again < 3 && service().sent(kRegions).size() - before > std::size_t(1 + again); ++again)
            ASSERT_TRUE(service().answerLatest(
                DataResult::fromJSONString(R"({"result":true,"totalcount":)" + std::to_string(total) + rows)));
        auto section = page->listView()->dataOfSection(0);
        ASSERT_EQ(section->listData()->getItemsCount(), 2u);
        EXPECT_EQ(section->getItem(0)->getString("id"), "P1");
        EXPECT_EQ(section->getItem(1)->getString("id"), "P2");
        EXPECT_EQ(section->numberOfRows(), 2);
        EXPECT_EQ(service().sent(kRegions).size() - before, 1u);
        page->closeViewController();
        settle();
    }
}

} // namespace
