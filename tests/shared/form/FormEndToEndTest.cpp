// A whole form through the real stack: an activity publishing page built
// from a table of rows, filled by taps and typing, its pictures uploaded to
// the stand-in, saved with "activity/saveActivity", read back, and guarded
// by a prompt when the user leaves with unsaved changes.
#include "FormTestSupport.h"

#include "../pages/media/MediaTestSupport.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItemArray.h"
#include "kit/tips/Tips.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/os/DateFormatter.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextView.h"
#include "shared/api/ApiDict.h"
#include "shared/api/ApiDynamic.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/form/cell/FormMultiImageCell.h"
#include "shared/form/cell/FormMultiInputCell.h"
#include "shared/form/cell/FormSelectPickCell.h"
#include "shared/form/cell/FormTitleDateInputCell.h"
#include "shared/form/cell/FormTitleInputCell.h"
#include "shared/form/cell/FormTitleSubItemsCell.h"
#include "shared/form/cell/FormTitleSubItemsGridView.h"
#include "shared/form/pages/FormMultiInputViewController.h"
#include "shared/form/picker/SelectPickView.h"
#include "shared/form/view/ImageAddGridView.h"
#include "shared/util/UserInfo.h"
#include "shared/view/BaseViewController.h"
#include "standin/StandinServer.h"
#include "support/PageTest.h"

#include <httplib.h>

namespace {

using namespace DataItemFormData;
namespace uit = ui::testing;

// One row of the page's table.
struct RowSpec {
    const char* key;
    const char* title;
    int cellType;
    const char* emptyTips; // required when set
    bool numeric = false;
};

const std::vector<RowSpec> kRows = {
    { "title", "活动标题", 7, "请输入活动标题" },
    { "headCount", "人数上限", 7, nullptr, true },
    { "startDateStr", "活动日期", 12, "请选择活动日期" },
    { "teacherFlag", "教师可见", 6, nullptr },
    { "imgUrls", "活动图片", 3, nullptr },
    { "classList", "参与班级", 16, "请选择参与班级" },
    { "messageContent", "活动内容", 17, "请输入活动内容" },
};

int rowOf(const std::string& key)
{
    for (std::size_t i = 0; i < kRows.size(); ++i)
        if (key == kRows[i].key)
            return int(i);
    return -1;
}

// The activity publishing page of these tests: its rows come from kRows,
// "发布" saves, and leaving with changes asks first.
class ActivityFormPage : public BaseViewController, public ListViewDelegate, public FormDataCellDelegate {
public:
    std::string className() const override { return "ActivityFormPage"; }

    std::shared_ptr<FormView> list;
    std::string savedId;
    int leavePrompts = 0;

    void onRightBar() override
    {
        auto form = list->formData();
        if (form->hasEmptyValue())
            return;
        auto post = form->getPostItem();
        auto weak = os::weakSelf(this);
        Tips::showTips("正在发布...");
        ApiDynamic::saveActivity(2, post->getString("messageContent"), post->getString("imgUrls"),
            post->getString("headCount"), post->getString("title"), std::stoi("0" + post->getString("teacherFlag")),
            post->getString("classList"), post->getString("startDateStr"), "",
            [weak, post](const DataSilentLoaderPtr&, const DataResultPtr& result) {
                auto self = weak.lock();
                if (!self || !result || result->hasError()) {
                    Tips::showTipsAutoHidden(result ? result->message() : "发布失败");
                    return;
                }
                Tips::showTipsAutoHidden(result->message());
                self->savedId = result->detailinfo() ? result->detailinfo()->getString("id") : "";
                // What was saved is now what the form was loaded with.
                self->list->formData()->setupSourceData(*post);
            });
    }

    void closeViewController(bool animated) override
    {
        if (!list->formData()->dataHasChanged()) {
            BaseViewController::closeViewController(animated);
            return;
        }
        ++leavePrompts;
        Tips::showConfirm("活动还没有发布，确定要离开吗？", os::bindWeak(this, [animated](ActivityFormPage& self) {
            self.BaseViewController::closeViewController(animated);
        }));
    }

    // The class row: picks the classes the school offers (the first two).
    void selectedIndexPath(ListView&, ui::IndexPath indexPath) override
    {
        if (indexPath.row != rowOf("classList"))
            return;
        ApiDict::getClassList(UserInfo::schoolId(),
            os::bindWeak(this, [](ActivityFormPage& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (!result || result->hasError())
                    return;
                // The school comes with its classes under "list".
                auto school = result->getItem(0);
                auto classes = school ? school->getDataItemArray("list") : nullptr;
                if (!classes)
                    return;
                auto chips = DataItemArray::create();
                std::string ids;
                for (std::size_t i = 0; i < std::min<std::size_t>(2, classes->size()); ++i) {
                    auto klass = classes->getItem(i);
                    chips->addObject(DataItem::fromDictionary({ { "value", klass->getString("value") } }));
                    ids += (ids.empty() ? "" : ",") + klass->getString("id");
                }
                auto row = self.list->formSection()->listData()->getItem(std::size_t(rowOf("classList")));
                setSubItems(*row, chips);
                setFormValue(*row, ids);
                self.list->reloadData();
            }));
    }

protected:
    void viewDidLoad() override
    {
        BaseViewController::viewDidLoad();
        setTitle("发布活动");
        showRightBar("发布", 15);
        ui::Rect bounds = view()->bounds();
        list = FormView::create({ 0, 64, bounds.width(), bounds.height() - 64 });
        list->setCtrl(os::sharedSelf(this));
        view()->addSubview(list);
        auto form = list->formData();
        for (const auto& wanted : kRows) {
            form->bindKey(wanted.key, wanted.emptyTips ? std::optional<std::string>(wanted.emptyTips) : std::nullopt);
            auto row = list->itemWithFormKey(wanted.key);
            setCellTitle(*row, wanted.title);
            setCellType(*row, wanted.cellType);
            setPlaceholder(*row, wanted.cellType == 7 ? "请输入" : "请选择");
            setInputNumeric(*row, wanted.numeric);
            if (wanted.cellType == 17) {
                setSubTitle(*row, "活动内容");
                setSubPlaceholder(*row, "介绍一下这次活动...");
                setInputMaxCnWordsCount(*row, 500);
            }
            if (wanted.cellType == 3)
                setUploadImageType(*row, 2);
            into(row, *list->formSection());
        }
        form->setString("0", "teacherFlag");
        form->setupSourceData(*form->getPostItem());
        list->reloadData();
    }
};

class FormEndToEndTest : public testing_support::PageTest {
protected:
    template <class T> std::shared_ptr<T> cell(ActivityFormPage& page, const std::string& key)
    {
        int row = rowOf(key);
        page.list->scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Middle, false);
        page.list->layoutIfNeeded();
        return std::dynamic_pointer_cast<T>(page.list->cellForRowAtIndexPath({ 0, row }));
    }
    std::string value(ActivityFormPage& page, const std::string& key)
    {
        return page.list->formData()->getFormValue(key);
    }
};

TEST_F(FormEndToEndTest, FillPublishReadBackAndLeave)
{
    useStandin();
    signIn(testing_support::demo::kTeacherWangPhone);
    auto page = open<ActivityFormPage>(true);
    ASSERT_TRUE(page);
    page->list->layoutIfNeeded();

    // Publishing an empty form names the first empty required field.
    page->onRightBar();
    auto alert = UIConfirmView::currentConfirm();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->message(), "请输入活动标题");
    UIConfirmView::hideConfirm();

    // Text and number rows by typing.
    auto title = cell<FormTitleInputCell>(*page, "title");
    ASSERT_TRUE(title);
    ASSERT_TRUE(uit::tap(*title->input()));
    ASSERT_TRUE(uit::typeText(*title->input(), " 冬至包饺子 "));
    auto headCount = cell<FormTitleInputCell>(*page, "headCount");
    ASSERT_TRUE(uit::tap(*headCount->input()));
    ASSERT_TRUE(uit::typeText(*headCount->input(), "30"));
    EXPECT_EQ(value(*page, "title"), "冬至包饺子");
    EXPECT_EQ(value(*page, "headCount"), "30");

    // The date row: tap, turn the wheel.
    auto date = cell<FormTitleDateInputCell>(*page, "startDateStr");
    ASSERT_TRUE(uit::tap(*date->input()));
    ASSERT_TRUE(date->input()->isFirstResponder());
    auto day = FormTitleDateInputCell::now() + std::chrono::hours(24 * 20);
    std::string dayText = os::DateFormatter("yyyy-MM-dd").format(day);
    date->datePicker()->setDate(std::chrono::duration<double>(day.time_since_epoch()).count());
    date->datePicker()->sendActionsForControlEvents(ui::ControlEvent::ValueChanged);
    date->input()->resignFirstResponder();
    EXPECT_EQ(value(*page, "startDateStr"), dayText);

    // The yes-or-no row.
    auto choice = cell<FormSelectPickCell>(*page, "teacherFlag");
    ASSERT_TRUE(uit::tap(*choice->selectPickView()->sure()));
    EXPECT_EQ(value(*page, "teacherFlag"), "1");

    // Pictures: two from the album, uploaded to the stand-in.
    auto photos = cell<FormMultiImageCell>(*page, "imgUrls");
    auto picked = DataItemArray::create();
    picked->addObject(MediaItem::withPicture(media_testing::photo(640, 480, 0xFF3388CC)));
    picked->addObject(MediaItem::withPicture(media_testing::photo(480, 640, 0xFFCC8833)));
    photos->gridView()->precessMultiImage(picked);
    ASSERT_TRUE(waitFor(
        [&] {
            std::string urls = value(*page, "imgUrls");
            return std::count(urls.begin(), urls.end(), ',') == 1;
        },
        10));
    std::string imgUrls = value(*page, "imgUrls");

    // The chips row: a tap picks the classes.
    auto chips = cell<FormTitleSubItemsCell>(*page, "classList");
    ASSERT_TRUE(uit::tap(*chips));
    ASSERT_TRUE(waitFor([&] { return !value(*page, "classList").empty(); }, 5));
    EXPECT_EQ(value(*page, "classList"), "301,302") << "the first two classes of the school";
    chips = cell<FormTitleSubItemsCell>(*page, "classList");
    EXPECT_FALSE(chips->gridView()->isHidden());

    // The long text through its own page.
    auto content = cell<FormMultiInputCell>(*page, "messageContent");
    ASSERT_TRUE(uit::tap(*content->button()));
    settle();
    advance(kAnimationSeconds);
    auto input = std::dynamic_pointer_cast<FormMultiInputViewController>(navigation()->topViewController());
    ASSERT_TRUE(input);
    ASSERT_TRUE(uit::typeText(*uit::find<ui::TextView>(*input->view()), "欢迎家长带孩子一起来包饺子。"));
    ASSERT_TRUE(uit::tap(*input->doneItem()->customView()));
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), page);
    EXPECT_EQ(value(*page, "messageContent"), "欢迎家长带孩子一起来包饺子。");

    // Leaving now asks first; staying keeps everything.
    page->closeViewController(true);
    EXPECT_EQ(page->leavePrompts, 1);
    auto prompt = UIConfirmView::currentConfirm();
    ASSERT_TRUE(prompt);
    EXPECT_EQ(prompt->message(), "活动还没有发布，确定要离开吗？");
    prompt->clickedButtonAtIndex(1);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(navigation()->topViewController(), page);

    // Publish, then read the saved activity back from the stand-in.
    ASSERT_TRUE(page->navigationItem().rightBarButtonItem());
    ASSERT_TRUE(uit::tap(*page->navigationItem().rightBarButtonItem()->customView()));
    ASSERT_TRUE(waitFor([&] { return !page->savedId.empty(); }, 10));
    DataResultPtr readBack;
    ApiDynamic::getActivcityInfo(
        page->savedId, [&](const DataSilentLoaderPtr&, const DataResultPtr& result) { readBack = result; });
    ASSERT_TRUE(waitFor([&] { return readBack != nullptr; }, 10));
    ASSERT_FALSE(readBack->hasError()) << readBack->message();
    auto saved = readBack->detailinfo();
    EXPECT_EQ(saved->getString("title"), "冬至包饺子");
    EXPECT_EQ(saved->getInt("headCount"), 30);
    EXPECT_EQ(saved->getString("startDate"), dayText);
    EXPECT_EQ(saved->getString("teacherFlag"), "1");
    EXPECT_EQ(saved->getString("classList"), value(*page, "classList"));
    EXPECT_EQ(saved->getString("messageContent"), "欢迎家长带孩子一起来包饺子。");
    auto pictures = saved->getDataItemArray("pic");
    ASSERT_TRUE(pictures);
    ASSERT_EQ(pictures->size(), 2u);
    EXPECT_EQ(pictures->getItem(0)->getString("imgUrl") + "," + pictures->getItem(1)->getString("imgUrl"), imgUrls);
    httplib::Client client(standin().baseUrl());
    for (std::size_t i = 0; i < pictures->size(); ++i) {
        std::string address = pictures->getItem(i)->getString("imgUrl");
        auto got = client.Get(address.substr(standin().baseUrl().size()));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200) << address;
    }

    // Saved: leaving asks nothing.
    advance(5);
    page->closeViewController(true);
    settle();
    advance(kAnimationSeconds);
    EXPECT_EQ(page->leavePrompts, 1);
    EXPECT_NE(navigation()->topViewController(), page);
}

} // namespace
