// The stand-in's morning check for the demo school, through the client's own
// API classes and transport: signing in by card, status changes kept for the
// day, medicine entrusts and dose photos, and signing out.

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/data/model/DataResult.h"
#include "shared/api/Apimorncheck.h"
#include "shared/api/Apimornexamina.h"

#include "support/PageTest.h"

namespace {

class MornexaminaStandinTest : public testing_support::PageTest {
protected:
    MornexaminaStandinTest()
    {
        useStandin();
        signIn(testing_support::demo::kNursePhone);
    }

    template <class Call> DataResultPtr await(Call call)
    {
        DataResultPtr reply;
        call([&](const DataSilentLoaderPtr&, const DataResultPtr& r) { reply = r; });
        EXPECT_TRUE(waitFor([&] { return reply != nullptr; }));
        return reply ? reply : DataResult::create();
    }
    DataResultPtr signInByQR(const ApiText& code)
    {
        return await([&](ApiCallback cb) { Apimorncheck::signInByQR(code, std::move(cb)); });
    }
    DataResultPtr update(const std::string& studentId, const std::string& classId, int status, ApiText remark)
    {
        return await([&](ApiCallback cb) {
            Apimornexamina::updateMornByHealth(
                studentId, classId, std::string("2001"), std::string("2026-12-14"), status, remark, std::move(cb));
        });
    }
    DataResultPtr today()
    {
        return await([&](ApiCallback cb) { Apimorncheck::getTodayMornInfo(std::move(cb)); });
    }
};

TEST_F(MornexaminaStandinTest, ACardSignsTheChildInAndItsStatusIsKeptForTheDay)
{
    auto unknown = signInByQR(std::string("QM-CHILD-9999"));
    EXPECT_TRUE(unknown->hasError());
    EXPECT_EQ(unknown->message(), "无效的二维码，未找到对应的学生");
    EXPECT_EQ(signInByQR(std::nullopt)->message(), "缺少参数：qrCode");

    auto reply = signInByQR(std::string("QM-CHILD-5002"));
    ASSERT_FALSE(reply->hasError()) << reply->message();
    auto child = reply->detailinfo();
    EXPECT_EQ(child->getString("studentId"), "5002");
    EXPECT_EQ(child->getString("classId"), "301");
    EXPECT_EQ(child->getString("studentName"), "张子墨");
    EXPECT_EQ(child->getString("className"), "一年级(1)班");
    EXPECT_EQ(child->getInt("signOutRuntime"), 5);
    EXPECT_FALSE(child->getBool("hasMedicine"));
    EXPECT_EQ(child->getDataItemArray("healthTags")->getString(0), "花生过敏");
    EXPECT_EQ(child->getDataItemArray("contacts")->getItem(0)->getString("name"), "张伟");
    EXPECT_EQ(child->getDataItemArray("teachers")->getItem(0)->getString("realName"), "王思雨");
    EXPECT_TRUE(child->getString("headImgUrl").starts_with("http://127.0.0.1:"));
    EXPECT_EQ(today()->getItemsCount(), 0u) << "signed in, not yet checked";

    ASSERT_FALSE(update("5002", "301", 3, std::string("心情不好"))->hasError());
    EXPECT_EQ(update("5002", "302", 1, std::nullopt)->message(), "学生信息有误");
    auto list = today();
    ASSERT_EQ(list->getItemsCount(), 1u);
    EXPECT_EQ(list->getItem(0)->getInt("status"), 3);
    EXPECT_EQ(list->getItem(0)->getString("qrCode"), "QM-CHILD-5002");
    EXPECT_FALSE(list->detailinfo()->getString("weekDay").empty());
    EXPECT_EQ(signInByQR(std::string("QM-CHILD-5002"))->detailinfo()->getInt("status"), 3);
}

TEST_F(MornexaminaStandinTest, EntrustedMedicineWaitsForTheDecisionAndDosePhotosAreKept)
{
    auto child = signInByQR(std::string("QM-CHILD-5003"))->detailinfo();
    EXPECT_TRUE(child->getBool("hasMedicine"));

    auto saved = await([&](ApiCallback cb) {
        Apimornexamina::saveMedRecordByHealth(std::string("5003"), std::string("301"), std::string("2001"),
            std::string("http://127.0.0.1/img/a.png,http://127.0.0.1/img/b.png"), std::move(cb));
    });
    ASSERT_FALSE(saved->hasError()) << saved->message();
    ASSERT_FALSE(update("5003", "301", 2, std::nullopt)->hasError());
    child = signInByQR(std::string("QM-CHILD-5003"))->detailinfo();
    EXPECT_FALSE(child->getBool("hasMedicine"));
    auto records = child->getDataItemArray("medicineRecord");
    ASSERT_TRUE(records);
    ASSERT_EQ(records->size(), 1u);
    EXPECT_EQ(records->getItem(0)->getDataItemArray("pic")->size(), 2u);
}

TEST_F(MornexaminaStandinTest, LeavingNeedsASignInFirst)
{
    auto leave = [&](const std::string& code) {
        return await([&](ApiCallback cb) { Apimornexamina::qrcodeLeaveSchool(code, std::move(cb)); });
    };
    EXPECT_EQ(leave("QM-CHILD-5006")->message(), "黄一诺今天没有签到，无法签出");
    signInByQR(std::string("QM-CHILD-5006"));
    auto reply = leave("QM-CHILD-5006");
    ASSERT_FALSE(reply->hasError()) << reply->message();
    EXPECT_EQ(reply->detailinfo()->getInt("signInRuntime"), 5);
    EXPECT_FALSE(reply->detailinfo()->getString("admissionTimeStr").empty());
    EXPECT_FALSE(reply->detailinfo()->getString("leaveTimeStr").empty());
    EXPECT_EQ(reply->detailinfo()->getDataItemArray("contacts")->size(), 1u);
}

} // namespace
