// The associative place picker (searches per keystroke, only the latest
// answer shown, open and closed kinds, the empty row) and the page that adds
// a place on the map (the pin's bubble, the centre's address and the
// geocoder's failures, the save and the way back).

#include "shared/pages/dict/AddAssociateDictViewController.h"
#include "shared/pages/dict/AssociateDictEmptyCell.h"
#include "shared/pages/dict/AssociateDictListCell.h"
#include "shared/pages/dict/AssociateDictViewController.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "shared/util/BDLocation.h"
#include "shared/util/UserInfo.h"
#include "shared/view/RoundBgLabelView.h"

#include "platform/services/Geocoder.h"
#include "platform/services/MapView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;
constexpr auto sentField = &ScriptedService::field;

constexpr const char* kSearchPath = "dict/getAssociateDict";
constexpr const char* kSavePath = "dict/saveDataAddress";

DataResultPtr rows(std::initializer_list<const char*> names)
{
    std::string items;
    int id = 1;
    for (const char* name : names)
        items += std::string(items.empty() ? "" : ",") + R"({"id":"90)" + std::to_string(id++) + R"(","value":")" + name
            + R"(","distance":"120"})";
    return DataResult::fromJSONString(R"({"result":true,"items":[)" + items + "]}");
}

// The page that opened the picker: it hears the pick.
class OpenerPage : public BaseViewController, public AssociateDictDelegate {
public:
    std::string className() const override { return "OpenerPage"; }
    void onPickedAssociateDict(const DataItemPtr& item, std::int32_t dictType) override
    {
        picks.push_back(item);
        kinds.push_back(dictType);
    }
    std::vector<DataItemPtr> picks;
    std::vector<std::int32_t> kinds;
};

// A geocoder that keeps its searches and answers when told.
class RecordingGeocoder : public services::Geocoder {
public:
    bool reverseGeoCode(const services::MapCoordinate& coordinate) override
    {
        searches.push_back(coordinate);
        return starts;
    }
    void answer(const std::string& address, services::MapCoordinate location)
    {
        if (auto d = delegate())
            d->onGetReverseGeoCodeResult(*this, { address, location }, 0);
    }
    bool starts = true;
    std::vector<services::MapCoordinate> searches;
};

class AssociateDictTest : public testing_support::PageTest {
protected:
    AssociateDictTest()
    {
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        opener = open<OpenerPage>(true);
        geocoder = std::make_shared<RecordingGeocoder>();
        services::Geocoder::setFactory([this] { return geocoder; });
    }
    ~AssociateDictTest() override
    {
        waitFor([] { return false; }, 2.0);
    }

    std::shared_ptr<AssociateDictViewController> openPicker(int kind)
    {
        return openWith([this, kind] {
            auto delegate = std::static_pointer_cast<AssociateDictDelegate>(opener);
            switch (kind) {
            case 1:
                return AssociateDictViewController::showCommunityPicker(shownPage(), delegate);
            case 2:
                return AssociateDictViewController::showSchoolPicker(shownPage(), delegate);
            case 3:
                return AssociateDictViewController::showProviderPicker(shownPage(), delegate);
            default:
                return AssociateDictViewController::showAddressPicker(shownPage(), delegate);
            }
        });
    }

    std::shared_ptr<AddAssociateDictViewController> openMap(int kind, const std::string& name)
    {
        return openWith([this, kind, name] {
            return AddAssociateDictViewController::openAssociateDict(shownPage(), kind, "输入你所在的小区名或拼音",
                name, std::static_pointer_cast<AssociateDictDelegate>(opener));
        });
    }

    void type(AssociateDictViewController& page, const std::string& text)
    {
        ASSERT_TRUE(ui::testing::typeText(*page.input(), text));
    }

    static std::vector<std::string> shownRows(AssociateDictViewController& page)
    {
        std::vector<std::string> names;
        auto list = page.listView()->dataOfSection(0)->listData();
        for (std::size_t i = 0; i < list->getItemsCount(); ++i)
            names.push_back(list->getItem(i)->getString("value"));
        return names;
    }

    std::vector<ApiRequest> searches() { return service().sent(kSearchPath); }

    std::shared_ptr<OpenerPage> opener;
    std::shared_ptr<RecordingGeocoder> geocoder;
};

// --- The picker

TEST_F(AssociateDictTest, OpeningSearchesOnceWithAnEmptyKeyAtTheLastPosition)
{
    struct Case {
        int kind;
        std::string title;
        bool doneButton;
    };
    for (const Case& c : { Case { 1, "选择你所在的小区", false }, Case { 2, "输入学校名称", true },
             Case { 3, "选择课外辅导机构", false }, Case { 4, "输入详细地址", true } }) {
        service().clear();
        auto page = openPicker(c.kind);
        EXPECT_EQ(page->title(), c.title);
        EXPECT_EQ(bool(page->doneButton()), c.doneButton) << c.kind;
        ASSERT_EQ(searches().size(), 1u);
        const auto sent = searches()[0];
        EXPECT_EQ(sentField(sent, "type"), std::to_string(c.kind));
        EXPECT_EQ(sentField(sent, "key"), "");
        EXPECT_EQ(std::stod(sentField(sent, "lat")), BDLocation::lastLocation().latitude);
        EXPECT_EQ(std::stod(sentField(sent, "lng")), BDLocation::lastLocation().longitude);
        EXPECT_EQ(sentField(sent, "userToken"), "<none>") << "the search carries no session";
        EXPECT_TRUE(page->listView()->isHidden()) << "the loading view shows until the first answer";
        page->closeViewController(false);
        advance(1);
    }
}

TEST_F(AssociateDictTest, EveryChangeSearchesAtOnceAndOnlyTheLatestAnswerIsShown)
{
    auto page = openPicker(1);
    ScriptedService::answer(searches()[0], rows({ "青桐苑", "云杉花园" }));
    EXPECT_EQ(shownRows(*page), (std::vector<std::string> { "青桐苑", "云杉花园" }));

    type(*page, "yun");
    ASSERT_EQ(searches().size(), 4u) << "one search per character, none deferred";
    EXPECT_EQ(sentField(searches()[1], "key"), "y");
    EXPECT_EQ(sentField(searches()[3], "key"), "yun");

    // An older search answering late reaches no one.
    ScriptedService::answer(searches()[3], rows({ "云杉花园" }));
    ScriptedService::answer(searches()[2], rows({ "青桐苑", "云杉花园", "明德公寓" }));
    EXPECT_EQ(shownRows(*page), (std::vector<std::string> { "云杉花园" }));

    // The input is trimmed for the search.
    page->input()->setText("  云杉 ");
    page->textFieldDidChanged();
    EXPECT_EQ(sentField(searches().back(), "key"), "云杉");
}

TEST_F(AssociateDictTest, ClosedKindsAnswerWithTheTappedRecord)
{
    auto page = openPicker(3);
    ScriptedService::answer(searches()[0], rows({ "童画美术工作室" }));
    page->selectedIndexPath(*page->listView(), { 0, 0 });
    ASSERT_EQ(opener->picks.size(), 1u);
    EXPECT_EQ(opener->kinds[0], 3);
    EXPECT_EQ(opener->picks[0]->getString("id"), "901");
    EXPECT_EQ(opener->picks[0]->getString("distance"), "120") << "the record goes on unchanged";
    advance(1);
    EXPECT_EQ(AppControllers::mostRecentController(), opener);
}

TEST_F(AssociateDictTest, OpenKindsFillTheInputAndAnswerTheTrimmedText)
{
    auto page = openPicker(4);
    ScriptedService::answer(searches()[0], rows({}));
    EXPECT_FALSE(page->doneButton()->isEnabled());
    page->listView()->layoutIfNeeded();
    EXPECT_EQ(page->listView()->rectForRowAtIndexPath({ 0, 0 }).size.height, 0) << "nothing below the input";

    type(*page, "  ");
    EXPECT_FALSE(page->doneButton()->isEnabled());
    type(*page, "yun");
    EXPECT_TRUE(page->doneButton()->isEnabled());
    ScriptedService::answer(searches().back(), rows({ "上海市浦东新区云杉路66号" }));
    const std::size_t before = searches().size();
    page->selectedIndexPath(*page->listView(), { 0, 0 });
    EXPECT_EQ(page->input()->text(), "上海市浦东新区云杉路66号");
    EXPECT_EQ(searches().size(), before + 1);
    EXPECT_TRUE(opener->picks.empty()) << "a suggestion only fills the input";

    page->input()->setText(" 云杉路66号 ");
    page->onDone();
    ASSERT_EQ(opener->picks.size(), 1u);
    EXPECT_EQ(opener->kinds[0], 4);
    EXPECT_EQ(opener->picks[0]->getString("value"), "云杉路66号");
    EXPECT_EQ(opener->picks[0]->allKeys().size(), 1u);
}

TEST_F(AssociateDictTest, AnEmptyClosedListOffersToAddThePlaceOnTheMap)
{
    auto page = openPicker(1);
    ScriptedService::answer(searches()[0], rows({}));
    page->listView()->layoutIfNeeded();
    auto cell = std::dynamic_pointer_cast<AssociateDictEmptyCell>(page->listView()->cellForRowAtIndexPath({ 0, 0 }));
    ASSERT_TRUE(cell);
    EXPECT_EQ(cell->messageLabel()->text(), "系统中没有找到你输入的小区名。\n你可以点击下方的按钮添加该小区");
    EXPECT_EQ(cell->addButton()->title(0).value_or(""), "添加小区");

    // A tap beside the button does nothing.
    const std::size_t before = searches().size();
    ASSERT_TRUE(ui::testing::tap(*cell, ui::Point { 5, cell->bounds().size.height - 3 }));
    advance(1);
    EXPECT_EQ(searches().size(), before);
    EXPECT_EQ(AppControllers::mostRecentController(), page);

    page->input()->setText("新月小区 ");
    ASSERT_TRUE(ui::testing::tap(*cell->addButton()));
    advance(1);
    auto map = std::dynamic_pointer_cast<AddAssociateDictViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(map);
    EXPECT_EQ(map->title(), "新增小区");
    EXPECT_EQ(map->dictType(), 1);
    EXPECT_EQ(map->input()->text(), "新月小区 ");
    EXPECT_EQ(map->input()->placeholder(), "输入你所在的小区名或拼音");
}

TEST_F(AssociateDictTest, AFailedSearchShowsTheMessageAndATapSearchesAgain)
{
    auto page = openPicker(2);
    ScriptedService::answer(searches()[0], DataResult::fromJSONString(R"({"result":false,"message":"网络不给力"})"));
    EXPECT_FALSE(page->eventLoadingView()->isHidden());
    EXPECT_TRUE(page->listView()->isHidden());
    EXPECT_NE(ui::testing::dump(*page->eventLoadingView()).find("网络不给力"), std::string::npos);
    page->reloadByEventLoadingView(*page->eventLoadingView());
    ASSERT_EQ(searches().size(), 2u);
    ScriptedService::answer(searches()[1], rows({ "书院路小学" }));
    EXPECT_FALSE(page->listView()->isHidden());
    EXPECT_EQ(shownRows(*page), (std::vector<std::string> { "书院路小学" }));
}

// --- Adding a place on the map

TEST_F(AssociateDictTest, TheNameShowsBesideThePinAndEnablesSubmit)
{
    struct Case {
        std::string name;
        bool enabled;
        std::string bubble;
    };
    for (const Case& c :
        { Case { "", false, "" }, Case { "   ", false, "" }, Case { " 新月小区 ", true, "新月小区" } }) {
        auto page = openMap(3, c.name);
        EXPECT_EQ(page->title(), "新增机构");
        EXPECT_EQ(page->submitButton()->isEnabled(), c.enabled) << c.name;
        EXPECT_EQ(page->roundBgView()->isHidden(), c.bubble.empty()) << c.name;
        if (!c.bubble.empty()) {
            EXPECT_EQ(page->roundBgView()->text(), c.bubble);
            EXPECT_EQ(page->roundBgView()->frame().minX(), page->coordIndicatorView()->frame().maxX() + 5);
        }
        page->closeViewController(false);
        advance(1);
    }
    auto page = openMap(1, "");
    EXPECT_EQ(page->title(), "新增小区");
    ASSERT_TRUE(ui::testing::typeText(*page->input(), "新月"));
    EXPECT_TRUE(page->submitButton()->isEnabled());
    EXPECT_FALSE(page->roundBgView()->isHidden());
}

TEST_F(AssociateDictTest, TheCentresAddressIsAskedOnlyAfterAMoveOfATenthOfAMilliDegree)
{
    auto page = openMap(1, "新月小区");
    const auto start = BDLocation::lastLocation();
    EXPECT_EQ(page->mapView()->zoomLevel(), 15);
    EXPECT_EQ(page->mapView()->centerCoordinate().latitude, start.latitude);
    ASSERT_EQ(geocoder->searches.size(), 1u) << "the first centre always asks";
    geocoder->answer("上海市浦东新区青桐路23号", { start.latitude, start.longitude });
    EXPECT_EQ(page->addressTextView()->text(), "上海市浦东新区青桐路23号");

    // A drag of 20 points moves the centre by 20 / 32000 degree: too little.
    auto map = page->mapView();
    map->moveBy(20, 0);
    EXPECT_EQ(geocoder->searches.size(), 1u);
    EXPECT_EQ(page->addressTextView()->text(), "上海市浦东新区青桐路23号");
    map->moveBy(20, 0);
    ASSERT_EQ(geocoder->searches.size(), 2u) << "40 points is more than 0.001 degree";
    EXPECT_NEAR(geocoder->searches[1].longitude, start.longitude - 40.0 / 32000, 1e-9);

    // A real drag through the view: the content follows the finger, so the
    // centre goes south by 80 points, asking again at each 0.001 degree.
    ui::testing::drag(*page->view(), map->frame().center(), { map->frame().midX(), map->frame().midY() - 80 });
    EXPECT_EQ(geocoder->searches.size(), 4u);
    EXPECT_NEAR(map->centerCoordinate().latitude, start.latitude - 80.0 / 32000, 1e-6);
}

TEST_F(AssociateDictTest, WithoutAnAddressTheCoordinateIsShown)
{
    geocoder->starts = false;
    auto page = openMap(1, "新月小区");
    auto centre = page->mapView()->centerCoordinate();
    char expected[96];
    std::snprintf(expected, sizeof expected, "当前经纬度: %f, %f", centre.longitude, centre.latitude);
    EXPECT_EQ(page->addressTextView()->text(), expected) << "the geocoder did not start";

    geocoder->starts = true;
    page->mapView()->moveBy(0, 64);
    centre = page->mapView()->centerCoordinate();
    geocoder->answer("", { 0, 121.6 });
    std::snprintf(expected, sizeof expected, "当前经纬度: %f, %f", centre.longitude, centre.latitude);
    EXPECT_EQ(page->addressTextView()->text(), expected) << "a zero coordinate gives the map's centre";
    geocoder->answer("", { 31.5, 121.5 });
    EXPECT_EQ(page->addressTextView()->text(), "当前经纬度: 121.500000, 31.500000");
}

TEST_F(AssociateDictTest, AnswersWhileAnotherPageIsOnTopAreDropped)
{
    auto page = openMap(1, "新月小区");
    geocoder->answer("上海市浦东新区明德路1号", {});
    open<OpenerPage>(true);
    geocoder->answer("上海市浦东新区学府路9号", {});
    page->mapView()->moveBy(200, 0);
    EXPECT_EQ(geocoder->searches.size(), 1u);
    EXPECT_EQ(page->addressTextView()->text(), "上海市浦东新区明德路1号");
}

TEST_F(AssociateDictTest, SubmittingSavesTheCentreAndReturnsToTheOpener)
{
    auto picker = openPicker(1);
    auto page = openMap(1, " 新月小区");
    geocoder->answer("上海市浦东新区青桐路23号", {});
    page->mapView()->moveBy(-64, 0);
    const auto centre = page->mapView()->centerCoordinate();

    struct Case {
        std::string reply;
        std::string tip;
    };
    for (const Case& c : { Case { R"({"result":false,"message":"该小区已存在"})", "该小区已存在" },
             Case { R"({"result":true,"message":"添加成功","detailinfo":{"id":"","value":"新月小区"}})",
                 "抱歉，添加失败，服务器开小差了！" } }) {
        service().unscript(kSavePath);
        service().reply(kSavePath, c.reply);
        page->submitAssociateData();
        settle();
        EXPECT_EQ(shownTip(), c.tip);
        EXPECT_EQ(AppControllers::mostRecentController(), page);
        EXPECT_TRUE(opener->picks.empty());
        advance(2);
    }

    service().unscript(kSavePath);
    service().reply(kSavePath, R"({"result":true,"message":"添加成功","detailinfo":{"id":"9301","value":"新月小区"}})");
    page->submitAssociateData();
    settle();
    auto saves = service().sent(kSavePath);
    ASSERT_EQ(saves.size(), 3u);
    EXPECT_EQ(sentField(saves[2], "name"), " 新月小区") << "the name goes as typed";
    EXPECT_EQ(sentField(saves[2], "address"), "上海市浦东新区青桐路23号");
    EXPECT_EQ(sentField(saves[2], "addressType"), "1");
    EXPECT_NEAR(std::stod(sentField(saves[2], "lat")), centre.latitude, 1e-6);
    EXPECT_NEAR(std::stod(sentField(saves[2], "lng")), centre.longitude, 1e-6);
    EXPECT_EQ(shownTip(), "添加成功");
    ASSERT_EQ(opener->picks.size(), 1u);
    EXPECT_EQ(opener->picks[0]->getString("id"), "9301");
    EXPECT_EQ(opener->kinds[0], 1);
    advance(1);
    EXPECT_EQ(navigation()->topViewController(), opener) << "the map and the picker leave together";
}

} // namespace
