#include "platform/os/NotificationCenter.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

TEST(NotificationCenterTest, DeliversInRegistrationOrderAndFiltersBySender)
{
    os::NotificationCenter centre;
    std::vector<std::string> calls;
    int senderA = 0, senderB = 0;
    auto t1 = centre.addObserver("Changed", nullptr, [&](const os::Notification&) { calls.push_back("any"); });
    auto t2 = centre.addObserver("Changed", &senderA, [&](const os::Notification&) { calls.push_back("a"); });
    auto t3 = centre.addObserver("Other", nullptr, [&](const os::Notification&) { calls.push_back("other"); });

    centre.post("Changed", &senderB);
    centre.post("Changed", &senderA);

    EXPECT_EQ(calls, (std::vector<std::string> { "any", "any", "a" }));
}

TEST(NotificationCenterTest, ObserverRemovedDuringDeliveryIsNotCalledAfterwards)
{
    os::NotificationCenter centre;
    int secondCalls = 0;
    os::NotificationCenter::Token second;
    auto first = centre.addObserver("N", nullptr, [&](const os::Notification&) { second.reset(); });
    second = centre.addObserver("N", nullptr, [&](const os::Notification&) { ++secondCalls; });

    centre.post("N");
    centre.post("N");

    EXPECT_EQ(secondCalls, 0);
}

TEST(NotificationCenterTest, ObserverAddedDuringDeliveryHearsOnlyLaterPosts)
{
    os::NotificationCenter centre;
    int lateCalls = 0;
    std::vector<os::NotificationCenter::Token> tokens;
    tokens.push_back(centre.addObserver("N", nullptr, [&](const os::Notification&) {
        if (tokens.size() == 1)
            tokens.push_back(centre.addObserver("N", nullptr, [&](const os::Notification&) { ++lateCalls; }));
    }));

    centre.post("N");
    EXPECT_EQ(lateCalls, 0);
    centre.post("N");
    EXPECT_EQ(lateCalls, 1);
}

TEST(NotificationCenterTest, ObserverRemovingItselfInsideItsHandlerIsSafe)
{
    os::NotificationCenter centre;
    int calls = 0;
    os::NotificationCenter::Token self;
    self = centre.addObserver("N", nullptr, [&](const os::Notification&) {
        ++calls;
        self.reset();
    });
    centre.post("N");
    centre.post("N");
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(centre.observerCount("N"), 0u);
}

TEST(NotificationCenterTest, TokenOutlivingTheCentreIsHarmless)
{
    os::NotificationCenter::Token token;
    {
        os::NotificationCenter centre;
        token = centre.addObserver("N", nullptr, [](const os::Notification&) {});
    }
    token.reset();
    EXPECT_FALSE(token.isActive());
}

TEST(NotificationCenterTest, CarriesObjectAndUserInfo)
{
    os::NotificationCenter centre;
    std::string got;
    auto t = centre.addObserver("N", nullptr, [&](const os::Notification& n) {
        got = std::any_cast<std::string>(n.userInfo) + std::to_string(std::any_cast<int>(n.object));
    });
    centre.post("N", nullptr, 7, std::string("info"));
    EXPECT_EQ(got, "info7");
}
