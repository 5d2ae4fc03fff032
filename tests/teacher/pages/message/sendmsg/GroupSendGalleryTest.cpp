// Pictures of mass-send and quick send with the stand-in's demo data
// (build/dev/test-output/chat/*.png): sending pictures to three chosen
// parents of a class group, its recipient picker, and a course provider's
// quick send to one of their course groups.

#include "shared/pages/chat/chatmultiphoto/ChatMultiSendTargetViewController.h"
#include "shared/pages/chat/chatmultiphoto/ChatSendMultiPhotoViewController.h"
#include "shared/pages/friendpicker/AddUserListView.h"
#include "teacher/pages/message/sendmsg/ChatClassPickerViewController.h"
#include "teacher/pages/message/sendmsg/ShortCutSendMsgViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/Setting.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

#include "support/Gallery.h"
#include "support/PageTest.h"
#include "support/UiTesting.h"

namespace {

using namespace testing_support::demo;
namespace uit = ui::testing;

class GroupSendGalleryTest : public testing_support::PageTest {
protected:
    const testing_support::Gallery gallery_ { .area = "chat", .goldenPrefix = "chat/", .maskClock = true };

    GroupSendGalleryTest()
    {
        uit::useQtText();
        useStandin();
    }

    ~GroupSendGalleryTest() override
    {
        navigation()->popToRootViewController(false);
        settle();
        advance(3.0);
    }
};

TEST_F(GroupSendGalleryTest, MassSendToChosenParentsAndItsPicker)
{
    signIn(kTeacherWangPhone);
    auto page = openWith(
        [] { return ChatSendMultiPhotoViewController::openGroupSend(shownPage(), "9101", "一年级(1)班家长群"); });
    ASSERT_TRUE(waitFor([&] { return page->formView() != nullptr; }, 10.0));
    ASSERT_TRUE(page->haveMultiUserChatPermission()) << "the class teacher may choose parents";
    ASSERT_TRUE(uit::tapRow(*page->formView(), 1, 0));
    auto picker = pushed<ChatMultiSendTargetViewController>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->listView() && picker->listView()->allUserCount() > 3; }, 10.0));
    for (int section = 1; section <= 3; ++section)
        ASSERT_TRUE(uit::tapRow(*picker->listView(), 0, section)) << section;
    settle();
    gallery_.take(*window(), "mass-send-picker");
    ASSERT_TRUE(uit::tapRightBar(*picker));
    ASSERT_EQ(pushed<ChatSendMultiPhotoViewController>(), page);
    settle();
    gallery_.take(*window(), "mass-send");
}

TEST_F(GroupSendGalleryTest, QuickSendToACourseGroup)
{
    auto provider = signIn(kProviderPhone);
    ASSERT_TRUE(provider);
    const std::string photo = provider->getString("headImgUrl");
    auto item = DataItem::fromDictionary({ { "imgUrl", photo }, { "thumbnailUrl", photo } });
    auto page = openWith([&] { return ShortCutSendMsgViewController::openWidthImageItem(shownPage(), item); });
    ASSERT_TRUE(uit::tapRightBar(*page)) << "no recipient yet: the course groups open";
    auto courses = pushed<ChatClassPickerViewController>();
    ASSERT_TRUE(courses);
    ASSERT_TRUE(waitFor([&] { return courses->listView()->dataOfSection(0)->listData()->getItemsCount() > 0; }, 10.0));
    settle();
    gallery_.take(*window(), "quick-send-courses");
    // The weekend class, whose group has parents and teachers.
    int weekend = -1;
    auto courseRows = courses->listView()->dataOfSection(0)->listData();
    for (std::size_t i = 0; i < courseRows->getItemsCount(); ++i)
        if (courseRows->getItem(i)->getString("groupId") == "9501")
            weekend = int(i);
    ASSERT_GE(weekend, 0);
    ASSERT_TRUE(uit::tapRow(*courses->listView(), weekend, 0));
    auto picker = pushed<ChatMultiSendTargetViewController>();
    ASSERT_TRUE(picker);
    ASSERT_TRUE(waitFor([&] { return picker->listView() && picker->listView()->allUserCount() > 1; }, 10.0));
    ASSERT_TRUE(uit::tapRightBar(*picker));
    ASSERT_EQ(pushed<ShortCutSendMsgViewController>(), page);
    settle();
    gallery_.take(*window(), "quick-send");
}

} // namespace
