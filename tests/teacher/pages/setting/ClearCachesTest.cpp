// Both settings pages clear the same caches (the cache and dictionary
// databases, the pictures, the voice clips, the short videos and the decoded
// copies of the package's pictures) and say so
// only when nothing is left; the session stays.
#include "teacher/pages/mine/settings/SettingsViewController.h"
#include "teacher/pages/setting/SettingViewController.h"
#include "teacher/util/AppCaches.h"

#include "kit/constant/LibStrings.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/db/AppCoreInfo.h"
#include "kit/db/DataAppCacheDB.h"
#include "kit/db/DataAppDictDB.h"
#include "kit/external/WebImageManager.h"
#include "kit/listview/ListView.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/DecodedPictureCache.h"
#include "platform/ui/NamedImages.h"
#include "platform/ui/Window.h"
#include "shared/util/UserInfo.h"
#include "shared/view/ChatVoiceMessageButton.h"
#include "shared/view/LittleVideoView.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

namespace uit = ui::testing;
using testing_support::shownTip;

void putCacheFile(const std::string& path, std::size_t bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(os::file::writeAtomically(path, std::string(bytes, 'x')));
}

bool cacheFileExists(const std::string& path)
{
    std::error_code error;
    return std::filesystem::exists(path, error);
}

class ClearCachesTest : public testing_support::PageTest {
protected:
    // Opens the page, taps its cache row, confirms and lets the clearing run;
    // answers the cache row's value afterwards.
    template <class Page> std::string clearFrom(bool withNavBar)
    {
        auto page = open<Page>(withNavBar);
        const int row = rowIndex(*page->listView(), "清除缓存");
        EXPECT_NE(cellValue(*page->listView(), row), "") << "the row shows what there is to clear";
        page->selectedIndexPath(*page->listView(), { 0, row });
        auto confirm = UIConfirmView::currentConfirm();
        if (!confirm) {
            ADD_FAILURE() << "no confirmation";
            return {};
        }
        EXPECT_TRUE(uit::tap(*uit::find<ui::Button>(*confirm->alertWindow(), LibStrings::get_common_text_ok())));
        EXPECT_EQ(shownTip(), "处理中...");
        advance(0.05);
        return cellValue(*page->listView(), row);
    }

    static int rowIndex(ListView& list, const std::string& title)
    {
        auto rows = list.dataOfSection(0)->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
            if (rows->getItem(i)->getString("cellTitle") == title)
                return int(i);
        return -1;
    }
    static std::string cellValue(ListView& list, int row)
    {
        return list.dataOfSection(0)->listData()->getItem(std::size_t(row))->getString("cellValue");
    }
};

TEST_F(ClearCachesTest, BothPagesClearAllFourCachesAndReportWhatCouldNotBeCleared)
{
    enum class PageKind { School, Provider };
    struct Case {
        PageKind page;
        // The cache folder given a sub-folder the cache does not own ("" for none).
        const char* stuckIn;
    };
    const Case cases[] = {
        { PageKind::School, "" },
        { PageKind::School, "pictures" },
        { PageKind::School, "voice" },
        { PageKind::School, "video" },
        { PageKind::Provider, "" },
        { PageKind::Provider, "pictures" },
        { PageKind::Provider, "voice" },
        { PageKind::Provider, "video" },
    };
    signIn();
    const std::string pictures = WebImageManager::sharedManager()->cacheFolder();
    const std::string voice = ChatVoiceMessageButton::voiceFolder();
    const std::string video = LittleVideoView::videoFolder();
    for (const auto& c : cases) {
        const std::string label = std::string(c.page == PageKind::School ? "school" : "provider") + " page, stuck in "
            + (*c.stuckIn ? c.stuckIn : "nothing");
        SCOPED_TRACE(label);
        AppCoreInfo::getCacheDB()->setStrValue("STORE_CACHE_TEST", "k", std::string(100, 'c'));
        AppCoreInfo::getDictDB()->setStrValue("DICT_TEST", "k", std::string(100, 'd'));
        putCacheFile(pictures + "/a.png", 700);
        putCacheFile(voice + "/0123456789abcdef0123456789abcdef.mp3", 300);
        putCacheFile(video + "/0123456789abcdef0123456789abcdef.mp4", 500);
        const std::string stuckFolder = std::string(c.stuckIn) == "pictures" ? pictures
            : std::string(c.stuckIn) == "voice"                              ? voice
            : std::string(c.stuckIn) == "video"                              ? video
                                                                             : std::string();
        if (!stuckFolder.empty())
            putCacheFile(stuckFolder + "/kept/b.bin", 200);
        EXPECT_GE(AppCaches::size(), 700 + 300 + 500 + 200);

        const std::string left = c.page == PageKind::School ? clearFrom<SettingViewController>(true)
                                                            : clearFrom<SettingsViewController>(false);

        EXPECT_EQ(AppCoreInfo::getDbCacheSize(), 0);
        EXPECT_FALSE(cacheFileExists(pictures + "/a.png"));
        EXPECT_FALSE(cacheFileExists(voice + "/0123456789abcdef0123456789abcdef.mp3"));
        EXPECT_FALSE(cacheFileExists(video + "/0123456789abcdef0123456789abcdef.mp4"));
        if (stuckFolder.empty()) {
            EXPECT_EQ(shownTip(), AppCaches::kClearedTip);
            EXPECT_EQ(AppCaches::size(), 0);
            EXPECT_EQ(left, "") << "an empty cache shows no size";
        } else {
            EXPECT_EQ(shownTip(), AppCaches::kClearFailedTip);
            EXPECT_TRUE(cacheFileExists(stuckFolder + "/kept/b.bin")) << "what is not the cache's stays";
            EXPECT_EQ(AppCaches::size(), 200);
            EXPECT_EQ(left, "200 bytes") << "the row shows what is left";
            std::filesystem::remove_all(stuckFolder + "/kept");
        }
        EXPECT_TRUE(UserInfo::hasLogined()) << "the session stays";
        advance(2);
        EXPECT_EQ(shownTip(), "") << "the tip hides by itself";
    }
}

// The decoded copies of the package's pictures are a cache like the others:
// counted on the row, emptied by it, and made again when a picture is drawn.
TEST_F(ClearCachesTest, TheDecodedCopiesOfThePackagesPicturesAreCountedAndCleared)
{
    signIn();
    const std::string folder = env().paths().caches() + "/pictures";
    env().singleton<ui::NamedImages>()->keepDecodedCopies(folder);
    // As the last start left it: the picture decoded once and its copy kept.
    ui::NamedImages lastStart;
    lastStart.keepDecodedCopies(folder);
    ASSERT_TRUE(lastStart.load("NativeSkin/loading/loading_p1.png"));
    ASSERT_EQ(AppCaches::size(),
        std::int64_t(std::filesystem::file_size(
            ui::DecodedPictureCache(folder).pathFor("NativeSkin/loading/loading_p1@2x.png"))))
        << "the copy is the only cache held";
    EXPECT_GT(AppCaches::size(), 1'000'000) << "a full-screen picture's pixels";

    EXPECT_EQ(clearFrom<SettingViewController>(true), "");
    EXPECT_EQ(shownTip(), AppCaches::kClearedTip);
    EXPECT_EQ(AppCaches::size(), 0);
    EXPECT_TRUE(std::filesystem::is_empty(folder));

    // The next start decodes the picture again and keeps its copy.
    ui::NamedImages fresh;
    fresh.keepDecodedCopies(folder);
    EXPECT_TRUE(fresh.load("NativeSkin/loading/loading_p1.png"));
    EXPECT_GT(AppCaches::size(), 1'000'000);
}

} // namespace
