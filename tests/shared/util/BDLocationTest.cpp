#include "shared/util/BDLocation.h"

#include "kit/data/model/DataItem.h"
#include "kit/db/DataDbType.h"
#include "platform/os/NotificationCenter.h"
#include "platform/services/StandInLocationService.h"
#include "shared/util/LocUtil.h"
#include "support/EnvironmentTest.h"

namespace {

class BDLocationTest : public testing_support::EnvironmentTest {
protected:
    BDLocationTest()
    {
        service = std::make_shared<services::StandInLocationService>();
        service->setAutoAnswer(false);
        // Set before a request is made, and returning the same object each time, so the starts
        // counted here are those BDLocation caused.
        services::LocationService::setFactory([this] { return service; });
        token = env().notificationCenter().addObserver(
            "BDLocationResultNotify", nullptr, [this](const os::Notification& n) {
                ++results;
                // Read inside the observer on purpose: the new position must already be in place
                // when the notification goes out.
                seenInObserver = BDLocation::lastLocation();
            });
    }

    // Writes under the same type and key that BDLocation reads its fallback from, as if an earlier
    // run had left a fix.
    void storeFix(double latitude, double longitude)
    {
        auto record = DataItem::create();
        record->setDouble(latitude, "latitude");
        record->setDouble(longitude, "longitude");
        DataDbType::coreType("Index")->setDataItem(record, "location");
    }

    static void expectAt(BDLocation::Coordinate c, double latitude, double longitude)
    {
        EXPECT_DOUBLE_EQ(c.latitude, latitude);
        EXPECT_DOUBLE_EQ(c.longitude, longitude);
    }

    std::shared_ptr<services::StandInLocationService> service;
    os::NotificationCenter::Token token;
    // Counts notifications, not fixes: a failure and a reused position add to it as well.
    int results = 0;
    BDLocation::Coordinate seenInObserver;
};

TEST_F(BDLocationTest, LastLocationFallsBackFromThisRunToTheStoreToTheDefault)
{
    expectAt(BDLocation::lastLocation(), 31.217464, 121.618784);

    storeFix(0, 120.5); // a zero coordinate counts as missing
    // One zero is enough to reject the pair, although the longitude of 120.5 is usable by itself.
    expectAt(BDLocation::lastLocation(), 31.217464, 121.618784);

    storeFix(22.5, 114.1);
    // The store is read anew at each call; the default returned just before is not remembered.
    expectAt(BDLocation::lastLocation(), 22.5, 114.1);

    BDLocation::requestLocation();
    service->deliverLocation(services::LocationFix { 39.9, 116.4 });
    // A fix from this run goes before the stored 22.5, 114.1 and also overwrites it, as the record
    // read below shows.
    expectAt(BDLocation::lastLocation(), 39.9, 116.4);
    // The fix is kept for later runs.
    auto stored = DataDbType::coreType("Index")->getDataItem("location");
    ASSERT_TRUE(stored);
    EXPECT_DOUBLE_EQ(stored->getDouble("latitude"), 39.9);
    EXPECT_DOUBLE_EQ(stored->getDouble("longitude"), 116.4);
}

TEST_F(BDLocationTest, AFixEndsTheRequestAndTellsObservers)
{
    BDLocation::requestLocation();
    auto location = BDLocation::sharedBDLocation();
    EXPECT_TRUE(location->locIsUpdating());
    EXPECT_EQ(service->startCount(), 1);

    service->deliverHeading(std::nullopt); // an update without a position is no result
    EXPECT_EQ(results, 0);
    // A heading update that carries a position counts as a fix: it ends the request just as
    // deliverLocation() does.
    service->deliverHeading(services::LocationFix { 30.1, 120.2 });
    EXPECT_EQ(results, 1);
    expectAt(seenInObserver, 30.1, 120.2);
    EXPECT_TRUE(location->isValid());
    EXPECT_FALSE(location->locIsUpdating());

    // Later fixes without a request are ignored.
    service->deliverLocation(services::LocationFix { 1, 2 });
    // The unrequested fix at 1, 2 neither notifies nor replaces the position from the request.
    EXPECT_EQ(results, 1);
    expectAt(BDLocation::lastLocation(), 30.1, 120.2);
}

TEST_F(BDLocationTest, AFailureStillTellsObserversWithTheFallback)
{
    // The stored position differs from the default, so the check at the end can tell which
    // fallback the observer saw.
    storeFix(22.5, 114.1);
    BDLocation::requestLocation();
    service->deliverFailure("denied by the user");
    auto location = BDLocation::sharedBDLocation();
    EXPECT_EQ(results, 1);
    // Observers are told of a failure as well, so they have to ask isValid() before taking the
    // position for a fresh one.
    EXPECT_FALSE(location->isValid());
    EXPECT_EQ(location->message(), "denied by the user");
    EXPECT_FALSE(location->locIsUpdating());
    expectAt(seenInObserver, 22.5, 114.1);
}

TEST_F(BDLocationTest, RequestsWhileOneIsWaitingChangeNothing)
{
    BDLocation::requestLocation();
    const auto firstDate = BDLocation::sharedBDLocation()->locDate();
    // Moves the clock, so a request that wrongly started again would show a different date as well
    // as a second start.
    advance(30);
    BDLocation::requestLocation();
    EXPECT_EQ(service->startCount(), 1);
    EXPECT_EQ(BDLocation::sharedBDLocation()->locDate(), firstDate);
}

TEST_F(BDLocationTest, AutoRequestReusesARecentRequest)
{
    BDLocation::autoRequestLocation(); // none before: a request starts
    EXPECT_EQ(service->startCount(), 1);
    service->deliverLocation(services::LocationFix { 30, 120 });
    ASSERT_EQ(results, 1);

    // 149999 s after the request its result is still reused: the service is not started, but
    // observers are told again, which raises the count to 2.
    advance(149999);
    BDLocation::autoRequestLocation();
    EXPECT_EQ(service->startCount(), 1);
    EXPECT_EQ(results, 2);

    // Now 150001 s have passed since the first request, and a new one starts. The reuse 2 s
    // earlier did not renew the period, or the service would not start here.
    advance(2);
    BDLocation::autoRequestLocation();
    EXPECT_EQ(service->startCount(), 2);
    // The new request has no answer yet, so no third notification has gone out.
    EXPECT_EQ(results, 2);
}

TEST_F(BDLocationTest, TheDesktopServiceAnswersWithoutAFix)
{
    services::LocationService::setFactory({}); // the stand-in as installed by default
    BDLocation::requestLocation();
    EXPECT_EQ(results, 0);
    runUntilIdle();
    EXPECT_EQ(results, 1);
    EXPECT_FALSE(BDLocation::sharedBDLocation()->isValid());
    EXPECT_EQ(BDLocation::sharedBDLocation()->message(), services::StandInLocationService::kNoFixText);
    expectAt(BDLocation::lastLocation(), 31.217464, 121.618784);
}

TEST_F(BDLocationTest, DescriptionAndPermissions)
{
    auto location = BDLocation::sharedBDLocation();
    // The two questions differ here: a restricted service counts as enabled in general but not for
    // this application. Denied turns the general answer to NO as well.
    service->setAuthorization(services::LocationAuthorization::Restricted);
    EXPECT_TRUE(location->locServiceEnabled());
    EXPECT_FALSE(location->locServiceEnabledForThisApp());
    service->setAuthorization(services::LocationAuthorization::Denied);
    EXPECT_FALSE(location->locServiceEnabled());
    const std::string text = location->description();
    // A search backwards from position 0 can match only at the very start, so this checks a
    // prefix.
    EXPECT_EQ(text.rfind("BDLocation<", 0), 0u);
    // No request was made in this test, so the message is empty and the location further down is
    // null.
    EXPECT_NE(text.find("\tisValid: NO, \n\tmessage: , \n\tlocServiceEnabled: NO, \n"), std::string::npos);
    EXPECT_NE(text.find("\tlocation: (null), \n}\n"), std::string::npos);
}

TEST(LocUtil, DistanceTexts)
{
    // Below 1000 the metres are cut to a whole number, so 999.9 gives 999m and not 1000m. From
    // 1000 on the text has kilometres with two decimals, and 12345 is rounded from 12.345 to
    // 12.35Km.
    const std::pair<double, const char*> cases[] = {
        { 0.5, "0m" },
        { 1, "1m" },
        { 999.9, "999m" },
        { 1000, "1.00Km" },
        { 12345, "12.35Km" },
    };
    for (const auto& [metres, text] : cases)
        EXPECT_EQ(LocUtil::distanceText(metres), text) << metres;
    EXPECT_EQ(LocUtil::strDistanceFromLat1(31.2, 121.6, 31.2, 121.6), "0m");
    // One degree of latitude is about 111.2 km.
    EXPECT_NEAR(LocUtil::distanceFromLat1(30, 120, 31, 120), 111195, 50);
}

} // namespace
