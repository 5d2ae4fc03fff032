// The student record wizard: what each step requires and in which order, the
// date rules of step 1 and its head picture, the household rules of step 2,
// the guardian picks of step 4, the unchanged rule and the moves between
// steps.

#include "teacher/pages/index/studentfile/BabyFileViewControllerStep1.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep2.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep3.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep4.h"

#include "kit/app/AppControllers.h"
#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "kit/tips/UIConfirmView.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/dict/AccountSelectorViewController.h"
#include "shared/pages/dict/AddressSelectorViewController.h"
#include "shared/pages/dict/DictionaryViewController.h"
#include "shared/pages/dict/GetClassViewController.h"
#include "shared/util/UserInfo.h"

#include "platform/os/Clock.h"
#include "platform/os/Environment.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"
#include "support/UiTesting.h"

#include <chrono>
#include <ctime>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;
using Caller = BabyFileStepViewController::SaveCaller;
constexpr auto sentField = &ScriptedService::field;

// These paths both script the replies and pick out the sent requests, so they must match what the
// pages ask for. With a wrong path the "nothing was saved" checks would pass for the wrong reason.
constexpr const char* kGetPath = "studentinfo/getStudentInfo";
constexpr const char* kSavePath = "studentinfo/updateStudentInfo";
constexpr const char* kUploadPath = "upload/getImageUrl";

// Takes the inside of a JSON object without its braces and joins it in as it stands: "a":"1"
// becomes {"result":true,"detailinfo":{"a":"1"}}. A trailing comma or an unescaped quote in the
// argument would break the whole reply.
std::string detailReply(const std::string& fields)
{
    return R"({"result":true,"detailinfo":{)" + fields + "}}";
}

// A record that passes the checks of step 1: what the step requires is filled, and the admission
// date lies after the birth date. The wheel test cuts the admission date out by its exact text; if
// that text is not found there, the replace throws, so change both together.
const std::string kStep1Full = R"("headImgUrl":"","childName":"李小雨","nameSpelling":"li xiao yu","oldName":"",
    "identifyType":"居民身份证","identify":"310101201901010021","sex":"女","birthdayStr":"2019-01-01",
    "admissionDateStr":"2022-09-01","gradeId":"1101","gradeStr":"一年级","classId":"301","className":"一年级(1)班",
    "studyMode":"走读","bloodType":"A型","health":"健康","height":"120","weight":"22")";

// Registered and current city and address are the same and personHouseholds is "1", so the record
// agrees with itself. The two nature fields must stay in front of "nation", because one test swaps
// them by keeping only the text from that key on.
const std::string kStep2Full = R"("accountNature":"农业","nonFarmType":"","nation":"汉族","nationality":"中国",
    "nativePlace":"上海市","homeplace":"上海市","overseas":"否","censusRegister":"本地","regCityStr":"上海市",
    "regAddress":"浦东新区张江路1号","nowCityStr":"上海市","nowAddress":"浦东新区张江路1号","zipcode":"201203",
    "personHouseholds":"1","specialSkill":"")";

// The answers are "0" and "1" except leftBehind, which holds the word itself. The empty idiocrasy
// is optional, and a test later types into it to make a change.
const std::string kStep3Full = R"("leftBehind":"否","isMilitaryChildren":"0","onlyChild":"1","specialCare":"0",
    "militaryChildren":"0","workerChildren":"0","isBasicLiving":"0","orphan":"0","deformityChild":"0",
    "isBoarder":"0","idiocrasy":"")";

// Only the first guardian is filled in. The second may stay empty and the step still saves, which
// the guardian test relies on.
const std::string kStep4Full = R"("keeperName":"李建国","keeperRelation":"父亲","keeperIdentifyType":"居民身份证",
    "keeperIdentify":"310101198001010011","keeperPhone":"","keeperMobile":"13900005001","othKeeperName":"",
    "othKeeperRelation":"","othKeeperIdentifyType":"","othKeeperIdentify":"","othKeeperMobile":"")";

// Tests open one step against scripted replies, change its form or call its picker callbacks,
// save, and then read the requests sent and the tip, alert or page on show. Time moves by hand
// through settle() and advance(), so whether a check stands before or after them is part of what
// it tests.
class BabyFileWizardTest : public testing_support::PageTest {
protected:
    BabyFileWizardTest()
    {
        // Set before a page opens, because its requests carry these values: 5001 goes out as id
        // and token-2 as userToken. They are shared by the whole process, so the constructor sets
        // them anew for each test.
        UserInfo::sharedUserInfo()->setUserId("10002");
        UserInfo::sharedUserInfo()->setUserToken("token-2");
        UserInfo::setStudentId("5001");
    }

    ~BabyFileWizardTest() override
    {
        // The confirm view is reached through static functions, so one left open would show up in
        // the next test. The time that follows lets tips and delayed moves run out while the base
        // fixture still exists, since this body runs before the base destructor.
        UIConfirmView::hideConfirm();
        advance(3);
    }

    // Opens a step with the given record and returns it once the load has been answered, so the
    // form can be read and changed at once. Called again within a test, it replaces the earlier
    // load reply.
    template <class Page> std::shared_ptr<Page> openStep(const std::string& fields)
    {
        // Drops what was scripted before, so that this load is answered with the new record and
        // not with one left from an earlier step or case.
        service().unscript(kGetPath);
        service().reply(kGetPath, detailReply(fields));
        // Only the branch chosen for Page is compiled in, which gives the lambda a single return
        // type. A new step needs its own branch, as any type not named here falls through to step
        // 4.
        auto page = openWith([] {
            if constexpr (std::is_same_v<Page, BabyFileViewControllerStep1>)
                return BabyFileViewControllerStep1::openChildDetailViewControllerStep1(shownPage());
            else if constexpr (std::is_same_v<Page, BabyFileViewControllerStep2>)
                return BabyFileViewControllerStep2::openBabyFileViewControllerStep2(shownPage());
            else if constexpr (std::is_same_v<Page, BabyFileViewControllerStep3>)
                return BabyFileViewControllerStep3::openBabyFileViewControllerStep3(shownPage());
            else
                return BabyFileViewControllerStep4::openBabyFileViewControllerStep4(shownPage());
        });
        settle();
        return page;
    }

    // No alert reads as "", so a test can compare with "" to say that the required check passed.
    // An alert with an empty message would look the same.
    static std::string alertShown()
    {
        auto alert = UIConfirmView::currentConfirm();
        return alert ? alert->message() : std::string();
    }

    // Compares by class name, which tells the steps apart but not two pages of the same step.
    // Tests that need the very same page compare the pointer.
    static std::string topPageClass()
    {
        auto page = AppControllers::mostRecentController();
        return page ? page->className() : std::string();
    }

    // Taps the row of a form key as the list does.
    static void tapRow(BabyFileStepViewController& page, const std::string& key, int occurrence = 0)
    {
        // The list's callback is called directly, so the row needs no scrolling into view and no
        // laid-out cell.
        auto section = page.formView()->formSection();
        auto rows = section->listData();
        for (std::size_t i = 0; i < rows->getItemsCount(); ++i) {
            // The countdown sits behind the key match, so only rows of that key use it up. With
            // occurrence 1 the first match compares 1 with 0 and moves on, and the second compares
            // 0 and is tapped.
            if (DataItemFormData::formKey(*rows->getItem(i)) == key && occurrence-- == 0) {
                page.selectedIndexPath(*page.formView(), { 0, int(i) });
                return;
            }
        }
        // Records a failure but does not stop the test: the caller goes on, and the cast to the
        // expected picker is what fails next.
        ADD_FAILURE() << "no row " << key;
    }

    // Holds the saves since the last service().clear(), or since the start of the test if there
    // was none.
    std::vector<ApiRequest> saves() { return service().sent(kSavePath); }
};

// --- Required fields, per step, in binding order

TEST_F(BabyFileWizardTest, EachStepReportsItsFirstEmptyRequiredFieldAndSendsNothing)
{
    struct Case {
        int step;
        // Keys set to "" before the save, listed out of form order or mixed with optional ones, so
        // that the alert shows the page's own order and not the order of this list.
        std::vector<std::string> emptied;
        std::string alert;
    };
    // With weight and sex both empty the alert asks for sex, the earlier one. With oldName,
    // bloodType and height empty it asks for height, so the first two are optional. A new required
    // field needs a value in the full record above, or it is reported in place of the expected
    // one.
    const std::vector<Case> cases = {
        { 1, { "childName" }, "请输入学生姓名" },
        { 1, { "weight", "sex" }, "请选择性别" },
        { 1, { "oldName", "bloodType", "height" }, "请输入身高" },
        { 2, { "personHouseholds", "zipcode" }, "请输入居住地邮编" },
        { 2, { "specialSkill", "regCityStr" }, "请输入户口所在地" },
        // The boarder question is checked first although its row comes last.
        { 3, { "deformityChild", "isBoarder" }, "请输入是否寄宿生" },
        { 3, { "leftBehind" }, "请输入是否留守儿童" },
        { 4, { "keeperMobile", "keeperIdentify" }, "请输入监护人1身份证号码" },
        { 4, { "keeperMobile" }, "请输入监护人1手机" },
    };
    for (const Case& c : cases) {
        std::shared_ptr<BabyFileStepViewController> page;
        if (c.step == 1)
            page = openStep<BabyFileViewControllerStep1>(kStep1Full);
        else if (c.step == 2)
            page = openStep<BabyFileViewControllerStep2>(kStep2Full);
        else if (c.step == 3)
            page = openStep<BabyFileViewControllerStep3>(kStep3Full);
        else
            page = openStep<BabyFileViewControllerStep4>(kStep4Full);
        // The form joins the page only after a good load, so this stops the test early if the
        // record did not arrive.
        ASSERT_TRUE(page->formView()->superview()) << c.step;
        for (const auto& key : c.emptied)
            page->formData()->setString("", key);
        // Empties the request log after the load, so what is counted next comes from this save
        // alone.
        service().clear();
        page->save(Caller::FooterButton);
        settle();
        EXPECT_EQ(alertShown(), c.alert) << "step " << c.step;
        EXPECT_TRUE(saves().empty()) << "step " << c.step;
        // The footer button would move on after an accepted save, so staying on the same class
        // shows that the step was held back.
        EXPECT_EQ(topPageClass(), page->className());
        UIConfirmView::hideConfirm();
        // Leaves the page without animation before the next case opens its own; otherwise the
        // steps would pile up on the navigation stack.
        page->closeViewController(false);
        advance(1);
    }
}

// Each step asks for its own part of the record through stepType, so a wrong number would fill the
// form with another step's fields.
TEST_F(BabyFileWizardTest, StepsLoadTheirPartOfTheCurrentStudentsFile)
{
    auto page = openStep<BabyFileViewControllerStep3>(kStep3Full);
    auto loads = service().sent(kGetPath);
    ASSERT_EQ(loads.size(), 1u);
    EXPECT_EQ(sentField(loads[0], "id"), "5001");
    EXPECT_EQ(sentField(loads[0], "stepType"), "3");
    EXPECT_EQ(sentField(loads[0], "userToken"), "token-2");
    EXPECT_EQ(page->title(), "学生档案");
    EXPECT_EQ(page->formData()->getFormValue("onlyChild"), "1");
    EXPECT_EQ(page->footerButton()->title(0).value_or(""), "下一步");
    // Both sides are in the page view's coordinates: the footer must end exactly on the bottom
    // edge.
    EXPECT_EQ(page->footerView()->frame().maxY(), page->view()->bounds().size.height);
}

TEST_F(BabyFileWizardTest, AFailedLoadShowsTheMessageAndATapLoadsAgain)
{
    // Opened by hand because openStep() always scripts a good reply.
    service().unscript(kGetPath);
    service().reply(kGetPath, R"({"result":false,"message":"学生信息有误"})");
    auto page = openWith([] { return BabyFileViewControllerStep1::openChildDetailViewControllerStep1(shownPage()); });
    settle();
    // After a refused load the form stays off the page, so there is nothing to edit or save until
    // a load succeeds.
    EXPECT_FALSE(page->formView()->superview());
    EXPECT_NE(ui::testing::dump(*page->eventLoadingView()).find("学生信息有误"), std::string::npos);

    // The refusal has to go first, or the second load could be answered with it again.
    service().unscript(kGetPath);

    service().reply(kGetPath, detailReply(kStep1Full));
    page->reloadByEventLoadingView(*page->eventLoadingView());
    settle();
    // Counts the failed load as well: one from opening, one from the tap.
    EXPECT_EQ(service().sent(kGetPath).size(), 2u);
    EXPECT_TRUE(page->formView()->superview());
    EXPECT_EQ(page->formData()->getFormValue("childName"), "李小雨");
}

// --- The unchanged rule and moving on

TEST_F(BabyFileWizardTest, UnchangedDataMovesOnAtOnceFromTheFooterAndTipsFromTheBar)
{
    auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
    page->save(Caller::BarButton);
    settle();
    // The tip does not come with the press but a moment later, within the next 0.2 seconds.
    // Nothing has gone to the server either way.
    EXPECT_EQ(shownTip(), "");
    advance(0.2);
    EXPECT_EQ(shownTip(), "数据未更改，不用保存");
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep1");

    service().unscript(kGetPath);

    // Scripted before the press, because moving on opens step 2, which loads its own part at once.
    service().reply(kGetPath, detailReply(kStep2Full));
    page->save(Caller::FooterButton);
    settle();
    advance(1);
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep2");
}

// Follows a save through its stages: a waiting tip while the request is out, then the server's
// message, then the move to the next step after a pause.
TEST_F(BabyFileWizardTest, AChangedSaveSendsTheFormAndMovesOnAfterTheTip)
{
    auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
    page->formData()->setString("李晓雨", "childName");
    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    service().unscript(kGetPath);
    service().reply(kGetPath, detailReply(kStep2Full));
    page->save(Caller::FooterButton);
    // Read before settle(), while the reply is still on its way. One line later the server's
    // message would have replaced it.
    EXPECT_EQ(shownTip(), "处理中，请等待...");
    settle();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(sentField(saves()[0], "childName"), "李晓雨");
    EXPECT_EQ(sentField(saves()[0], "stepType"), "1");
    EXPECT_EQ(sentField(saves()[0], "id"), "5001");
    EXPECT_EQ(sentField(saves()[0], "gradeId"), "1101") << "keys without a row go back too";
    // The loaded record does hold an empty headImgUrl. It is left out of the request altogether,
    // not sent as "".
    EXPECT_EQ(sentField(saves()[0], "headImgUrl"), "<none>") << "no picture was uploaded";
    EXPECT_EQ(shownTip(), "保存成功");
    EXPECT_FALSE(page->formData()->dataHasChanged()) << "the saved values are the loaded record now";
    // The move falls between these two checks: still step 1 after 1.4 seconds, step 2 after
    // another 0.2. Changing the pause in the page means changing both numbers.
    advance(1.4);
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep1");
    advance(0.2);
    settle();
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep2");
}

// A refused save must not count as saved: the typed value stays in the form and still differs from
// the loaded record, so the next press sends it again.
TEST_F(BabyFileWizardTest, AFailedSaveKeepsTheValuesAndTheChange)
{
    auto page = openStep<BabyFileViewControllerStep3>(kStep3Full);
    // Builds the cells first, as the search below can only find text fields that already exist.
    page->formView()->layoutIfNeeded();
    auto input = ui::testing::find<ui::TextField>(
        *page->formView(), [](ui::TextField& field) { return field.placeholder() == "请输入特异体质"; });
    ASSERT_TRUE(input);
    ASSERT_TRUE(ui::testing::typeText(*input, "乳糖不耐受"));
    ASSERT_TRUE(input->isFirstResponder());
    service().reply(kSavePath, R"({"result":false,"message":"没有权限修改该学生"})");
    page->save(Caller::FooterButton);
    EXPECT_FALSE(input->isFirstResponder()) << "a changed form closes the keyboard before it is sent";
    settle();
    EXPECT_EQ(shownTip(), "没有权限修改该学生");
    // Longer than the pause before a successful save moves on, so a move made by mistake would
    // have happened by now.
    advance(2);
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep3");
    EXPECT_EQ(page->formData()->getFormValue("idiocrasy"), "乳糖不耐受");
    EXPECT_TRUE(page->formData()->dataHasChanged());
    page->save(Caller::BarButton);
    settle();
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(sentField(saves()[1], "idiocrasy"), "乳糖不耐受");
}

// Goes back to the same page object, which keeps its form and does not load again. The values
// there are those of the last save.
TEST_F(BabyFileWizardTest, BackFromTheNextStepKeepsTheEnteredValues)
{
    auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
    page->formView()->layoutIfNeeded();
    auto input = ui::testing::find<ui::TextField>(
        *page->formView(), [](ui::TextField& field) { return field.placeholder() == "请输入曾用名"; });
    ASSERT_TRUE(input);
    ASSERT_TRUE(ui::testing::typeText(*input, "李雨"));
    // Ends the editing, after which the typed text must be in the form under its key.
    page->view()->endEditing(true);
    EXPECT_EQ(page->formData()->getFormValue("oldName"), "李雨");

    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    service().unscript(kGetPath);
    service().reply(kGetPath, detailReply(kStep2Full));
    advance(1); // the keyboard leaves first
    // A real tap on the button instead of a call to save(), so the link from button to save is
    // covered too.
    ASSERT_TRUE(ui::testing::tap(*page->footerButton()));
    EXPECT_EQ(alertShown(), "");
    settle();
    ASSERT_EQ(saves().size(), 1u);
    advance(2);
    settle();
    ASSERT_EQ(topPageClass(), "BabyFileViewControllerStep2");
    navigation()->popViewController(false);
    advance(1);
    ASSERT_EQ(topPageClass(), "BabyFileViewControllerStep1");
    EXPECT_EQ(page->formData()->getFormValue("oldName"), "李雨");

    // What was saved is unchanged now: the footer moves on without sending again.
    service().clear();
    page->save(Caller::FooterButton);
    settle();
    advance(1);
    EXPECT_TRUE(saves().empty());
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep2");
}

// --- Step 1: dates, pickers and the head picture

TEST_F(BabyFileWizardTest, TheDateRulesStopTheSave)
{
    struct Case {
        std::string birthday;
        std::string admission;
        // An empty tip means that the rules let the save through.
        std::string tip;
    };
    // The dates are counted from the environment's clock, so the 60-day cases do not go stale as
    // real time passes.
    const double now = os::Environment::current().clock().wallTime();
    // Goes back whole days of 86400 seconds and adds one hour. A negative count lies ahead: -400
    // is 400 days and an hour from now. The result is a local calendar date, so in the last hour
    // of a day it comes out one day later than the plain count.
    auto daysAgo = [now](int days) {
        const auto when
            = std::chrono::system_clock::time_point(std::chrono::duration_cast<std::chrono::system_clock::duration>(
                std::chrono::duration<double>(now - days * 86400.0 + 3600)));
        const std::time_t t = std::chrono::system_clock::to_time_t(when);
        std::tm local {};
        localtime_r(&t, &local);
        // Ten characters of date and the closing zero need 11 bytes.
        char text[16];
        std::strftime(text, sizeof text, "%Y-%m-%d", &local);
        return std::string(text);
    };
    // Equal dates are refused, so admission must be strictly later than birth. A birth 59 days
    // back is refused and one 61 days back is accepted, which puts the limit between them. Only
    // the last row saves, so the earlier ones are all compared with the loaded record.
    const std::vector<Case> cases = {
        { "2020-05-01", "2020-05-01", "入园日期 需晚于 出生日期。" },
        { "2021-05-01", "2020-05-01", "入园日期 需晚于 出生日期。" },
        { daysAgo(59), daysAgo(-400), "宝宝出生日期可能有误。" },
        // A later birth date fails the admission rule first, whatever its distance.
        { daysAgo(10), daysAgo(20), "入园日期 需晚于 出生日期。" },
        { daysAgo(61), daysAgo(-400), "" },
    };
    auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    for (const Case& c : cases) {
        // Lets the tip of the previous case run out; two cases in a row expect the same text, and
        // an old tip could pass for a new one.
        advance(3);
        page->formData()->setString(c.birthday, "birthdayStr");
        page->formData()->setString(c.admission, "admissionDateStr");
        service().clear();
        page->save(Caller::BarButton);
        settle();
        if (c.tip.empty()) {
            EXPECT_EQ(saves().size(), 1u) << c.birthday;
        } else {
            EXPECT_EQ(shownTip(), c.tip) << c.birthday << " " << c.admission;
            EXPECT_TRUE(saves().empty()) << c.birthday;
        }
    }
}

// The date rows take their picker in place of the keyboard: a tap shows the
// wheel at the bottom of the window, turning it writes the date, and the step
// then passes its required check.
TEST_F(BabyFileWizardTest, TheAdmissionDateIsPickedByTurningTheWheel)
{
    ui::testing::useQtText();
    std::string fields = kStep1Full;
    const std::string admission = R"("admissionDateStr":"2022-09-01")";
    // Emptied in the reply and not in the form, so the page opens as it would for a record that
    // never had the date.
    fields.replace(fields.find(admission), admission.size(), R"("admissionDateStr":"")");
    auto page = openStep<BabyFileViewControllerStep1>(fields);
    page->save(Caller::FooterButton);
    settle();
    EXPECT_EQ(alertShown(), "请输入入园时间");
    UIConfirmView::hideConfirm();
    advance(1);

    auto rows = page->formView()->formSection()->listData();
    // Stays -1 if no row has the key, and the check after the loop then stops the test before
    // scrolling.
    int row = -1;
    for (std::size_t i = 0; i < rows->getItemsCount(); ++i)
        if (DataItemFormData::formKey(*rows->getItem(i)) == "admissionDateStr")
            row = int(i);
    ASSERT_GE(row, 0);
    // The row has to be on screen before its text field can be found and tapped.
    page->formView()->scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Middle, false);
    page->formView()->layoutIfNeeded();
    auto input = ui::testing::find<ui::TextField>(
        *page->formView(), [](ui::TextField& field) { return field.placeholder() == "请选择入园时间"; });
    ASSERT_TRUE(input);
    ASSERT_TRUE(ui::testing::tap(*input));
    ASSERT_TRUE(input->isFirstResponder());
    // Waits for the picker to finish sliding in; its position is only final after the animation.
    advance(kAnimationSeconds);
    // Searched from the window, because the picker takes the keyboard's place and is not part of
    // the form.
    auto picker = ui::testing::find<ui::DatePicker>(*window());
    ASSERT_TRUE(picker) << "the picker is shown in the window";
    ASSERT_TRUE(ui::testing::isVisible(*picker));
    // Converted to window coordinates first, since the picker's own bounds say nothing about where
    // it stands.
    EXPECT_DOUBLE_EQ(picker->convertRectTo(picker->bounds(), window().get()).maxY(), window()->bounds().height());

    // Two rows down on the year column: two years back.
    const std::time_t shown = std::time_t(picker->date());
    std::tm start {};
    localtime_r(&shown, &start);
    ui::Rect years = picker->pickerView().rectForComponent(0);
    ui::Point from = picker->pickerView().convertPointTo({ years.midX(), 100 }, window().get());
    // 64 points cover two rows, so a row is 32 points high. Pulling down brings earlier years into
    // the middle, and a change of the row height would need a new distance here.
    ui::testing::drag(*window(), from, { from.x, from.y + 64 });
    const std::string picked = input->text();
    // tm_year counts from 1900: for 124 the sum is 124 + 1900 - 2, and the text must start with
    // "2022-".
    EXPECT_EQ(picked.substr(0, 5), std::to_string(start.tm_year + 1900 - 2) + "-");
    EXPECT_EQ(page->formData()->getFormValue("admissionDateStr"), picked);
    EXPECT_FALSE(ui::testing::renderPng(*window(), "records/student_file_admission_picker").empty());

    page->view()->endEditing(true);
    advance(1);
    EXPECT_FALSE(ui::testing::find<ui::DatePicker>(*window())) << "the picker leaves with the editing";
    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    service().clear();
    page->save(Caller::FooterButton);
    settle();
    EXPECT_EQ(alertShown(), "");
    ASSERT_EQ(saves().size(), 1u);
    // The date must reach the server exactly as the field showed it, with no change of format on
    // the way.
    EXPECT_EQ(sentField(saves()[0], "admissionDateStr"), picked);
}

// The picker callbacks are called directly with the item a picker would hand over, so the pickers
// need no data of their own.
TEST_F(BabyFileWizardTest, PicksWriteTheirValuesAndTheClassPickerTakesThePickedGrade)
{
    auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
    tapRow(*page, "className");
    advance(1);
    auto classPicker = std::dynamic_pointer_cast<GetClassViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(classPicker);
    // The record was loaded with gradeId 1101, yet the class picker gets "". Only a grade picked
    // on this page is passed on.
    EXPECT_EQ(classPicker->gradeId(), "") << "no grade was picked on this page yet";
    navigation()->popViewController(false);
    advance(1);

    tapRow(*page, "gradeStr");
    advance(1);
    auto picker = std::dynamic_pointer_cast<DictionaryViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dictType(), DictionaryViewController::kGrade);
    // The value carries spaces on both sides, and the form must hold it without them. The id goes
    // into gradeId, which the class picker is given afterwards.
    page->dictType(*picker, DictionaryViewController::kGrade,
        DataItem::fromDictionary({ { "id", "1102" }, { "value", " 二年级 " } }));
    EXPECT_EQ(page->formData()->getFormValue("gradeStr"), "二年级");
    EXPECT_EQ(page->formData()->getFormValue("gradeId"), "1102");
    // Step 1 has no such field, so a pick of this type must be ignored and must not add a new key
    // to the form.
    page->dictType(*picker, DictionaryViewController::kNation, DataItem::fromDictionary({ { "value", "汉族" } }));
    EXPECT_FALSE(page->formData()->isBound("nation"));
    navigation()->popToViewController(page.get(), false);
    advance(1);

    tapRow(*page, "className");
    advance(1);
    classPicker = std::dynamic_pointer_cast<GetClassViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(classPicker);
    EXPECT_EQ(classPicker->gradeId(), "1102");
    page->dictItem(*classPicker, DataItem::fromDictionary({ { "id", "302" }, { "value", "二年级(2)班" } }));
    EXPECT_EQ(page->formData()->getFormValue("classId"), "302");
    EXPECT_EQ(page->formData()->getFormValue("className"), "二年级(2)班");
}

// Sets out the order of upload and save: the address is sent only once the upload has answered,
// and from then on with every save, since a save does not use it up.
TEST_F(BabyFileWizardTest, AnUploadedHeadPictureIsSentWithEverySaveOfThePage)
{
    auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
    auto row = page->formData()->itemWithFormKey("headImgUrl");
    // One 32-bit value for each of the 40 x 40 pixels; the vector must have exactly that many.
    DataItemFormData::setCellImage(
        *row, ui::Image::create(40, 40, 1, std::vector<std::uint32_t>(40 * 40, 0xFFFFFFFFu)));

    // A save before the upload has answered sends no picture.
    page->onCellImageChanged(row);
    // No reply is scripted for this path, so the upload stays open until the test answers it by
    // hand further down.
    auto uploads = service().sent(kUploadPath);
    ASSERT_EQ(uploads.size(), 1u);
    EXPECT_EQ(sentField(uploads[0], "type"), "8");
    // Gives the first save a change of its own, as the unanswered upload has no address to send
    // yet.
    page->formData()->setString("李晓雨", "childName");
    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    page->save(Caller::BarButton);
    settle();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(sentField(saves()[0], "headImgUrl"), "<none>");

    ASSERT_TRUE(service().answerLatest(kUploadPath,
        DataResult::fromJSONString(R"({"result":true,"detailinfo":{"imgUrl":"http://127.0.0.1/img/up-1.png"}})")));
    EXPECT_EQ(page->headImgUrl(), "http://127.0.0.1/img/up-1.png");
    advance(2);
    // Nothing else changed, yet the upload counts as a change on every save of this page.
    for (int round = 0; round < 2; ++round) {
        page->save(Caller::BarButton);
        settle();
        advance(2);
    }
    // One save before the upload was answered and two after it. Without the picture counting as a
    // change, the last two would have ended in the "unchanged" tip.
    ASSERT_EQ(saves().size(), 3u);
    EXPECT_EQ(sentField(saves()[2], "headImgUrl"), "http://127.0.0.1/img/up-1.png");

    // A failed upload keeps the address of the last good one.
    page->onCellImageChanged(row);
    ASSERT_TRUE(service().answerLatest(
        kUploadPath, DataResult::fromJSONString(R"({"result":false,"message":"图片上传失败"})")));
    EXPECT_EQ(shownTip(), "图片上传失败");
    EXPECT_EQ(page->headImgUrl(), "http://127.0.0.1/img/up-1.png");
}

// --- Step 2: household nature, residences and consistency

TEST_F(BabyFileWizardTest, HouseholdConsistencyAndTheNonFarmType)
{
    struct Case {
        std::string nature;
        std::string nonFarm;
        std::string nowAddress;
        std::string nowCity;
        std::string sameAnswer;
        std::string tip;
    };
    // The answer "1" must go with the same city and address, "0" with a difference in either. No.
    // 9 against the registered No. 1 with "1" is refused, and so is a full match with "0". The
    // same address in another city with "0" passes. The non-farm nature also needs its type.
    const std::vector<Case> cases = {
        { "农业", "", "浦东新区张江路9号", "上海市", "1", "\"入户一致\"一项填写错误" },
        { "农业", "", "浦东新区张江路1号", "上海市", "0", "\"入户一致\"一项填写错误" },
        { "农业", "", "浦东新区张江路1号", "杭州市", "0", "" },
        { "非农业", "", "浦东新区张江路1号", "上海市", "1", "请完善户口性质" },
        { "非农业", "城镇", "浦东新区张江路1号", "上海市", "1", "" },
    };
    for (const Case& c : cases) {
        auto page = openStep<BabyFileViewControllerStep2>(kStep2Full);
        page->formData()->setString(c.nowAddress, "nowAddress");
        page->formData()->setString(c.nowCity, "nowCityStr");
        page->formData()->setString(c.sameAnswer, "personHouseholds");
        // Never shown; it only serves as the sender argument. The level in the item decides what
        // is written: 0 is the nature, 1 the non-farm type.
        auto none = BaseViewController::create<::AccountSelectorViewController>();
        page->AccountSelectorViewController(*none, DataItem::fromDictionary({ { "value", c.nature }, { "level", 0 } }));
        if (!c.nonFarm.empty())
            page->AccountSelectorViewController(
                *none, DataItem::fromDictionary({ { "value", c.nonFarm }, { "level", 1 } }));
        service().clear();
        service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
        page->save(Caller::BarButton);
        settle();
        if (c.tip.empty()) {
            ASSERT_EQ(saves().size(), 1u) << c.nature << c.nowCity;
            // For the farm nature the key is left out of the request and not sent empty.
            EXPECT_EQ(sentField(saves()[0], "nonFarmType"), c.nature == "非农业" ? c.nonFarm : "<none>");
            EXPECT_EQ(sentField(saves()[0], "stepType"), "2");
        } else {
            EXPECT_EQ(shownTip(), c.tip) << c.nature << " " << c.nowAddress;
            EXPECT_TRUE(saves().empty());
        }
        page->closeViewController(false);
        advance(3);
    }
}

// The non-farm type is compared with a loaded value of its own, so a pick at level 1 alone must
// count as a change, and a successful save must move that value on.
TEST_F(BabyFileWizardTest, ChangingOnlyTheNonFarmTypeIsAChange)
{
    // Puts a non-farm pair in front of the rest of the full record. The search includes both
    // quotes, so it stops at "nation" and not at "nationality".
    auto page = openStep<BabyFileViewControllerStep2>(
        R"("accountNature":"非农业户口","nonFarmType":"城镇",)" + kStep2Full.substr(kStep2Full.find("\"nation\"")));
    EXPECT_EQ(page->loadedNonFarmType(), "城镇");
    page->save(Caller::BarButton);
    settle();
    advance(0.3);
    EXPECT_EQ(shownTip(), "数据未更改，不用保存");
    advance(2);

    auto none = BaseViewController::create<::AccountSelectorViewController>();
    page->AccountSelectorViewController(*none, DataItem::fromDictionary({ { "value", "城市" }, { "level", 1 } }));
    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    page->save(Caller::BarButton);
    settle();
    ASSERT_EQ(saves().size(), 1u);
    EXPECT_EQ(sentField(saves()[0], "nonFarmType"), "城市");
    EXPECT_EQ(page->loadedNonFarmType(), "城市");
}

TEST_F(BabyFileWizardTest, RegionPicksWriteEveryLevelOfTheResidence)
{
    auto page = openStep<BabyFileViewControllerStep2>(kStep2Full);
    tapRow(*page, "nativePlace");
    advance(1);
    auto selector = std::dynamic_pointer_cast<AddressSelectorViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(selector);
    // The native place stops at the province, while the current residence below goes down through
    // all levels.
    EXPECT_EQ(selector->maxLevel(), 1);
    auto province = DataItem::fromDictionary({ { "ProvinceId", "31" }, { "Province", "浙江省" } });
    // The picked item carries the key of its row, which tells the page which residence to write.
    DataItemFormData::setFormKey(*province, "nativePlace");
    page->AddressSelectorViewController(*selector, province);
    EXPECT_EQ(page->formData()->getFormValue("nativePlace"), "浙江省");
    navigation()->popToViewController(page.get(), false);
    advance(1);

    tapRow(*page, "nowCityStr");
    advance(1);
    selector = std::dynamic_pointer_cast<AddressSelectorViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->maxLevel(), AddressSelectorViewController::kNoLimit);
    auto picked = DataItem::fromDictionary({ { "ProvinceId", "31" }, { "Province", "浙江省" }, { "CityId", "3101" },
        { "City", "杭州市" }, { "DistrictId", "310101" }, { "District", "西湖区" } });
    DataItemFormData::setFormKey(*picked, "nowCityStr");
    // Planted so that the emptying can be seen: the pick ends at the district, and an old street
    // must not stay under a new one.
    page->formData()->setString("旧街道", "nowStreetStr");
    page->AddressSelectorViewController(*selector, picked);
    const auto& form = *page->formData();
    EXPECT_EQ(form.getFormValue("nowCityStr"), "杭州市");
    // The keys of the other levels share the row's prefix: a pick for nowCityStr also fills
    // nowProvinceStr and nowDistrictId, and leaves the regCityStr group alone.
    EXPECT_EQ(form.getFormValue("nowProvinceStr"), "浙江省");
    EXPECT_EQ(form.getFormValue("nowDistrictId"), "310101");
    EXPECT_EQ(form.getFormValue("nowStreetStr"), "") << "a level not reached is emptied";
    EXPECT_EQ(form.getFormValue("regCityStr"), "上海市");
}

// --- Step 4: guardians

TEST_F(BabyFileWizardTest, GuardianPicksGoToTheTappedGuardianAndTheFooterReturnsToTheClass)
{
    auto page = openStep<BabyFileViewControllerStep4>(kStep4Full);
    EXPECT_EQ(page->footerButton()->title(0).value_or(""), "保存信息");
    // The page goes by the row tapped last to tell the guardians apart, so the tap has to come
    // before the pick.
    tapRow(*page, "othKeeperRelation");
    advance(1);
    auto picker = std::dynamic_pointer_cast<DictionaryViewController>(AppControllers::mostRecentController());
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->dictType(), DictionaryViewController::kRelationship);
    page->dictType(*picker, DictionaryViewController::kRelationship, DataItem::fromDictionary({ { "value", "母亲" } }));
    EXPECT_EQ(page->formData()->getFormValue("othKeeperRelation"), "母亲");
    EXPECT_EQ(page->formData()->getFormValue("keeperRelation"), "父亲");
    // A document type pick after a relation row was tapped writes nothing.
    page->dictType(*picker, DictionaryViewController::kCertificate, DataItem::fromDictionary({ { "value", "护照" } }));
    EXPECT_EQ(page->formData()->getFormValue("othKeeperIdentifyType"), "");
    navigation()->popToViewController(page.get(), false);
    advance(1);

    // Saved on every press, changed or not; the bar button stays.
    service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
    page->save(Caller::BarButton);
    settle();
    advance(2);
    page->save(Caller::BarButton);
    settle();
    advance(2);
    ASSERT_EQ(saves().size(), 2u);
    EXPECT_EQ(sentField(saves()[1], "stepType"), "4");
    // The second guardian's empty fields are sent as "", not left out.
    EXPECT_EQ(sentField(saves()[1], "othKeeperMobile"), "");
    EXPECT_EQ(topPageClass(), "BabyFileViewControllerStep4");
}

// --- Back on an edited record

// Back asks before it drops edits, as the app's other editors do: cancel
// keeps the page and what was typed, OK leaves; a page without edits, or
// whose edits were saved, leaves at once.
TEST_F(BabyFileWizardTest, BackOnAnEditedRecordAsksBeforeDiscarding)
{
    struct Case {
        const char* name;
        bool edit;
        bool save;
        // Whether Back must ask first: true only for edits that were not saved.
        bool asked;
    };
    for (const Case& c : { Case { "untouched", false, false, false }, Case { "edited", true, false, true },
             Case { "edited and saved", true, true, false } }) {
        SCOPED_TRACE(c.name);
        auto page = openStep<BabyFileViewControllerStep1>(kStep1Full);
        if (c.edit) {
            page->formData()->setString(std::string("131"), "height");
            page->setupFormData();
        }
        if (c.save) {
            service().reply(kSavePath, R"({"result":true,"message":"保存成功"})");
            // Saved from the bar button because it stays on the page, so the Back button tapped
            // next is still that of step 1.
            page->save(Caller::BarButton);
            settle();
            advance(2);
        }
        auto back = page->navigationItem().leftBarButtonItem();
        ASSERT_TRUE(back && back->customView());
        ASSERT_TRUE(ui::testing::tap(*back->customView()));
        settle();
        EXPECT_EQ(alertShown(), c.asked ? BabyFileStepViewController::kDiscardQuestion : "");
        if (c.asked) {
            UIConfirmView::currentConfirm()->clickedButtonAtIndex(1); // "取消"
            settle();
            advance(1);
            EXPECT_EQ(navigation()->topViewController(), page) << "cancel keeps the page";
            EXPECT_EQ(page->formData()->getFormValue("height"), "131") << "and what was typed";
            // Cancel must leave the edit marked as unsaved, so a second tap asks again.
            ASSERT_TRUE(ui::testing::tap(*back->customView()));
            settle();
            auto confirm = UIConfirmView::currentConfirm();
            ASSERT_NE(confirm, nullptr);
            confirm->clickedButtonAtIndex(0); // "确定"
            settle();
        }
        advance(1);
        // Every case ends with the page gone, whether it was asked about or not.
        EXPECT_NE(navigation()->topViewController(), page) << "left";
        UIConfirmView::hideConfirm();
        // Brings each case back to the same starting page, so a page left over from one cannot be
        // taken for the next.
        navigation()->popToRootViewController(false);
        settle();
    }
}

} // namespace
