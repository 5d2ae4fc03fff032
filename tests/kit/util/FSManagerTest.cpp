#include "kit/util/FSManager.h"
#include "kit/constant/AppSettings.h"
#include "kit/data/model/DataItem.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "support/EnvironmentTest.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <utime.h>

namespace {

class FSManagerTest : public testing_support::EnvironmentTest {
protected:
    std::string documents() { return env().paths().documents(); }
    std::string caches() { return env().paths().caches(); }
};

TEST_F(FSManagerTest, DatabasePathsFollowTheProductName)
{
    EXPECT_EQ(FSManager::getDbFullPath("app_core_data.db"), documents() + "/app_core_data/app_core_data.db");
    EXPECT_EQ(FSManager::getDbFullPath("app_cache_data.db"), caches() + "/app_client_data/app_cache_data.db");
    EXPECT_EQ(FSManager::getDbFullPath(""), std::nullopt);
    EXPECT_TRUE(FSManager::isDir(documents() + "/app_core_data"));
    struct stat st { };
    ASSERT_EQ(stat((caches() + "/app_client_data").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    AppSettings::current().APP_PRODUCT_NAME = "quillmere";
    AppSettings::current().changeDataSettingsByProductName();
    EXPECT_EQ(FSManager::getDbFullPath("quillmere_core_data.db"),
        documents() + "/quillmere_core_data/quillmere_core_data.db");
    EXPECT_EQ(FSManager::getDataFolder("sub"), caches() + "/quillmere_client_data/sub");
}

TEST_F(FSManagerTest, AFileInPlaceOfTheDataFolderGivesNothing)
{
    os::file::writeAtomically(caches() + "/app_client_data", "x");
    EXPECT_EQ(FSManager::getDataFolder(), std::nullopt);
    EXPECT_EQ(FSManager::getDbFullPath("app_cache_data.db"), std::nullopt);
}

TEST_F(FSManagerTest, TestsSizesAndDeletes)
{
    std::string dir = root() + "/d";
    os::file::makeDirectories(dir + "/inner");
    os::file::writeAtomically(dir + "/a", "12345");
    os::file::writeAtomically(dir + "/inner/b", "123");
    EXPECT_TRUE(FSManager::isFile(dir));
    EXPECT_FALSE(FSManager::isDir(dir + "/a"));
    EXPECT_TRUE(FSManager::isWriteable(dir + "/a"));
    EXPECT_FALSE(FSManager::isFile(""));
    EXPECT_EQ(FSManager::getFileSize(dir + "/a"), 5u);
    EXPECT_EQ(FSManager::getFileSize(dir + "/missing"), 0u);
    EXPECT_GE(FSManager::getDirSize(dir), 8u);
    EXPECT_EQ(FSManager::getDirSize(""), 0u);
    EXPECT_TRUE(FSManager::fileModifyDate(dir + "/a"));
    EXPECT_TRUE(FSManager::fileCreateDate(dir + "/a"));
    EXPECT_FALSE(FSManager::fileModifyDate(dir + "/missing"));

    EXPECT_TRUE(FSManager::deleteFile(dir + "/missing"));
    EXPECT_FALSE(FSManager::deleteFile(""));
    FSManager::deleteAllFilesFromPath(dir);
    EXPECT_TRUE(FSManager::isDir(dir));
    EXPECT_FALSE(FSManager::isFile(dir + "/a"));
    EXPECT_FALSE(FSManager::isFile(dir + "/inner"));
}

TEST_F(FSManagerTest, ReadsPackageResources)
{
    EXPECT_TRUE(FSManager::isResourceFile("Config/client.sign"));
    EXPECT_FALSE(FSManager::isResourceFile("Config"));
    EXPECT_FALSE(FSManager::isResourceFile(""));
    EXPECT_EQ(FSManager::stringFromResource("Config/client.sign"), "quillmere-desktop\n");
    EXPECT_EQ(FSManager::dataFromResource("missing"), std::nullopt);
}

TEST_F(FSManagerTest, DictFromPathReadsJsonAndArchives)
{
    os::file::writeAtomically(root() + "/j", R"({"a":1})");
    os::file::writeAtomically(root() + "/r", DataItem::fromDictionary({ { "b", "x" } })->toData());
    os::file::writeAtomically(root() + "/bad", "[1]");
    EXPECT_EQ(FSManager::dictFromPath(root() + "/j")->getInt("a"), 1);
    EXPECT_EQ(FSManager::dictFromPath(root() + "/r")->getString("b"), "x");
    EXPECT_FALSE(FSManager::dictFromPath(root() + "/bad"));
    EXPECT_FALSE(FSManager::dictFromPath(root() + "/missing"));
}

TEST_F(FSManagerTest, MovingAFolderKeepsTheCachesCopy)
{
    std::string from = documents() + "/stuff";
    std::string to = caches() + "/stuff";
    os::file::makeDirectories(from + "/sub");
    os::file::makeDirectories(to);
    os::file::writeAtomically(from + "/only", "1");
    os::file::writeAtomically(from + "/sub/deep", "2");
    os::file::writeAtomically(from + "/older", "documents");
    os::file::writeAtomically(from + "/newer", "documents");
    os::file::writeAtomically(to + "/older", "caches");
    os::file::writeAtomically(to + "/newer", "caches");
    struct utimbuf past {
        1000000, 1000000
    };
    utime((from + "/older").c_str(), &past);
    utime((to + "/newer").c_str(), &past);

    EXPECT_TRUE(FSManager::moveFolderFromDocumentsToCaches("stuff"));
    EXPECT_FALSE(FSManager::isFile(from));
    EXPECT_EQ(os::file::read(to + "/only"), "1");
    EXPECT_EQ(os::file::read(to + "/sub/deep"), "2");
    // Whatever the dates, a file the caches folder already holds is kept.
    EXPECT_EQ(os::file::read(to + "/older"), "caches");
    EXPECT_EQ(os::file::read(to + "/newer"), "caches");
    EXPECT_TRUE(FSManager::moveFolderFromDocumentsToCaches("absent"));
    EXPECT_FALSE(FSManager::moveFolderFromDocumentsToCaches(""));
}

} // namespace
