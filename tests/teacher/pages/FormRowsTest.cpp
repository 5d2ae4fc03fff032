// Every form page of the app, opened through the shell against the stand-in
// with the demo school, and every row that takes input used where it first
// appears: a row on screen as the page opens is used there, a row below the
// fold is scrolled to just far enough to show it, as a person scrolls. Each
// row is used by a tap and again by Tab from the input before it: a text row
// takes typed text, a date or time row shows its wheel with the row itself
// in sight above it and writes the date turned to, a choice row takes the
// choice tapped. What the row shows must be what the form will send.

#include "kit/category/ControllerPresenter.h"
#include "kit/data/model/DataItem.h"
#include "kit/listview/SectionData.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/cell/FormTitleDateInputCell.h"
#include "shared/form/cell/TwoChoicePickCell.h"
#include "shared/form/picker/TwoChoicePickView.h"
#include "shared/form/view/FormView.h"
#include "shared/pages/friendpicker/AddContactViewController.h"
#include "shared/pages/growth/LogPublishViewController.h"
#include "shared/util/UserInfo.h"
#include "teacher/pages/coursemanager/CourseCopyViewController.h"
#include "teacher/pages/coursemanager/coursemembers/parents/ParentAddViewController.h"
#include "teacher/pages/coursemanager/coursemembers/teachers/TeacherAddViewController.h"
#include "teacher/pages/dynamic/PublishActivityViewController.h"
#include "teacher/pages/index/persondata/PersonalDataViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePublishViewController.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep1.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep2.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep3.h"
#include "teacher/pages/index/studentfile/BabyFileViewControllerStep4.h"
#include "teacher/pages/insurance/InsuranceInviteViewController.h"
#include "teacher/pages/message/sendmsg/ShortCutSendMsgViewController.h"
#include "teacher/pages/mine/userprofile/ProviderAdViewController.h"
#include "teacher/pages/mine/userprofile/basicinfo/BasicInfoViewController.h"
#include "teacher/pages/mine/userprofile/useridentify/IDIdentifyViewController.h"
#include "teacher/pages/mine/userprofile/useridentify/ProviderIdentifyViewController.h"
#include "teacher/pages/password/ChangePasswordViewController.h"
#include "teacher/pages/register/PerfectDataViewController.h"
#include "teacher/pages/setting/ChooseTimeViewController.h"
#include "teacher/pages/video/AddLiveListViewController.h"

#include "platform/ui/DatePicker.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardPanel.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

#include "support/PageTest.h"
#include "support/UiTesting.h"

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace testing_support;
namespace uit = ui::testing;

// One entry of the page table. The name labels failures, the phone picks the account to sign in
// with, and open is a stored call that runs only when the page's turn comes, after the sign-in, so
// building the table opens nothing.
struct FormPage {
    const char* name;
    const char* phone;
    // The elaborated class name in the parameter also declares FormRowsTest in the enclosing
    // namespace, which lets the table type stand ahead of the fixture.
    std::function<std::shared_ptr<ui::ViewController>(class FormRowsTest&)> open;
};

// The kind decides how use() drives a row: typing, turning the wheel or tapping a choice. Only
// Text and Date rows take the focus and so take part in the Tab pass.
enum class RowKind { Text, Date, Choice };

// Fixture that carries the walk: run() opens the pages one after another, useEveryRow() goes down
// the rows of one form, reach() and kindOf() find and sort a cell, and use() changes its value and
// compares what is shown with what is held.
class FormRowsTest : public PageTest {
public:
    // Public, unlike the helpers below, because the lambdas made by page(), by() and
    // studentRecord() are not members and call in from outside.
    template <class T> std::shared_ptr<ui::ViewController> openPage(bool withNavBar = false)
    {
        return open<T>(withNavBar);
    }
    template <class Opener> std::shared_ptr<ui::ViewController> openBy(Opener opener) { return openWith(opener); }

protected:
    // Tallies for the whole run. Only pages is checked at the end; rows and uses are printed. A
    // form with three text rows and one choice row gives 4 rows and 6 uses: three taps, two Tabs
    // and one tap on the choice.
    struct Covered {
        int pages = 0;
        int rows = 0;
        int uses = 0;
    };

    // The form of the page once its rows are there.
    std::shared_ptr<FormView> loadedForm(ui::ViewController& page)
    {
        // Assigned anew on each poll and still null if no form turned up, which the caller must
        // check. A form without rows does not count as found, and the section count is tested
        // first so that section 0 is asked for its rows only when it exists.
        std::shared_ptr<FormView> form;
        waitFor([&] {
            form = uit::find<FormView>(*page.view(),
                [](FormView& f) { return f.window() && f.numberOfSections() > 0 && f.numberOfRowsInSection(0) > 0; });
            return form != nullptr;
        });
        settle();
        return form;
    }

    // Finds the field or editable text view in the cell that can take the focus now, or null. A
    // read-only text view is passed over, so a row that merely displays text does not count as an
    // input.
    static std::shared_ptr<ui::View> inputOf(ui::TableViewCell& cell)
    {
        return uit::find<ui::View>(cell, [](ui::View& v) {
            if (auto* field = dynamic_cast<ui::TextField*>(&v))
                return field->canBecomeFirstResponder() && !field->isHidden();
            if (auto* text = dynamic_cast<ui::TextView*>(&v))
                return text->isEditable() && text->canBecomeFirstResponder() && !text->isHidden();
            return false;
        });
    }

    // The cell's class is tested before its contents: a date row also holds an input that takes
    // the focus, so asking inputOf() first would sort it as Text and type into it. An empty result
    // means the row takes no input, and the caller skips it.
    static std::optional<RowKind> kindOf(ui::TableViewCell& cell)
    {
        if (dynamic_cast<FormTitleDateInputCell*>(&cell))
            return RowKind::Date;
        if (dynamic_cast<TwoChoicePickCell*>(&cell))
            return RowKind::Choice;
        if (inputOf(cell))
            return RowKind::Text;
        return std::nullopt;
    }

    // The row's cell where a person finds it: on screen as it is, else the
    // list scrolled just far enough to show it whole.
    std::shared_ptr<ui::TableViewCell> reach(FormView& form, int row)
    {
        window()->layoutIfNeeded();
        const ui::Rect r = form.rectForRowAtIndexPath({ 0, row });
        const ui::Rect shown = form.bounds();
        // A row that is only partly visible counts as out of sight. With 0 to 600 shown, a row
        // from 580 to 640 fails the second test and is brought to the bottom edge, while a row
        // from 540 to 600 stays where it is.
        if (r.minY() < shown.minY() || r.maxY() > shown.maxY())
            form.scrollToRowAtIndexPath({ 0, row }, ui::TableViewScrollPosition::Bottom, false);
        // The list has to lay out again after the scroll, so that a row just brought in has its
        // cell when it is asked for. The result can still be null, and callers check for that.
        window()->layoutIfNeeded();
        return form.cellForRowAtIndexPath({ 0, row });
    }

    // Back to how the page first appears: nothing edits, the list at its top.
    void restore(FormView& form)
    {
        // The keyboard goes first and gets time to leave, and the offset is set last so that it
        // stands. Values typed or chosen so far are kept: the Tab pass works on what the tap pass
        // left in the row.
        ui::Keyboard::shared().dismiss();
        advance(1);
        form.setContentOffset(form.minimumContentOffset());
        window()->layoutIfNeeded();
    }

    // The input in sight: inside the list's shown area and above the keyboard's panel.
    ::testing::AssertionResult inSight(ui::View& input, FormView& form)
    {
        if (!input.window())
            return ::testing::AssertionFailure() << "the input left the window";
        ui::Rect r = input.convertRectTo(input.bounds(), nullptr);
        ui::Rect list = form.convertRectTo(form.bounds(), nullptr);
        // Both rectangles are in window coordinates, and the middle of the input decides. With the
        // list from 100 to 600, an input from 580 to 610 passes with its middle at 595, and one
        // from 590 to 620 fails at 605.
        if (r.midY() < list.minY() || r.midY() > list.maxY())
            return ::testing::AssertionFailure() << "the input is outside the list's shown area";
        auto& panel = ui::Keyboard::shared().panel();
        if (panel && panel->window() && !panel->isHidden()) {
            ui::Rect p = panel->convertRectTo(panel->bounds(), nullptr);
            // Here the whole input must be clear, with half a unit allowed for rounding: with the
            // panel's top at 500, a bottom edge at 500.5 passes and 501 fails. With no panel
            // showing, the list's area alone decides.
            if (r.maxY() > p.minY() + 0.5)
                return ::testing::AssertionFailure() << "the input is under the keyboard's panel";
        }
        return ::testing::AssertionSuccess();
    }

    // What the page's form holds for a row: a bound value, else the record it edits.
    static std::string heldValue(const DataItem& row)
    {
        auto data = DataItemFormData::formData(row);
        if (!data)
            return DataItemFormData::formValue(row);
        // An empty form value is taken as not set, so the source record answers for a field that
        // has not been changed.
        std::string held = data->getFormValue(DataItemFormData::formKey(row));
        return held.empty() ? data->getSourceString(DataItemFormData::formKey(row)) : held;
    }

    // Uses the row whose input just took the focus (or the choice row); adds failures.
    void use(FormView& form, int row, RowKind kind, ui::TableViewCell& cell, const std::string& way)
    {
        const auto item = form.dataOfIndexPath({ 0, row });
        const std::string key = DataItemFormData::formKey(*item);
        SCOPED_TRACE(
            "row " + std::to_string(row) + " \"" + DataItemFormData::cellTitle(*item) + "\" (" + key + ") by " + way);
        // Asks the form for the row's item on each call instead of keeping the one above, so the
        // answer stays right if a write puts a new item in its place.
        auto shownValue = [&] { return DataItemFormData::formValue(*form.dataOfIndexPath({ 0, row })); };
        if (kind == RowKind::Choice) {
            auto pick = uit::find<TwoChoicePickView>(cell);
            ASSERT_TRUE(pick);
            const std::string before = shownValue();
            ASSERT_TRUE(uit::tap(*pick->secondView())) << "the choice is within reach";
            // An unchanged value means the second choice was already the chosen one, so the first
            // is tapped instead. Either way the value must differ from before, whichever choice
            // the row started with.
            if (shownValue() == before)
                ASSERT_TRUE(uit::tap(*pick->firstView()));
            advance(0.5);
            EXPECT_NE(shownValue(), before) << "the choice wrote the row's value";
            EXPECT_FALSE(shownValue().empty());
            EXPECT_EQ(heldValue(*form.dataOfIndexPath({ 0, row })), shownValue()) << "the form holds the choice";
            return;
        }
        // The caller has just tapped or tabbed, so the focus itself tells where the input went. A
        // Tab that lands in another row fails here, because the focused view must lie inside this
        // row's cell.
        auto input = ui::Responder::currentFirstResponder();
        auto* view = dynamic_cast<ui::View*>(input);
        ASSERT_TRUE(view && view->isDescendantOf(&cell))
            << "the row's input has the focus; it is on "
            << (view ? view->className() + " " + view->debugState() + " at "
                           + ui::toString(view->convertRectTo(view->bounds(), nullptr))
                     : std::string("nothing"))
            << "; the row is at " << ui::toString(cell.convertRectTo(cell.bounds(), nullptr));
        // Holds the view to the end of the method. The raw pointer is used after time passes and
        // layouts run, when the cell could already have let go of it.
        auto keep = view->sharedFromThis();
        advance(0.5);
        window()->layoutIfNeeded();
        // Checked after the wait, since a scroll or reload set off by the focus could take it away
        // again.
        ASSERT_TRUE(view->isFirstResponder()) << "the row's input keeps the focus";
        EXPECT_TRUE(inSight(*view, form));
        auto* text = dynamic_cast<ui::TextInput*>(view);
        ASSERT_TRUE(text);
        // Reads the text through the concrete class. The last cast is not tested for null, so this
        // relies on the input being one of the two classes inputOf() accepts; a third kind of
        // input needs its own branch here.
        auto shownText = [&] {
            if (auto* field = dynamic_cast<ui::TextField*>(view))
                return field->text();
            return dynamic_cast<ui::TextView*>(view)->text();
        };
        if (kind == RowKind::Date) {
            // Searched for in the whole window, because the wheel is shown outside the row's cell.
            auto picker = uit::find<ui::DatePicker>(*window());
            ASSERT_TRUE(picker && uit::isVisible(*picker)) << "the wheel shows";
            const std::string before = shownText();
            // A column that is not at a bound turns; a date and time wheel may
            // stand at its earliest moment in its first columns.
            auto& keyboard = ui::Keyboard::shared();
            // Each column is tried forward, then back, and the loop stops at the first turn that
            // changes the text. A column standing at its last value does not move on the first
            // turn but does on the second; if neither writes anything, the next column is tried.
            for (int column = 0; column < 5 && shownText() == before; ++column) {
                keyboard.turnPicker(1);
                if (shownText() == before)
                    keyboard.turnPicker(-1);
                keyboard.moveToPickerColumn(1);
            }
            // By Tab the row may already stand where its bounds stop the wheel
            // (an end time pinned by the start time picked by tap).
            if (way == "tap")
                EXPECT_NE(shownText(), before) << "turning the wheel writes the row";
            // Holds for Tab as well, where an unchanged text is accepted but an empty one is not.
            EXPECT_FALSE(shownText().empty());
        } else {
            const std::string before = shownText();
            // Fields may filter what they accept, so a digit, a Chinese character and a Latin
            // letter are offered in turn until one gets in. A field that refuses digits is still
            // unchanged after "7" and is then offered "王".
            for (const char* typed : { "7", "王", "a" }) {
                text->insertText(typed);
                if (shownText() != before)
                    break;
            }
            EXPECT_NE(shownText(), before) << "typing reaches the row";
        }
        // Read before the keyboard goes, while the held value is read after. A row that writes to
        // the form only when editing ends has done so by then, and a value lost or altered on the
        // way shows up as a difference.
        const std::string shown = shownText();
        ui::Keyboard::shared().dismiss();
        advance(0.5);
        EXPECT_EQ(heldValue(*form.dataOfIndexPath({ 0, row })), shown) << "the form holds what the row shows";
    }

    // Every row of the page, by a tap and by Tab.
    void useEveryRow(ui::ViewController& page, Covered& covered, const char* name)
    {
        SCOPED_TRACE(name);
        auto form = loadedForm(page);
        // Ends the work on this page only; run() goes on to the next one. The page is then left
        // out of the tally that run() checks.
        ASSERT_TRUE(form) << "the form shows";
        ++covered.pages;
        // The walk covers section 0 and takes the count before any row is used, so it relies on
        // the form keeping its number of rows.
        const int rows = form->numberOfRowsInSection(0);
        // Row of the latest text or date input, or -1 before the first. Choice, disabled and plain
        // rows leave it alone: with text in row 0, a choice in row 1 and text in row 2, the Tab
        // into row 2 starts from row 0.
        int previousInput = -1;
        for (int row = 0; row < rows; ++row) {
            restore(*form);
            auto cell = reach(*form, row);
            if (!cell)
                continue;
            auto kind = kindOf(*cell);
            if (!kind)
                continue;
            const auto item = form->dataOfIndexPath({ 0, row });
            if (DataItemFormData::disabled(*item))
                continue;
            ++covered.rows;
            // Handled before an input is looked for, since a choice row is tapped on its choices
            // and has no part in the Tab pass.
            if (*kind == RowKind::Choice) {
                use(*form, row, *kind, *cell, "tap");
                ++covered.uses;
                continue;
            }
            auto input = inputOf(*cell);
            ASSERT_TRUE(input);
            if (uit::tap(*input)) {
                use(*form, row, *kind, *cell, "tap");
                ++covered.uses;
            } else {
                ui::Rect r = input->convertRectTo(input->bounds(), nullptr);
                // Finds what lies over the middle of the input, so the failure names the view that
                // took the tap. The loop below prints that view and its parents up to the top. The
                // failure is not fatal, and the Tab pass still runs for this row.
                ui::View* hit = window()->hitTest({ r.midX(), r.midY() });
                ADD_FAILURE() << name << " row " << row << ": a tap on the input does not reach it; it lands on "
                              << (hit ? hit->className() : std::string("nothing")) << " at " << ui::toString(r);
                for (ui::View* v = hit; v; v = v->superview())
                    std::printf("  under %s %s\n", v->className().c_str(), ui::toString(v->frame()).c_str());
            }

            // By Tab from the input row before it, that row where it first appears.
            if (previousInput >= 0) {
                restore(*form);
                // The earlier row's cell is fetched again, because the list has scrolled since
                // that row was used and may have given its cell to another row.
                auto before = reach(*form, previousInput);
                auto beforeInput = before ? inputOf(*before) : nullptr;
                if (beforeInput && beforeInput->becomeFirstResponder()) {
                    advance(0.5);
                    window()->layoutIfNeeded();
                    ui::Keyboard::shared().focusNextInput(false);
                    window()->layoutIfNeeded();
                    // The cell is looked up without scrolling to it: moving the focus must itself
                    // bring the row into sight, and a null cell means that it did not.
                    auto target = form->cellForRowAtIndexPath({ 0, row });
                    if (target) {
                        use(*form, row, *kind, *target, "tab");
                        ++covered.uses;
                    } else {
                        ADD_FAILURE() << name << " row " << row << ": tab from row " << previousInput
                                      << " does not bring it into sight";
                    }
                } else {
                    // Reached both when the earlier row has no cell or input and when its input
                    // refuses the focus.
                    ADD_FAILURE() << name << " row " << previousInput << " cannot take the focus before a tab";
                }
            }
            // Set even if the uses above failed, so the next row's Tab still starts from its
            // nearest input.
            previousInput = row;
        }
        restore(*form);
    }

    void run(const std::vector<FormPage>& pages)
    {
        // Comes before the first signIn(), so that signing in already goes against it.
        useStandin();
        Covered covered;
        std::string phone;
        for (const FormPage& p : pages) {
            // Signs in only when the account differs from the previous page's, so pages of one
            // account should stay together in the table. As listed, 22 pages need no more than
            // three sign-ins.
            if (phone != p.phone) {
                phone = p.phone;
                signIn(phone);
            }
            auto page = p.open(*this);
            // A page that does not open ends the whole run, unlike a failure inside useEveryRow(),
            // after which the loop carries on.
            ASSERT_TRUE(page) << p.name;
            useEveryRow(*page, covered, p.name);
            // Each page starts from the root, so pages do not pile up and the openers that ask for
            // the page in front do not get the one just finished.
            navigation()->popToRootViewController(false);
            advance(1);
        }
        std::printf(
            "form rows: %d pages, %d rows, %d uses by tap and tab\n", covered.pages, covered.rows, covered.uses);
        // A page is counted only once its form shows, so this holds when every listed page got
        // that far.
        EXPECT_EQ(covered.pages, int(pages.size()));
    }
};

// Table entry for a page that is opened by its class alone. The flag is captured by value, because
// the lambda outlives this call.
template <class T> std::function<std::shared_ptr<ui::ViewController>(FormRowsTest&)> page(bool withNavBar = false)
{
    return [withNavBar](FormRowsTest& t) { return t.openPage<T>(withNavBar); };
}

// Table entry for a page that has its own opening function. The opener is copied into the entry
// and runs later, so a shownPage() inside it gives the page in front at that moment.
template <class Opener> std::function<std::shared_ptr<ui::ViewController>(FormRowsTest&)> by(Opener opener)
{
    return [opener](FormRowsTest& t) { return t.openBy(opener); };
}

// Table entry for one of the four student record pages; any step other than 1 to 3 opens the
// fourth.
std::function<std::shared_ptr<ui::ViewController>(FormRowsTest&)> studentRecord(int step)
{
    return [step](FormRowsTest& t) -> std::shared_ptr<ui::ViewController> {
        // Set as the page opens and not while the table is built, because the openers below
        // receive only the presenting page and no student id.
        UserInfo::setStudentId("5001");
        switch (step) {
        case 1:
            return t.openBy([] {
                return BabyFileViewControllerStep1::openChildDetailViewControllerStep1(
                    ControllerPresenter::frontmostPage());
            });
        case 2:
            return t.openBy([] {
                return BabyFileViewControllerStep2::openBabyFileViewControllerStep2(
                    ControllerPresenter::frontmostPage());
            });
        case 3:
            return t.openBy([] {
                return BabyFileViewControllerStep3::openBabyFileViewControllerStep3(
                    ControllerPresenter::frontmostPage());
            });
        default:
            return t.openBy([] {
                return BabyFileViewControllerStep4::openBabyFileViewControllerStep4(
                    ControllerPresenter::frontmostPage());
            });
        }
    };
}

TEST_F(FormRowsTest, EveryRowOfEveryFormPageWorksWhereItFirstAppears)
{
    using namespace demo;
    // Entries are grouped by account, which run() depends on to avoid extra sign-ins. A new form
    // page belongs in its account's group, through page() if its class is enough or by() if it
    // needs arguments.
    run({
        { "学生档案 1", kTeacherWangPhone, studentRecord(1) },
        { "学生档案 2", kTeacherWangPhone, studentRecord(2) },
        { "学生档案 3", kTeacherWangPhone, studentRecord(3) },
        { "学生档案 4", kTeacherWangPhone, studentRecord(4) },
        { "成长记录", kTeacherWangPhone,
            by([] { return LogPublishViewController::openLogPublishViewController(shownPage(), "5001"); }) },
        { "发布食谱", kTeacherWangPhone,
            by([] { return RecipePublishViewController::openRecipePublishViewController(shownPage()); }) },
        { "群发消息", kTeacherWangPhone,
            by([] { return ShortCutSendMsgViewController::openTextMsgSender(shownPage()); }) },
        { "个人资料", kTeacherWangPhone, page<PersonalDataViewController>(true) },
        { "免打扰时段", kTeacherWangPhone, page<ChooseTimeViewController>() },
        { "修改密码", kTeacherWangPhone, page<ChangePasswordViewController>(true) },
        { "添加联系人", kTeacherWangPhone, page<AddContactViewController>() },
        { "发布活动", kHeadmasterPhone,
            by([] { return PublishActivityViewController::openPublishActivityViewController(shownPage(), 1); }) },
        { "保险邀请", kHeadmasterPhone, page<InsuranceInviteViewController>() },
        { "完善资料", kHeadmasterPhone, by([] {
             return PerfectDataViewController::openWithPerfectDataViewController(shownPage(), 1, "13912345678");
         }) },
        { "基本信息", kProviderPhone, page<BasicInfoViewController>() },
        { "身份认证", kProviderPhone, page<IDIdentifyViewController>() },
        { "机构认证", kProviderPhone, page<ProviderIdentifyViewController>() },
        { "机构广告", kProviderPhone, page<ProviderAdViewController>() },
        { "直播", kProviderPhone, page<AddLiveListViewController>(true) },
        { "复制课程", kProviderPhone,
            by([] { return CourseCopyViewController::openCopyCourse(shownPage(), "6501"); }) },
        { "添加老师", kProviderPhone,
            by([] { return TeacherAddViewController::openWidthCourseId(shownPage(), "6501"); }) },
        { "添加家长", kProviderPhone, by([] {
             return ParentAddViewController::openWidthCourseId(shownPage(), "6501", "少儿创意美术", "6704", "陈乐乐");
         }) },
    });
}

} // namespace
