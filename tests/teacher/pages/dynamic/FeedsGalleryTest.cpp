// Pictures of the school feeds' pages with the stand-in's demo school: the
// news and activity publishing form.

#include "teacher/pages/dynamic/PublishActivityViewController.h"

#include "kit/listview/ListView.h"
#include "shared/form/datamodel/FormData.h"
#include "shared/form/view/FormView.h"

#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <filesystem>

namespace {

class FeedsGalleryTest : public testing_support::PageTest {
protected:
    FeedsGalleryTest()
    {
        ui::testing::useQtText();
        useStandin();
        signIn(testing_support::demo::kTeacherWangPhone);
        navigation()->navigationBar().setTranslucent(false);
        std::filesystem::create_directories(std::string(QM_TEST_OUTPUT_DIR) + "/feeds");
    }

    void draw(const std::string& name)
    {
        advance(kAnimationSeconds);
        EXPECT_FALSE(ui::testing::renderPng(*window(), "feeds/" + name).empty());
    }
};

TEST_F(FeedsGalleryTest, PublishActivity)
{
    auto page = openWith([] {
        return PublishActivityViewController::openPublishActivityViewController(
            PublishActivityViewController::kTypeActivity);
    });
    page->formData()->setString("亲子阅读周报名", "title");
    page->formData()->setString("12月16日至20日为亲子阅读周，欢迎家长报名进班为孩子们讲故事，每班限5位家长。", "messageContent");
    page->formData()->setString("2026-12-16", "startDateStr");
    page->formData()->setString("2026-12-15", "enrollEndDateStr");
    page->formData()->setString("5", "headCount");
    page->listView()->reloadData();
    draw("publish_activity");
}

TEST_F(FeedsGalleryTest, PublishNews)
{
    auto page = openWith([] {
        return PublishActivityViewController::openPublishActivityViewController(PublishActivityViewController::kTypeNews);
    });
    page->formData()->setString("秋季运动会圆满落幕", "title");
    page->formData()->setString("全校师生齐上阵，跳绳、接力、拔河精彩纷呈。", "messageContent");
    page->listView()->reloadData();
    draw("publish_news");
}

} // namespace
