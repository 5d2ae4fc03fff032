/*
 * Checks which file in the package each named picture is loaded from. The first test reads the
 * real package; the others switch to an empty one, add a file at a time and ask for the picture
 * after each. A miss followed by a hit also shows that a failed lookup is not remembered.
 * useOwnPackage() has to come before put(), which writes to whichever package is current.
 */
#include "shared/image/ImageBtn.h"
#include "shared/image/ImageClassGroup.h"
#include "shared/image/ImageCommon.h"
#include "shared/image/ImageLogin.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/ui/NamedImages.h"

#include "support/EnvironmentTest.h"

namespace {

class ImageCatalogueTest : public testing_support::EnvironmentTest {
protected:
    // Switches to an empty package of our own under the test root.
    void useOwnPackage() { env().paths().setResources(root() + "/package"); }

    // Any readable picture will do, since the tests ask only whether one is found. A failed write
    // ends this helper but not the test that called it.
    void put(const std::string& name)
    {
        std::string path = env().paths().resources() + "/" + name;
        os::file::makeDirectories(path.substr(0, path.rfind('/')));
        ASSERT_TRUE(os::file::writeAtomically(path, *ui::Image::filled(ui::Color::red(), { 2, 2 })->pngData()));
    }
};

TEST_F(ImageCatalogueTest, PackagedPicturesComeFromTheirSkinFolders)
{
    auto background = ImageLogin::login_page_bg();
    ASSERT_TRUE(background);
    EXPECT_EQ(background, ui::NamedImages::image("NativeSkin/Common/login/login_page_bg.png"));
    // Drawn for the login page's scroll view, 64 points taller than the screen.
    EXPECT_EQ(background->size(), (ui::Size { 375, 731 }));
    // At scale 2 the 375 x 731 points come from 750 x 1462 pixels.
    EXPECT_EQ(background->scale(), 2);

    // Two names for one picture: the notice icon has no file of its own here.
    EXPECT_EQ(ImageClassGroup::classring_notice_empowermanage_icon_selected(),
        ImageClassGroup::classring_news_empowermanage_icon_selected());
    EXPECT_EQ(ImageClassGroup::classring_news_pic_bg(),
        ui::NamedImages::image("SharedSkin/classGroup/classring_news_pic_bg.png"));
    EXPECT_EQ(
        ImageCommon::filespage_phone_icon(), ui::NamedImages::image("SharedSkin/Common/filespage_phone_icon.png"));
}

// The name is looked up exactly as spelled, and no ".png" is added, so the first file does not
// count.
TEST_F(ImageCatalogueTest, BadgeIconNeedsTheFileWithoutExtension)
{
    useOwnPackage();
    put("SharedSkin/Common/message_badge_icon.png");
    EXPECT_FALSE(ImageCommon::message_badge_icon());
    put("SharedSkin/Common/message_badge_icon");
    EXPECT_TRUE(ImageCommon::message_badge_icon());
}

// This icon is read from btn/ directly under the package; copies in either skin folder are passed
// over.
TEST_F(ImageCatalogueTest, WarmIconIsNeverLookedForInTheSkins)
{
    useOwnPackage();
    put("NativeSkin/btn/icon_message_warm.png");
    put("SharedSkin/btn/icon_message_warm.png");
    EXPECT_FALSE(ImageBtn::icon_message_warm());
    put("btn/icon_message_warm.png");
    EXPECT_TRUE(ImageBtn::icon_message_warm());
}

// The two folders differ only in one letter's case, so the test needs a file system that keeps
// them apart.
TEST_F(ImageCatalogueTest, FolderLetterCaseMatters)
{
    useOwnPackage();
    put("SharedSkin/ClassGroup/classring_news_pic_bg.png");
    EXPECT_FALSE(ImageClassGroup::classring_news_pic_bg());
    put("SharedSkin/classGroup/classring_news_pic_bg.png");
    EXPECT_TRUE(ImageClassGroup::classring_news_pic_bg());
}

} // namespace
