/*
 * Exercises the owner of the core, cache and dictionary databases against real files in a private
 * environment. The fixture sets the product name first, because the file paths derive from it; a
 * test then prepares or damages files on disk, creates the owner and checks what it opened. Damage
 * tests close one database object before touching its file, so that the next open has to find the
 * fault. The remaining tests cover lazy opening, creation from several threads, the upgrade flag,
 * and localized text looked up through two tables.
 */
#include "kit/db/AppCoreInfo.h"

#include "kit/constant/AppGlobals.h"
#include "kit/constant/AppSettings.h"
#include "kit/constant/LibStrings.h"
#include "kit/db/AppCoreInfoUpgradeDataBasesDelegate.h"
#include "kit/db/DataAppCacheDB.h"
#include "kit/db/DataAppCoreDB.h"
#include "kit/db/DataAppDictDB.h"
#include "kit/db/DataDbType.h"
#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "support/EnvironmentTest.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include <fcntl.h>

namespace {

// Makes a file read-only also for root (the immutable flag), where it can.
class ReadOnlyFile {
public:
    // Removes write permission, then measures the result by really trying to open the file for
    // writing. The file must already exist.
    explicit ReadOnlyFile(std::string path)
        : path_(std::move(path))
    {
        ::chmod(path_.c_str(), 0400);
        // Root passes this check whatever the mode bits say, so only then is the immutable flag
        // needed.
        if (::access(path_.c_str(), W_OK) == 0)
            setImmutable(true);
        // The flag call may be refused or unsupported, so a failed open is the proof; if it
        // succeeds, readOnly() is false and the caller can skip its test.
        int fd = ::open(path_.c_str(), O_WRONLY | O_CLOEXEC);
        readOnly_ = fd < 0;
        if (fd >= 0)
            ::close(fd);
    }
    ~ReadOnlyFile()
    {
        // The flag has to go first: an immutable file accepts neither a mode change nor deletion.
        setImmutable(false);
        ::chmod(path_.c_str(), 0600);
    }
    bool readOnly() const { return readOnly_; }

private:
    void setImmutable(bool on)
    {
        // Reading access is enough for the flag calls, and it still works once the mode is 0400.
        int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return;
        int flags = 0;
        // Reads the present flags and alters one bit, so the file's other attributes survive.
        // Where flags cannot be read, nothing is changed.
        if (::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0) {
            flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
            ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
        }
        ::close(fd);
    }

    std::string path_;
    bool readOnly_ = false;
};

class AppCoreInfoTest : public testing_support::EnvironmentTest {
protected:
    // The name must be in place before the settings are derived from it, and both before a
    // database is opened; otherwise the files would not lie at the paths below.
    AppCoreInfoTest()
    {
        AppSettings::current().APP_PRODUCT_NAME = "quillmere";
        changeDataSettingsByProductName();
    }

    // Written out literally rather than asked from the databases, so a wrong path there shows up.
    // The root is asked from env() at each call, which matters where a test puts another
    // environment in force.
    std::string corePath() { return env().paths().documents() + "/quillmere_core_data/quillmere_core_data.db"; }
    std::string cachePath() { return env().paths().caches() + "/quillmere_client_data/quillmere_cache_data.db"; }
    std::string dictPath() { return env().paths().caches() + "/quillmere_client_data/quillmere_dict_data.db"; }

    // The stream is a temporary that closes at the end of its statement, so the bytes are in the
    // file before a database opens it.
    void writeFile(const std::string& path, const std::string& bytes)
    {
        os::file::makeDirectories(std::filesystem::path(path).parent_path().string());
        std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
    }

    // The other two databases still store and read.
    void expectWorking(DataDBKvPair& db)
    {
        // A successful write returns a positive number. The database's own setters take table,
        // key, value, in that order.
        EXPECT_GT(db.setStrValue("T", "k", std::string("v")), 0) << db.dbname();
        EXPECT_EQ(db.getStrValue("T", "k"), "v") << db.dbname();
    }
};

class RecordingUpgrade : public AppCoreInfoUpgradeDataBasesDelegate {
public:
    void upgradeDataBases(AppCoreInfo& info) override { calls++; }
    int calls = 0;
};

} // namespace

TEST_F(AppCoreInfoTest, DatabasesLieInTheProductsPrivateFolders)
{
    auto info = AppCoreInfo::sharedAppCoreInfo();
    EXPECT_EQ(AppCoreInfo::sharedAppCoreInfo(), info);
    EXPECT_EQ(info->appCoreDB()->dbpath(), corePath());
    // Asking for the cache and dictionary here also opens them, which is why their files exist for
    // the mode checks below.
    EXPECT_EQ(info->appCacheDB()->dbpath(), cachePath());
    EXPECT_EQ(info->appDictDB()->dbpath(), dictPath());
    for (const auto& path : { corePath(), cachePath(), dictPath() }) {
        EXPECT_EQ(testing_support::fileMode(path), 0600u) << path;
        EXPECT_EQ(testing_support::fileMode(std::filesystem::path(path).parent_path().string()), 0700u) << path;
    }
    EXPECT_EQ(AppCoreInfo::getCoreDB(), info->appCoreDB());
    EXPECT_EQ(AppCoreInfo::getCacheDB(), info->appCacheDB());
    EXPECT_EQ(AppCoreInfo::getDictDB(), info->appDictDB());
}

// The first page needs the core database alone (the stored login): the
// cache and the dictionary are not opened, their files not even made, until
// something first uses them, each by its own way in.
TEST_F(AppCoreInfoTest, OnlyTheCoreDatabaseOpensWithTheOwnerTheOthersAtTheirFirstUse)
{
    struct Case {
        const char* way;
        std::function<void()> use;
        // The two flags say which files must exist after the use, and equally which must still be
        // absent.
        bool cache;
        bool dict;
    };
    const Case cases[] = {
        { "a cache view", [] { DataDbType::cacheType("STORE_CACHE_IMAGES")->getString("k"); }, true, false },
        { "a dictionary view", [] { DataDbType::dictType("STORE_DICT")->getString("k"); }, false, true },
        { "the cache database", [] { AppCoreInfo::getCacheDB(); }, true, false },
        { "the dictionary database", [] { AppCoreInfo::getDictDB(); }, false, true },
        { "the cached data's size", [] { AppCoreInfo::getDbCacheSize(); }, true, true },
        { "clearing the cache", [] { AppCoreInfo::clearDbCacheData(); }, true, true },
    };
    // Taken from the fixture's environment before the loop replaces it, so that every case shares
    // the same resources.
    const std::string resources = env().paths().resources();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.way);
        // A start of its own: a fresh data folder, in force for the case.
        testing_support::TempDir home;
        // Declared after the temporary folder and so destroyed before it: the environment ends
        // while its folder still exists.
        os::Environment start(os::Environment::Options {
            os::Paths::underRoot(home.path(), resources), std::make_shared<os::VirtualClock>() });
        AppSettings::current().APP_PRODUCT_NAME = "quillmere";
        changeDataSettingsByProductName();
        // Creating the owner must make the core file and nothing else; the three checks that
        // follow only look at the disk and open nothing.
        auto info = AppCoreInfo::sharedAppCoreInfo();
        EXPECT_TRUE(std::filesystem::exists(corePath()));
        EXPECT_FALSE(std::filesystem::exists(cachePath()));
        EXPECT_FALSE(std::filesystem::exists(dictPath()));
        c.use();
        EXPECT_EQ(std::filesystem::exists(cachePath()), c.cache);
        EXPECT_EQ(std::filesystem::exists(dictPath()), c.dict);
        // Opened once: the same database at every later use.
        EXPECT_EQ(AppCoreInfo::getCacheDB(), info->appCacheDB());
        // These calls open a database themselves, so they have to come after the checks for absent
        // files.
        EXPECT_EQ(AppCoreInfo::getDictDB(), info->appDictDB());
    }
}

TEST_F(AppCoreInfoTest, CreatedOnceWhenFirstAskedFromSeveralThreads)
{
    // Sized before the threads start, so each thread's reference to its slot stays valid; the
    // slots are read only after every join.
    std::vector<std::shared_ptr<AppCoreInfo>> seen(6);
    std::vector<std::thread> threads;
    for (auto& slot : seen)
        threads.emplace_back([&slot] { slot = AppCoreInfo::sharedAppCoreInfo(); });
    for (auto& thread : threads)
        thread.join();
    for (auto& info : seen)
        EXPECT_EQ(info, seen.front());
}

TEST_F(AppCoreInfoTest, UpgradeFromOldVersionFollowsTheDataFolderAndTheStoredFlag)
{
    auto info = AppCoreInfo::sharedAppCoreInfo();
    EXPECT_FALSE(info->isAppUpgradeFromOldVersion()) << "first start";
    // A second owner built directly, not the shared one. It finds the folder the first one made
    // and therefore reports an upgrade, although nothing was upgraded.
    AppCoreInfo later;
    EXPECT_TRUE(later.isAppUpgradeFromOldVersion()) << "the data folder now exists";

    auto upgrade = std::make_shared<RecordingUpgrade>();
    info->setUpgradeDataBasesDelegate(upgrade);
    // The stored flag takes over at resourceInit(): 1 calls the delegate once and turns the shared
    // owner's answer from false to true, and 0 turns it back.
    DataDbType::coreType("STORE_CORE_CLIENT_VERSION_INFO")->setInt(1, "storeKey_isAppUpdated");
    AppCoreInfo::resourceInit();
    EXPECT_EQ(upgrade->calls, 1);
    EXPECT_TRUE(info->isAppUpgradeFromOldVersion());
    DataDbType::coreType("STORE_CORE_CLIENT_VERSION_INFO")->setInt(0, "storeKey_isAppUpdated");
    AppCoreInfo::resourceInit();
    EXPECT_FALSE(info->isAppUpgradeFromOldVersion());
}

TEST_F(AppCoreInfoTest, CoreDatabaseDropsTheObsoleteTraceTableAndKeepsItsValues)
{
    {
        // The scope closes this object before the owner opens the same file. The table is added
        // after the open, so it is the next open that has to drop it.
        DataAppCoreDB old;
        old.setStrValue("CORE_USER_INFO", "userId", std::string("42"));
        old.execSQL("CREATE TABLE USER_TRACE(a)");
    }
    auto core = AppCoreInfo::getCoreDB();
    EXPECT_FALSE(core->hasTable("USER_TRACE"));
    EXPECT_EQ(DataDbType::coreType("CORE_USER_INFO")->getString("userId"), "42");
}

TEST_F(AppCoreInfoTest, ClearingTheCacheKeepsTheSessionAndEmptiesTheCacheSize)
{
    // These typed views take the value first and the key second, the reverse of the database
    // setters.
    DataDbType::coreType("CORE_USER_INFO")->setString("token", "userToken");
    DataDbType::cacheType("STORE_CACHE_IMAGES")->setBinData(DataBytes(1000, 1), "md5");
    DataDbType::dictType("dict")->setString("text", "k");
    DataDbType::dictType("dict")->setInt(3, "n");
    // Each stored value counts 352 plus its own length: 1000 bytes, the 4 letters of "text", and 1
    // for the integer 3, giving 1352 + 356 + 353 = 2061. The core database's token is not counted.
    EXPECT_EQ(AppCoreInfo::getDbCacheSize(), (352 + 1000) + (352 + 4) + (352 + 1));

    AppCoreInfo::clearDbCacheData();
    EXPECT_EQ(AppCoreInfo::getDbCacheSize(), 0);
    EXPECT_FALSE(DataDbType::cacheType("STORE_CACHE_IMAGES")->getBinData("md5"));
    EXPECT_EQ(DataDbType::coreType("CORE_USER_INFO")->getString("userToken"), "token");
}

TEST_F(AppCoreInfoTest, JunkCoreFileStartsFreshAndTheOthersKeepWorking)
{
    // No valid header at all, so the file is rejected as not being a database, unlike the
    // truncated one further down.
    writeFile(corePath(), std::string(8192, '\x01'));
    auto info = AppCoreInfo::sharedAppCoreInfo();
    EXPECT_NE(info->appCoreDB()->getErrorMessage().find("not a database"), std::string::npos);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The error text remains readable although a fresh file is already open.
    EXPECT_EQ(info->appCoreDB()->damagedFilePath().rfind(corePath() + ".damaged-", 0), 0u);
    EXPECT_TRUE(std::filesystem::exists(info->appCoreDB()->damagedFilePath()));
    expectWorking(*info->appCoreDB());
    expectWorking(*info->appCacheDB());
    expectWorking(*info->appDictDB());
}

TEST_F(AppCoreInfoTest, FileInPlaceOfTheDataFolderLeavesOnlyTheCoreDatabase)
{
    // A plain file where the folder belongs stops both the cache and the dictionary from opening;
    // the core database lies under another root and is unaffected.
    writeFile(env().paths().caches() + "/quillmere_client_data", "not a folder");
    auto info = AppCoreInfo::sharedAppCoreInfo();
    EXPECT_FALSE(info->appCacheDB()->isOpen());
    EXPECT_FALSE(info->appDictDB()->isOpen());
    EXPECT_EQ(info->appCacheDB()->getErrorMessage(), "Open db quillmere_cache_data.db Error!");
    // With no open database, reads give no value, the size is 0, and clearing simply returns.
    EXPECT_EQ(DataDbType::cacheType("STORE_CACHE_IMAGES")->getBinData("k"), std::nullopt);
    EXPECT_EQ(AppCoreInfo::getDbCacheSize(), 0);
    AppCoreInfo::clearDbCacheData();
    expectWorking(*info->appCoreDB());
}

TEST_F(AppCoreInfoTest, TruncatedCacheFileIsKeptAsideAndAFreshOneOpened)
{
    {
        DataAppCacheDB cache;
        cache.begin();
        // 200 values of 2000 bytes make at least 400,000 bytes, so cutting the file in half loses
        // many pages but leaves its header, hence "malformed".
        for (int i = 0; i < 200; ++i)
            cache.setBinValue("STORE_CACHE_IMAGES", "k" + std::to_string(i), DataBytes(2000, 7));
        cache.commit();
    }
    auto halfSize = std::filesystem::file_size(cachePath()) / 2;
    std::filesystem::resize_file(cachePath(), halfSize);

    auto info = AppCoreInfo::sharedAppCoreInfo();
    auto cache = info->appCacheDB();
    EXPECT_NE(cache->getErrorMessage().find("malformed"), std::string::npos) << cache->getErrorMessage();
    // Must stop the test on failure, since the next line asks for the size of this file. Equal
    // size shows the copy was kept as found.
    ASSERT_EQ(cache->damagedFilePath().rfind(cachePath() + ".damaged-", 0), 0u) << cache->damagedFilePath();
    EXPECT_EQ(std::filesystem::file_size(cache->damagedFilePath()), halfSize);
    EXPECT_FALSE(cache->getBinValue("STORE_CACHE_IMAGES", "k0"));
    expectWorking(*cache);
    expectWorking(*info->appCoreDB());
    expectWorking(*info->appDictDB());
}

// Broken table pages behind an intact schema: found when the file opens,
// so a login stored after it lands in a working file and survives the next
// start.
TEST_F(AppCoreInfoTest, CoreFileWithABrokenTablePageIsKeptAsideAndTheNextLoginSurvives)
{
    {
        DataAppCoreDB core;
        core.begin();
        // About 90,000 bytes of values, enough for the file to reach well past the offset
        // overwritten below.
        for (int i = 0; i < 300; ++i)
            core.setStrValue("Index", "k" + std::to_string(i), std::string(300, 'v'));
        core.commit();
    }
    std::string damaged;
    {
        // Opening for both input and output keeps the existing content; output alone would
        // truncate the file.
        std::fstream file(corePath(), std::ios::binary | std::ios::in | std::ios::out);
        // Skips eight blocks of 4096 bytes, so the schema at the start stays readable and only
        // later content is broken.
        file.seekp(4096 * 8);
        file << std::string(4096, '\x5a');
    }
    {
        std::ifstream in(corePath(), std::ios::binary);
        damaged.assign(std::istreambuf_iterator<char>(in), {});
    }

    {
        // Scoped so that this owner closes its files before the next one opens them, as in a real
        // restart.
        AppCoreInfo first;
        auto core = first.appCoreDB();
        ASSERT_FALSE(core->damagedFilePath().empty()) << "found at the open";
        std::ifstream kept(core->damagedFilePath(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(kept), {}), damaged);
        EXPECT_GT(core->setStrValue("CORE_USER_INFO", "userId", std::string("42")), 0);
        expectWorking(*first.appCacheDB());
    }
    AppCoreInfo next;
    // An empty path means nothing was set aside, so the replacement file passed the check at its
    // own open.
    EXPECT_TRUE(next.appCoreDB()->damagedFilePath().empty());
    EXPECT_EQ(next.appCoreDB()->getStrValue("CORE_USER_INFO", "userId"), "42");
}

// Damage after damage to files that held nothing cannot push out the one
// copy that held the signed-in session.
TEST_F(AppCoreInfoTest, RepeatedDamageKeepsTheOldestCopyWithASession)
{
    auto damageOnDisk = [this] {
        // Overwrites the first 100 bytes, which is the whole header, and leaves the length
        // unchanged.
        std::fstream file(corePath(), std::ios::binary | std::ios::in | std::ios::out);
        file << std::string(100, '\x5a');
    };
    std::vector<std::string> copies;
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        {
            DataAppCoreDB core;
            core.setStrValue("CORE_USER_INFO", "userLoginTime", std::string("2026-12-14 09:30:00"));
            // Only the first round stores the session mark; the later rounds hold just a login
            // time and count as files without a session.
            if (round == 0)
                core.setStrValue("CORE_USER_INFO", DataAppCoreDB::kSessionMark, std::string("enciphered token"));
            core.checkpoint();
        }
        damageOnDisk();
        // Moves the clock on so that each damaged copy is made at a later time than the one
        // before.
        clock().setNow(clock().now() + 1);
        DataAppCoreDB reopened;
        ASSERT_FALSE(reopened.damagedFilePath().empty());
        copies.push_back(reopened.damagedFilePath());
    }
    // Of five copies, number 0 stays for its session and 2, 3 and 4 as the newest; number 1 is the
    // one dropped.
    for (std::size_t i = 0; i < copies.size(); ++i)
        EXPECT_EQ(std::filesystem::exists(copies[i]), i == 0 || i >= 2) << copies[i];
}

TEST_F(AppCoreInfoTest, ReadOnlyCoreFileStillReadsAndRefusesWritesClearly)
{
    {
        DataAppCoreDB core;
        core.setStrValue("CORE_USER_INFO", "userId", std::string("42"));
    }
    ReadOnlyFile readOnly(corePath());
    if (!readOnly.readOnly())
        GTEST_SKIP() << "cannot make a file read-only here";

    auto info = AppCoreInfo::sharedAppCoreInfo();
    auto core = DataDbType::coreType("CORE_USER_INFO");
    EXPECT_EQ(core->getString("userId"), "42");
    // The refused write is reported through the database's error message, and the old value must
    // still be read afterwards.
    core->setString("43", "userId");
    EXPECT_NE(info->appCoreDB()->getErrorMessage().find("readonly"), std::string::npos)
        << info->appCoreDB()->getErrorMessage();
    EXPECT_EQ(core->getString("userId"), "42");
    expectWorking(*info->appCacheDB());
    expectWorking(*info->appDictDB());
}

TEST_F(AppCoreInfoTest, LocalizedTextsComeFromTheProductTableThenTheDefaultTable)
{
    testing_support::TempDir resources;
    env().paths().setResources(resources.path());
    writeFile(resources.path() + "/Localizable.quillmere.strings",
        "/* product texts */\n\"common_text_ok\" = \"好的\";\n\"blank\" = \"\";\n"
        "\"quoted\" = \"say \\\"hi\\\"\\nnow\"; // note\n");
    writeFile(resources.path() + "/Localizable.strings", "\"blank\" = \"from default\";\n\"cancel\" = \"取消\";\n");

    // An empty text counts as missing, so "blank" falls through to the default table. A key found
    // in neither table is returned itself, and escapes become real quotes and line breaks.
    const std::pair<std::string, std::string> cases[] = {
        { "common_text_ok", "好的" },
        { "blank", "from default" },
        { "cancel", "取消" },
        { "quoted", "say \"hi\"\nnow" },
        { "unknown_key", "unknown_key" },
        { "", "" },
    };
    for (const auto& [key, text] : cases) {
        EXPECT_EQ(AppCoreInfo::getLocalizedString(key), text) << key;
    }

    // The kit's own texts are answered from the same tables once the owner exists.
    AppCoreInfo::sharedAppCoreInfo();
    EXPECT_EQ(LibStrings::get_common_text_ok(), "好的");
    // Neither table has this text, and here the built-in wording is the fallback, not the key.
    EXPECT_EQ(LibStrings::get_common_text_confirm_title(), "Confirm") << "untranslated: the built-in default";
}

TEST_F(AppCoreInfoTest, LocalizedTextWithoutTablesIsTheKey)
{
    // An empty folder, so neither the product table nor the default table can be found.
    testing_support::TempDir resources;
    env().paths().setResources(resources.path());
    EXPECT_EQ(AppCoreInfo::getLocalizedString("common_text_ok"), "common_text_ok");
}
