/*
 * Drives a running StandinServer over HTTP to check sign-in, the life of a session and the form of
 * error replies. In the fixture tests, login yields a user record, withPair puts its userId and
 * userToken into later calls, and isRelogin tells the answer that demands a new sign-in from an
 * ordinary service error. Refusals are read from the DataResult envelope as well as the HTTP
 * status, because several of them arrive with status 200. The data tests at the end work without
 * the fixture: DataCopy prepares a folder, its options point a server at that folder, and the test
 * starts the server itself.
 */
#include "StandinFixture.h"

#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

using standin_testing::StandinTest;
using namespace standin_testing;

class StandinSessionTest : public StandinTest { };

TEST_F(StandinSessionTest, EachDemoAccountSignsInWithItsRecord)
{
    struct Case {
        const char* phone;
        const char* userId;
        const char* roleId;
        const char* classId;
        const char* nickName;
    };
    // The headmaster and the nurse belong to no class, and their classId is expected as an empty
    // string.
    const std::vector<Case> cases {
        { kHeadmasterPhone, "10001", "4", "", "林校长" },
        { kTeacherWangPhone, "10002", "5", "301", "王老师" },
        { kTeacherChenPhone, "10003", "5", "302", "陈老师" },
        { kNursePhone, "10004", "7", "", "赵医生" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.phone);
        auto reply = call("user/login", { { "phone", c.phone }, { "password", kDemoPassword } });
        ASSERT_FALSE(reply->hasError()) << reply->message();
        auto user = reply->detailinfo();
        EXPECT_EQ(user->getString("userId"), c.userId);
        EXPECT_EQ(user->getString("roleId"), c.roleId);
        EXPECT_EQ(user->getString("classId"), c.classId);
        EXPECT_EQ(user->getString("nickName"), c.nickName);
        EXPECT_EQ(user->getString("phone"), c.phone);
        EXPECT_EQ(user->getString("schoolId"), "2001");
        EXPECT_EQ(user->getString("schoolName"), "青禾实验小学");
        EXPECT_EQ(user->getString("userToken").size(), 32u);
        // rfind with start position 0 can match only at the very beginning, so a result of 0 means
        // the address starts with this server's own base and picture folder.
        EXPECT_EQ(user->getString("headImgUrl").rfind(server().baseUrl() + "/img/", 0), 0u);
        // The login reply must be a filtered copy of the account: the password, and the
        // noDisturbTimes setting, stay on the server.
        EXPECT_FALSE(user->hasKey("password"));
        EXPECT_FALSE(user->hasKey("noDisturbTimes"));
    }
}

TEST_F(StandinSessionTest, EveryLoginGetsItsOwnToken)
{
    auto first = login(kTeacherWangPhone);
    auto second = login(kTeacherWangPhone);
    EXPECT_NE(first->getString("userToken"), second->getString("userToken"));
    // The first token is used after the second login, which shows that signing in again does not
    // end the account's earlier session.
    EXPECT_FALSE(call("user/getUserInfo", withPair(first))->hasError());
    EXPECT_FALSE(call("user/getUserInfo", withPair(second))->hasError());
}

TEST_F(StandinSessionTest, BadCredentialsGetTheServiceErrorNotTheReloginReply)
{
    struct Case {
        const char* phone;
        const char* password;
        const char* message;
    };
    // A wrong password and an unknown phone give the same message, so the reply does not reveal
    // which phones have an account. Empty fields have messages of their own.
    const std::vector<Case> cases {
        { kTeacherWangPhone, "wrong", "手机号或密码错误" },
        { "13900000000", kDemoPassword, "手机号或密码错误" },
        { "", kDemoPassword, "手机号不能为空" },
        { kTeacherWangPhone, "", "密码不能为空" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.phone) + "/" + c.password);
        auto reply = call("user/login", { { "phone", c.phone }, { "password", c.password } });
        EXPECT_TRUE(reply->hasError());
        EXPECT_FALSE(isRelogin(reply));
        EXPECT_EQ(reply->message(), c.message);
        EXPECT_FALSE(reply->detailinfo()->hasKey("userToken"));
    }
    // Counted after all the cases: no refused login may leave a session behind.
    EXPECT_EQ(server().sessionCountForTesting(), 0u);
}

TEST_F(StandinSessionTest, ExpiredTokenGetsTheReloginReply)
{
    auto user = login(kHeadmasterPhone);
    // The fixture's sessions live 60 seconds. At 59 the token still works; one second more reaches
    // exactly 60 and it is refused, so the limit itself already counts as expired. The successful
    // call at 59 also shows that use does not prolong a session.
    server().advanceClockForTesting(std::chrono::seconds(59));
    EXPECT_FALSE(call("user/getUserInfo", withPair(user))->hasError());

    server().advanceClockForTesting(std::chrono::seconds(1));
    auto reply = call("user/getUserInfo", withPair(user));
    EXPECT_TRUE(isRelogin(reply)) << reply->message();
    EXPECT_TRUE(reply->detailinfo()->isEmpty());

    // Expiry ends the session, not the account: a fresh login works at the advanced clock.
    auto again = login(kHeadmasterPhone);
    EXPECT_FALSE(call("user/getUserInfo", withPair(again))->hasError());
}

TEST_F(StandinSessionTest, UnknownOrForeignPairsGetTheReloginReply)
{
    auto wang = login(kTeacherWangPhone);
    auto chen = login(kTeacherChenPhone);
    // In order: no pair, an id without a token, a token of the right length that was not issued
    // here, another account's live token, and a live token under an unknown id. Both logins above
    // are needed so that the last two tokens are real, and the refusal can only come from the
    // mismatch.
    const std::vector<httplib::Params> pairs {
        {},
        { { "userId", "10002" } },
        { { "userId", "10002" }, { "userToken", "0123456789abcdef0123456789abcdef" } },
        { { "userId", "10002" }, { "userToken", chen->getString("userToken") } },
        { { "userId", "99999" }, { "userToken", wang->getString("userToken") } },
    };
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(isRelogin(call("home/getProviderHomePage", pairs[i])));
    }
}

TEST_F(StandinSessionTest, LogoutEndsTheTokenAndNeverAsksForRelogin)
{
    auto user = login(kNursePhone);
    auto reply = call("user/logout", withPair(user));
    EXPECT_FALSE(reply->hasError());
    EXPECT_TRUE(isRelogin(call("user/getUserInfo", withPair(user))));

    // The pair is already dead here, yet signing out again succeeds, as does signing out with
    // empty values. A relogin answer at this point would ask for a sign-in from a user who is
    // leaving.
    EXPECT_FALSE(call("user/logout", withPair(user))->hasError());
    EXPECT_FALSE(call("user/logout", { { "userId", "" }, { "userToken", "" } })->hasError());
}

TEST_F(StandinSessionTest, UnknownOperationAnswersAnErrorEnvelope)
{
    int status = 0;
    auto reply = call("user/noSuchThing", {}, &status);
    // A well-formed address with an unknown operation is still answered with HTTP 200; the failure
    // is carried in the envelope as -404. Malformed addresses, tested below, get a real HTTP 404.
    EXPECT_EQ(status, 200);
    EXPECT_TRUE(reply->hasError());
    EXPECT_EQ(reply->statusCode(), -404);
    EXPECT_NE(reply->message().find("user/noSuchThing"), std::string::npos);
    EXPECT_FALSE(isRelogin(reply));
    EXPECT_FALSE(call("user/login", { { "phone", kNursePhone }, { "password", kDemoPassword } })->hasError());
}

TEST_F(StandinSessionTest, OddAddressesGetAnErrorEnvelopeAndNoFile)
{
    // Addresses that do not fit the service's pattern: a missing or different suffix, another
    // leading number, too few or too many segments, parent-folder steps, percent-encoded slashes,
    // a zero byte, non-ASCII names and overlong names. The picture addresses try to leave the img
    // folder or go deeper into it.
    const std::vector<std::string> paths {
        "/",
        "/1/user/login",
        "/1/user/login.json",
        "/2/user/login.do",
        "/1/login.do",
        "/1/a/b/c.do",
        "/1/../data/users.json.do",
        "/1/user/..do",
        "/1/user%2Flogin.do",
        "/1/us%00er/login.do",
        "/1/%E7%94%A8%E6%88%B7/login.do",
        "/img/../users.json",
        "/img/..%2Fusers.png",
        "/img/a/b.png",
        "/img/" + std::string(200, 'a') + ".png",
        "/1/" + std::string(5000, 'x') + "/y.do",
    };
    for (const auto& path : paths) {
        // Cut to 60 characters because one of the paths is over 5,000 long and would swamp a
        // failure message.
        SCOPED_TRACE(path.substr(0, 60));
        auto reply = client().Get(path.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 404);
        // The records in users.json carry a password field, so finding that word in a reply would
        // mean the file's content had leaked.
        EXPECT_EQ(reply->body.find("password"), std::string::npos);
        auto envelope = DataResult::fromJSONString(reply->body);
        EXPECT_TRUE(envelope->hasError());
        EXPECT_FALSE(envelope->message().empty());
    }
}

TEST_F(StandinSessionTest, MalformedBodiesGetAnErrorEnvelope)
{
    const std::string loginPath = "/1/user/login.do";
    struct Case {
        const char* name;
        std::string body;
        std::string contentType;
        int httpStatus;
    };
    // Bodies the server can take in but not use as a login get HTTP 200 with an error envelope.
    // The oversized form is 6 bytes above 8 MiB, since "phone=" comes on top of the filler, and is
    // refused with 413; the broken multipart is refused with 400.
    const std::vector<Case> cases {
        { "not UTF-8", "phone=%FF%FE&password=x", "application/x-www-form-urlencoded", 200 },
        { "broken escapes", "phone=%&password=%zz%", "application/x-www-form-urlencoded", 200 },
        { "a form over the body bound", "phone=" + std::string(8 * 1024 * 1024, '1'),
            "application/x-www-form-urlencoded", 413 },
        { "JSON instead of a form", R"({"phone":"13800000001"})", "application/json", 200 },
        { "broken multipart", "--x\r\nContent-Disposition: form-data\r\n\r\nno end", "multipart/form-data; boundary=x",
            400 },
        { "many keys",
            [] {
                std::string body;
                for (int i = 0; i < 300; ++i)
                    body += "k" + std::to_string(i) + "=v&";
                return body;
            }(),
            "application/x-www-form-urlencoded", 200 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = client().Post(loginPath.c_str(), c.body, c.contentType.c_str());
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.httpStatus);
        auto envelope = DataResult::fromJSONString(reply->body);
        EXPECT_TRUE(envelope->hasError());
        EXPECT_FALSE(envelope->message().empty());
        EXPECT_FALSE(envelope->detailinfo()->hasKey("userToken"));
    }
    // A normal login after all the bad bodies shows that none of them left the server unable to
    // answer.
    EXPECT_FALSE(call("user/login", { { "phone", kNursePhone }, { "password", kDemoPassword } })->hasError());
}

// The documented bounds, at each edge: a value of 64 KiB, a body of 8 MiB,
// URL-encoded or multipart; a notice of 1,000 Chinese characters (9 KB once
// percent-encoded) is an ordinary form.
TEST_F(StandinSessionTest, FormsAreHeldToTheDocumentedBoundsAtEachEdge)
{
    auto wang = login(kTeacherWangPhone);
    std::string notice;
    for (int i = 0; i < 1000; ++i)
        notice += "通";
    auto published = call("classgroup/publishNotice", withPair(wang, { { "classId", "301" }, { "content", notice } }));
    EXPECT_FALSE(published->hasError()) << published->message();

    constexpr std::size_t kValue = 64 * 1024;
    constexpr std::size_t kBody = 8 * 1024 * 1024;
    const std::string path = "/1/user/getUserInfo.do";
    const std::string pair = "userId=" + wang->getString("userId") + "&userToken=" + wang->getString("userToken");
    struct Case {
        const char* name;
        std::string body;
        int httpStatus;
        const char* message;
    };
    const std::string head = pair + "&remark=";
    // A null message means the request must succeed. The body sizes include the head, so the
    // filler is kBody minus head.size(), which makes the third body exactly 8,388,608 bytes. That
    // body is accepted as a whole, but its remark is far above 64 KiB, so it fails on the value
    // bound with HTTP 200. One byte more fails on the body bound with 413 and a different message.
    const std::vector<Case> cases {
        { "a value of 64 KiB", head + std::string(kValue, 'a'), 200, nullptr },
        { "a value a byte over", head + std::string(kValue + 1, 'a'), 200, "请求参数格式错误" },
        { "a body of 8 MiB", head + std::string(kBody - head.size(), 'a'), 200, "请求参数格式错误" },
        { "a body a byte over", head + std::string(kBody - head.size() + 1, 'a'), 413, "请求内容过大" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto reply = client().Post(path.c_str(), c.body, "application/x-www-form-urlencoded");
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, c.httpStatus);
        auto envelope = DataResult::fromJSONString(reply->body);
        if (c.message) {
            EXPECT_TRUE(envelope->hasError());
            EXPECT_EQ(envelope->message(), c.message);
        } else {
            EXPECT_FALSE(envelope->hasError()) << envelope->message();
        }
    }

    // The same edges in a multipart form.
    auto multipart = [&](std::size_t remark, std::size_t filler) {
        // The parts without a file name are plain form fields; the optional filler is a file part,
        // which makes the body grow without lengthening remark.
        httplib::MultipartFormDataItems parts { { "userId", wang->getString("userId"), "", "" },
            { "userToken", wang->getString("userToken"), "", "" }, { "remark", std::string(remark, 'b'), "", "" } };
        if (filler)
            parts.push_back({ "filler", std::string(filler, 'c'), "filler.bin", "application/octet-stream" });
        return client().Post(path.c_str(), parts);
    };
    auto atValue = multipart(kValue, 0);
    ASSERT_TRUE(atValue);
    EXPECT_FALSE(DataResult::fromJSONString(atValue->body)->hasError());
    auto overValue = multipart(kValue + 1, 0);
    ASSERT_TRUE(overValue);
    EXPECT_EQ(DataResult::fromJSONString(overValue->body)->message(), "请求参数格式错误");
    // The short remark keeps the value bound out of play. The filler alone is 8 MiB, and the part
    // headers and boundaries push the body over the limit.
    auto overBody = multipart(16, kBody);
    ASSERT_TRUE(overBody);
    EXPECT_EQ(overBody->status, 413);
}

TEST_F(StandinSessionTest, GetRequestsReadTheQuery)
{
    auto reply = envelopeOf(
        client().Get(("/1/user/login.do?phone=" + std::string(kNursePhone) + "&password=" + kDemoPassword).c_str()));
    EXPECT_FALSE(reply->hasError()) << reply->message();
    EXPECT_EQ(reply->detailinfo()->getString("userId"), "10004");
}

// A copy of the demo data in a temporary folder, with files replaced.
class DataCopy {
public:
    // Copies the regular files at the top of the data folder and skips subfolders, so img is
    // absent until a test writes into it.
    DataCopy()
    {
        for (const auto& entry : std::filesystem::directory_iterator(QM_STANDIN_DATA_DIR)) {
            if (entry.is_regular_file())
                std::filesystem::copy_file(entry.path(), folder_.path() + "/" + entry.path().filename().string());
        }
    }

    // Creates the parent folders first, so a name such as img/head-10001.png works in a fresh
    // copy. Truncating replaces a copied file entirely, and binary mode keeps the bytes as given.
    void write(const std::string& name, const std::string& content)
    {
        std::filesystem::create_directories(std::filesystem::path(folder_.path() + "/" + name).parent_path());
        std::ofstream(folder_.path() + "/" + name, std::ios::binary | std::ios::trunc) << content;
    }

    // The options point into the temporary folder. The tests declare the DataCopy before the
    // server, so the server is destroyed first and the folder object outlives it.
    StandinOptions options() const
    {
        StandinOptions o;
        o.dataDir = folder_.path();
        return o;
    }

private:
    testing_support::TempDir folder_;
};

TEST(StandinDataTest, BrokenDataIsReportedAtStart)
{
    // One file is replaced per case while the rest stay valid copies, so the reported error stems
    // from that file. mentions is a piece of text the error must contain.
    struct Case {
        const char* file;
        const char* content;
        const char* mentions;
    };
    // The cases cover text that does not parse, an object where users.json needs a list, a user
    // without a password, a list in place of home.json's content, and an incomplete post.
    const std::vector<Case> cases {
        { "school.json", "{not json", "school.json" },
        { "users.json", R"({"userId": "1"})", "users.json" },
        { "users.json", R"([{"userId": "1", "phone": "1"}])", "password" },
        { "home.json", "[]", "home.json" },
        { "posts.json", R"([{"id": "1", "type": 1}])", "post" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " " + c.content);
        DataCopy data;
        data.write(c.file, c.content);
        StandinServer server(data.options());
        // start returns an optional message: a value means the server did not start, and an empty
        // result means success.
        auto error = server.start();
        ASSERT_TRUE(error);
        EXPECT_NE(error->find(c.mentions), std::string::npos) << *error;
    }
    StandinOptions missing;
    missing.dataDir = "/nonexistent/standin-data";
    StandinServer server(missing);
    EXPECT_TRUE(server.start());
}

TEST(StandinDataTest, PictureFilesOfTheDataFolderAreServed)
{
    DataCopy data;
    // The PNG signature followed by plain text, not a drawable picture. Getting exactly these
    // bytes back shows that the file is served as it is, without being decoded or redrawn.
    std::string picture = "\x89PNG\r\n\x1a\nour own head picture";
    data.write("img/head-10001.png", picture);
    StandinServer server(data.options());
    // Must come before the client is made, which needs the port of the started server.
    ASSERT_FALSE(server.start());
    httplib::Client client("127.0.0.1", server.port());
    auto own = client.Get("/img/head-10001.png");
    ASSERT_TRUE(own);
    EXPECT_EQ(own->body, picture);
    // This picture was not written to the folder, and the copy has no img files of its own, yet
    // the server answers with a PNG that differs from the file above.
    auto drawn = client.Get("/img/head-10002.png");
    ASSERT_TRUE(drawn);
    EXPECT_NE(drawn->body, picture);
    EXPECT_EQ(drawn->get_header_value("Content-Type"), "image/png");
}

} // namespace
