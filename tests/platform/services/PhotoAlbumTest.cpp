/*
 * Drives the shared photo album on a folder under the test's own root: pictures and clips are
 * written in, come back as assets found by id, and are read in full or as thumbnails. Replies come
 * by callback, so a test makes a request, pumps the run loop until a flag or marker value changes,
 * and only then checks. The later tests add the permission states, a second folder with the user's
 * own pictures, and the desktop settings that name such a folder. The settings test stands outside
 * the fixture and changes HOME and XDG_CONFIG_HOME for the whole process while it runs.
 */
#include "platform/services/PhotoAlbum.h"
#include "platform/os/FileUtil.h"
#include "platform/os/Paths.h"

#include "support/EnvironmentTest.h"

#include <filesystem>

namespace {

using services::PhotoAlbum;
using Orientation = ui::Image::Orientation;

// The red corner covers a quarter of each side, rounded down: 10 by 5 pixels for a 40 by 20
// picture, and none at all when a side is under 4.
ui::ImagePtr picture(int w, int h, std::uint32_t argb = 0xFF3366CC)
{
    std::vector<std::uint32_t> px(std::size_t(w) * h, argb);
    // A marked top-left corner, to tell the turn.
    for (int y = 0; y < h / 4; ++y)
        for (int x = 0; x < w / 4; ++x)
            px[std::size_t(y) * w + x] = 0xFFFF0000;
    return ui::Image::create(w, h, 1, std::move(px));
}

class PhotoAlbumTest : public testing_support::EnvironmentTest {
protected:
    PhotoAlbumTest() { album()->setFolder(root() + "/album"); }
    std::shared_ptr<PhotoAlbum> album() { return PhotoAlbum::shared(); }

    // The id starts as "-" because a refused or failed write answers with an empty id; waiting for
    // a non-empty one would never end on failure.
    std::string write(ui::ImagePtr image)
    {
        std::string id = "-";
        album()->writeImage(std::move(image), [&](const std::string& assetId, const std::string&) { id = assetId; });
        EXPECT_TRUE(runUntil([&] { return id != "-"; }));
        return id;
    }
    // A separate flag marks the reply, since it may carry no list. A refused listing therefore
    // looks like an empty album here, and the permission test calls enumerateAssets itself to tell
    // them apart.
    std::vector<PhotoAlbum::Asset> assets()
    {
        std::optional<std::vector<PhotoAlbum::Asset>> got;
        bool done = false;
        album()->enumerateAssets([&](auto list, const std::string&) {
            got = std::move(list);
            done = true;
        });
        EXPECT_TRUE(runUntil([&] { return done; }));
        return got.value_or(std::vector<PhotoAlbum::Asset> {});
    }
};

TEST_F(PhotoAlbumTest, WrittenPicturesAreAssetsInSaveOrderWithStableIds)
{
    std::string first = write(picture(40, 20));
    std::string second = write(picture(20, 40));
    ASSERT_FALSE(first.empty());
    ASSERT_FALSE(second.empty());
    // A file that is neither picture nor video must not be listed, so the count below stays at
    // two.
    ASSERT_TRUE(os::file::writeAtomically(root() + "/album/readme.txt", "x"));
    auto list = assets();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].id, first);
    EXPECT_EQ(list[1].id, second);
    EXPECT_EQ(list[0].kind, PhotoAlbum::Kind::Photo);
    ASSERT_TRUE(album()->assetForId(first));
    EXPECT_EQ(album()->assetForId(first)->path, list[0].path);
    // This path leads back to a file that exists, yet it is refused: an id is matched as a name,
    // not followed as a path.
    EXPECT_FALSE(album()->assetForId("../album/" + first));
    EXPECT_FALSE(album()->assetForId("missing.jpg"));
}

TEST_F(PhotoAlbumTest, WritingKeepsTheOrientation)
{
    auto turned = picture(40, 20)->withOrientation(Orientation::Right);
    std::string id = write(turned);
    auto asset = album()->assetForId(id);
    ASSERT_TRUE(asset);
    auto back = PhotoAlbum::readFullImage(*asset);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->orientation(), Orientation::Right);
    // Still 40 by 20, not 20 by 40: the turn is kept beside the pixels and not worked into them.
    EXPECT_EQ(back->pixelWidth(), 40);
    EXPECT_EQ(back->pixelHeight(), 20);
}

TEST_F(PhotoAlbumTest, ThumbnailsAreUprightSquaresMadeOnceAndCached)
{
    std::string id = write(picture(400, 400)->withOrientation(Orientation::Right));
    auto asset = *album()->assetForId(id);
    EXPECT_FALSE(album()->cachedThumbnail(id));
    ui::ImagePtr thumb;
    album()->thumbnail(asset, [&](ui::ImagePtr t) { thumb = t; });
    ASSERT_TRUE(runUntil([&] { return bool(thumb); }));
    EXPECT_EQ(thumb->pixelWidth(), PhotoAlbum::kThumbnailPixels);
    EXPECT_EQ(thumb->pixelHeight(), PhotoAlbum::kThumbnailPixels);
    // Turned right, the marked corner of the stored pixels shows top right.
    auto corner = thumb->colorAt(PhotoAlbum::kThumbnailPixels - 1, 0);
    // The bounds leave room for colour lost in storing and scaling. The unmarked colour, with red
    // 0x33 (0.2) and blue 0xCC (0.8), would fail both.
    EXPECT_GT(corner.r(), 0.9);
    EXPECT_LT(corner.b(), 0.1);
    EXPECT_EQ(album()->cachedThumbnail(id), thumb);

    // Served from the cache even once the file is gone.
    std::filesystem::remove(asset.path);
    ui::ImagePtr again;
    album()->thumbnail(asset, [&](ui::ImagePtr t) { again = t; });
    ASSERT_TRUE(runUntil([&] { return bool(again); }));
    EXPECT_EQ(again, thumb);
}

TEST_F(PhotoAlbumTest, UnreadablePicturesGiveNoThumbnailAndNoCrash)
{
    ASSERT_TRUE(os::file::makeDirectories(root() + "/album"));
    // The two bytes that open a JPEG, then plain text: the name gets it listed, but decoding
    // fails.
    ASSERT_TRUE(os::file::writeAtomically(root() + "/album/broken.jpg", "\xFF\xD8 truncated"));
    auto list = assets();
    ASSERT_EQ(list.size(), 1u);
    bool done = false;
    // Starts as a real picture, so the null checked at the end can only have come from the
    // callback.
    ui::ImagePtr thumb = picture(1, 1);
    album()->thumbnail(list[0], [&](ui::ImagePtr t) {
        thumb = t;
        done = true;
    });
    ASSERT_TRUE(runUntil([&] { return done; }));
    EXPECT_FALSE(thumb);
}

TEST_F(PhotoAlbumTest, WithoutPermissionNothingIsReadOrWritten)
{
    for (auto status : { PhotoAlbum::Authorization::Denied, PhotoAlbum::Authorization::Restricted }) {
        album()->setAuthorization(status);
        std::string error;
        bool done = false;
        album()->writeImage(picture(4, 4), [&](const std::string& id, const std::string& e) {
            EXPECT_TRUE(id.empty());
            error = e;
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
        EXPECT_FALSE(error.empty());
        done = false;
        album()->enumerateAssets([&](auto list, const std::string&) {
            EXPECT_FALSE(list);
            done = true;
        });
        ASSERT_TRUE(runUntil([&] { return done; }));
    }
    // Refused calls must not even create the folder; checked after the loop, this holds for both
    // states.
    EXPECT_FALSE(std::filesystem::exists(root() + "/album"));

    album()->setAuthorization(PhotoAlbum::Authorization::NotDetermined);
    // Sets beforehand what the request will be answered with. The write at the end shows that the
    // answer also becomes the album's state.
    album()->setAnswerToRequest(PhotoAlbum::Authorization::Authorized);
    std::optional<PhotoAlbum::Authorization> answer;
    album()->requestAuthorization([&](PhotoAlbum::Authorization a) { answer = a; });
    runUntilIdle();
    EXPECT_EQ(answer, PhotoAlbum::Authorization::Authorized);
    EXPECT_FALSE(write(picture(4, 4)).empty());
}

TEST_F(PhotoAlbumTest, VideosAreCopiedIn)
{
    ASSERT_TRUE(os::file::writeAtomically(root() + "/clip.mp4", "video bytes"));
    std::string id = "-";
    album()->writeVideo(root() + "/clip.mp4", [&](const std::string& assetId, const std::string&) { id = assetId; });
    ASSERT_TRUE(runUntil([&] { return id != "-"; }));
    auto asset = album()->assetForId(id);
    ASSERT_TRUE(asset);
    EXPECT_EQ(asset->kind, PhotoAlbum::Kind::Video);
    EXPECT_EQ(os::file::read(asset->path), "video bytes");

    // Back to the marker value, or the wait below would end at once on the first video's id.
    id = "-";
    std::string error;
    album()->writeVideo(root() + "/missing.mp4", [&](const std::string& assetId, const std::string& e) {
        id = assetId;
        error = e;
    });
    ASSERT_TRUE(runUntil([&] { return id != "-"; }));
    EXPECT_TRUE(id.empty());
    EXPECT_FALSE(error.empty());
}

} // namespace

namespace {

TEST_F(PhotoAlbumTest, TheUsersPicturesFolderShowsBesideTheAlbumAndIsOnlyRead)
{
    const std::string own = write(picture(20, 20));
    const std::string users = root() + "/home/Bilder";
    ASSERT_TRUE(os::file::makeDirectories(users + "/nested"));
    auto png = picture(30, 10)->pngData();
    ASSERT_TRUE(png);
    ASSERT_TRUE(os::file::writeAtomically(users + "/b-beach.png", *png));
    // Written after b-beach.png but expected before it, so this folder is not listed in the order
    // of writing. The upper-case ending still counts as a picture's.
    ASSERT_TRUE(os::file::writeAtomically(users + "/a-notes.PNG", "just some notes"));
    ASSERT_TRUE(os::file::writeAtomically(users + "/clip.mp4", "not shown from the user's folder"));
    ASSERT_TRUE(os::file::writeAtomically(users + "/nested/deep.png", *png));
    album()->setUserFolder(users);

    auto list = assets();
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].id, own) << "the album's own first";
    EXPECT_EQ(list[1].id, "user:a-notes.PNG");
    EXPECT_EQ(list[2].id, "user:b-beach.png");
    EXPECT_EQ(list[2].path, users + "/b-beach.png");
    ASSERT_TRUE(album()->assetForId("user:b-beach.png"));
    EXPECT_EQ(album()->assetForId("user:b-beach.png")->path, users + "/b-beach.png");
    // The first three name files that exist, but outside the folder, in a subfolder, or of a kind
    // not shown from here; the last has no name after the prefix.
    for (const char* outside : { "user:../Bilder/b-beach.png", "user:nested/deep.png", "user:clip.mp4", "user:" })
        EXPECT_FALSE(album()->assetForId(outside)) << outside;

    // Judged by content, not by name.
    EXPECT_TRUE(PhotoAlbum::isPictureFile(list[2].path));
    EXPECT_FALSE(PhotoAlbum::isPictureFile(list[1].path));
    EXPECT_TRUE(PhotoAlbum::isPictureFile(list[0].path)) << "a JPEG";
    EXPECT_FALSE(PhotoAlbum::isPictureFile(users + "/missing.png"));

    // A missing user folder leaves the album's own.
    album()->setUserFolder(root() + "/nowhere");
    EXPECT_EQ(assets().size(), 1u);
}

// Where the desktop keeps the user's pictures, as its folder settings say.
TEST(DesktopPicturesFolderTest, ReadsTheUsersFolderSettings)
{
    const std::string home = (std::filesystem::temp_directory_path() / "qm-pictures-home").string();
    std::filesystem::remove_all(home);
    std::filesystem::create_directories(home + "/.config");
    const char* keptHome = std::getenv("HOME");
    const char* keptConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied before setenv runs, because changing the environment may invalidate the pointers
    // getenv returned. An unset variable is kept as an empty string.
    const std::string oldHome = keptHome ? keptHome : "";
    const std::string oldConfig = keptConfig ? keptConfig : "";
    ::setenv("HOME", home.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    struct Case {
        const char* dirs;
        std::string expected;
    };
    // With no file, or a path that is not absolute, the answer falls back to Pictures under HOME.
    // A trailing slash is dropped, and a setting that names the home folder itself gives an empty
    // path.
    const Case cases[] = {
        { nullptr, home + "/Pictures" },
        { "# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/图片\"\n",
            home + "/图片" },
        { "XDG_PICTURES_DIR=\"/srv/photos/\"\n", "/srv/photos" },
        { "XDG_PICTURES_DIR=\"$HOME/\"\n", "" },
        { "XDG_PICTURES_DIR=\"relative\"\n", home + "/Pictures" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dirs ? c.dirs : "(no settings)");
        std::filesystem::remove(home + "/.config/user-dirs.dirs");
        if (c.dirs)
            ASSERT_TRUE(os::file::writeAtomically(home + "/.config/user-dirs.dirs", c.dirs));
        EXPECT_EQ(os::Paths::desktopPicturesFolder(), c.expected);
    }
    // The settings under XDG_CONFIG_HOME when it is set.
    std::filesystem::create_directories(home + "/cfg");
    // The last row's file still lies in .config and would give home/Pictures, so getting Fotos
    // proves that this one was read.
    ASSERT_TRUE(os::file::writeAtomically(home + "/cfg/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n"));
    ::setenv("XDG_CONFIG_HOME", (home + "/cfg").c_str(), 1);
    EXPECT_EQ(os::Paths::desktopPicturesFolder(), home + "/Fotos");

    ::setenv("HOME", oldHome.c_str(), 1);
    // An empty XDG_CONFIG_HOME counts as unset under the XDG rules, so removing it suits both
    // cases.
    if (oldConfig.empty())
        ::unsetenv("XDG_CONFIG_HOME");
    else
        ::setenv("XDG_CONFIG_HOME", oldConfig.c_str(), 1);
    std::filesystem::remove_all(home);
}

} // namespace
