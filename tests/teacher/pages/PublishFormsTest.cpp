// The three pages that publish a text with pictures (a square post, a meal
// plan, a growth record) share one form: each keeps its own rows, limits,
// tips, login gate and what it sends, checked here side by side.

#include "shared/pages/growth/LogPublishViewController.h"
#include "shared/pages/growth/LogViewController.h"
#include "shared/pages/square/SquarePublishViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePickerViewController.h"
#include "teacher/pages/index/schoolrecipe/RecipePublishViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/listview/SectionData.h"
#include "shared/api/ApiPaths.h"
#include "shared/datamodel/DataItem+FormData.h"
#include "shared/datamodel/FormData.h"
#include "shared/form/view/FormView.h"
#include "shared/util/UserInfo.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/NavigationController.h"

#include "support/PageTest.h"
#include "support/TipsTesting.h"

#include <functional>
#include <string>
#include <vector>

namespace {

using testing_support::ScriptedService;
using testing_support::shownTip;

// Describes one publishing page as data, so that the same test bodies can run over the square
// post, the meal plan and the growth record. The tests open a page through its case, compare the
// form's rows and limits with the expected values, or fill the form, publish, and compare the tip,
// the request and the notice. A difference between the pages belongs in this table, not in a
// branch of a test.
struct PageCase {
    const char* name;
    std::function<std::shared_ptr<PublishFormViewController>()> open;
    // Takes the shared base type, as the pages name their publish method differently; the function
    // casts to the page that `open` of the same case creates.
    std::function<void(PublishFormViewController&)> publish;
    const char* savePath;
    // Expected once after a successful send, and not at all when the post is refused or gated.
    const char* notify;
    const char* title;
    // The form's rows: "key:cell type", "gap" for a gap row.
    std::vector<std::string> rows;
    const char* textTitle;
    const char* placeholder;
    std::int32_t maxWords;
    std::int32_t uploadType;
    const char* emptyTip;
    // When true, a signed-out user's post is stopped before it is sent; when false, it is sent all
    // the same.
    bool needsLogin;
};

class PublishFormsTest : public testing_support::PageTest {
protected:
    PublishFormsTest() { signIn(testing_support::demo::kTeacherWangPhone); }
    ~PublishFormsTest() override
    {
        // The condition never holds, so this waits out the full 2.0, giving work still pending
        // from the last page time to finish before the base fixture is destroyed.
        waitFor([] { return false; }, 2.0);
    }

    static std::vector<PageCase> pages()
    {
        // Both tests loop over this list, so a new entry is covered by both. `open` and `publish`
        // of an entry must name the same page type, or the static_cast is invalid.
        return {
            { "square",
                [] { return BaseViewController::showBaseViewController<SquarePublishViewController>(shownPage()); },
                [](PublishFormViewController& p) { static_cast<SquarePublishViewController&>(p).submitData(); },
                ApiPath::square::saveSquare, SquarePublishViewController::kSquarePublishSuccessNotify, "发布到广场",
                { "gap", "messageContent:4", "gap", "imgUrls:3", "gap" }, "", "说点什么吧...", 200, 1,
                "文字或图片,至少填一个", true },
            { "recipe", [] { return RecipePublishViewController::openRecipePublishViewController(shownPage()); },
                [](PublishFormViewController& p) { static_cast<RecipePublishViewController&>(p).onPublish(); },
                ApiPath::recipe::saveRecipeMsg, RecipePickerViewController::kRecipePublishSuccessNotify, "发布食谱",
                { "messageContent:4", "imgUrls:3", "gap" }, "", "编辑内容......", 500, 6, "文字或图片,至少填一个",
                true },
            { "growth", [] { return LogPublishViewController::openLogPublishViewController(shownPage(), "5001"); },
                [](PublishFormViewController& p) { static_cast<LogPublishViewController&>(p).onPublished(); },
                ApiPath::growth::sendGrowthRecord, LogViewController::kPublishNotify, "发布成长记录",
                { "messageContent:4", "imgUrls:3", "classFlag:9", "gap" }, "正文", "编辑内容......", 500, 7,
                "文字和图片至少应填一项", false },
        };
    }

    std::shared_ptr<PublishFormViewController> openPage(const PageCase& page) { return openWith(page.open); }
};

TEST_F(PublishFormsTest, EachPageKeepsItsRowsLimitsAndTitle)
{
    for (const auto& page : pages()) {
        SCOPED_TRACE(page.name);
        auto form = openPage(page);
        ASSERT_TRUE(form);
        EXPECT_EQ(form->title(), page.title);
        EXPECT_TRUE(form->editToolbar());
        std::vector<std::string> rows;
        auto items = form->formView()->formSection()->listData();
        for (std::size_t i = 0; i < items->getItemsCount(); ++i) {
            const DataItem& row = *items->getItem(i);
            // A gap row has no key, type or limits to compare; only its position among the rows
            // counts.
            if (DataItemFormData::isSection(row)) {
                rows.push_back("gap");
                continue;
            }
            // The picture row, for example, becomes "imgUrls:3", the notation used in PageCase.
            rows.push_back(DataItemFormData::formKey(row) + ":" + std::to_string(DataItemFormData::cellType(row)));
            // These checks are skipped if the row is absent, but the comparison of the whole list
            // below then fails.
            if (DataItemFormData::formKey(row) == "messageContent") {
                EXPECT_EQ(DataItemFormData::cellTitle(row), page.textTitle);
                EXPECT_EQ(DataItemFormData::placeholder(row), page.placeholder);
                EXPECT_EQ(DataItemFormData::inputMaxCnWordsCount(row), page.maxWords);
            }
            if (DataItemFormData::formKey(row) == "imgUrls")
                EXPECT_EQ(DataItemFormData::uploadImageType(row), page.uploadType);
        }
        // Compares order and number as well as content, so a moved or extra gap fails too.
        EXPECT_EQ(rows, page.rows);
        // Back to the root, so that the next page opens from the same starting point.
        navigation()->popToRootViewController(false);
        settle();
    }
}

// Every page against every kind of post: none, blanks only, pictures only,
// a text with blanks around it, and a signed-out user. The form keeps its
// values trimmed, so a text of blanks is no text on every page.
TEST_F(PublishFormsTest, EachPageRefusesSendsAndGatesAsItsOwn)
{
    struct PostCase {
        const char* name;
        const char* text;
        const char* pictures;
        bool signedIn;
        // Holds for the three pages alike, as it depends on the post being empty. Being stopped
        // for lack of a login depends on the page and is worked out in the loop.
        bool refused;
        // What should reach the service after trimming: "  周五午餐：饺子 " is sent without its outer
        // blanks.
        const char* sentText;
        const char* sentPictures;
    };
    const PostCase posts[] = {
        { "nothing", "", "", true, true, "", "" },
        { "blanks", "  \n ", "", true, true, "", "" },
        { "pictures", "", " http://127.0.0.1/img/a.png,http://127.0.0.1/img/b.png ", true, false, "",
            "http://127.0.0.1/img/a.png,http://127.0.0.1/img/b.png" },
        { "text", "  周五午餐：饺子 ", "", true, false, "周五午餐：饺子", "" },
        { "signed out", "周五午餐", "", false, false, "周五午餐", "" },
    };
    for (const auto& page : pages()) {
        for (const auto& post : posts) {
            SCOPED_TRACE(std::string(page.name) + " / " + post.name);
            // The last post of each page signs the user out, so the first post of the next page
            // has to sign in again.
            if (post.signedIn && !UserInfo::hasLogined())
                signIn(testing_support::demo::kTeacherWangPhone);
            auto form = openPage(page);
            ASSERT_TRUE(form);
            // Signs out after the form is open, so it is publishing, not opening, that meets the
            // missing login.
            if (!post.signedIn)
                UserInfo::setUserLogout();
            // A fresh counter and observer for each post, so a count of 1 can only come from this
            // round.
            int announced = 0;
            auto token = os::Environment::current().notificationCenter().addObserver(
                page.notify, nullptr, [&announced](const os::Notification&) { ++announced; });
            // The save path is used again for each post of a page, so earlier traffic and the
            // earlier reply are dropped before this round's reply is scripted.
            service().clear();
            service().unscript(page.savePath);
            service().reply(page.savePath, R"({"result":true,"message":"发布成功"})");
            // Written straight into the form's data, without typing, with the blanks still around
            // the text.
            form->formData()->setString(post.text, "messageContent");
            form->formData()->setString(post.pictures, "imgUrls");
            page.publish(*form);

            // For the signed-out post this is true on the square and recipe pages and false on the
            // growth page, where the post must go out.
            const bool gated = !post.signedIn && page.needsLogin;
            // Read before settle(), because the success message later replaces the progress tip.
            // For a gated post no tip is checked.
            if (post.refused)
                EXPECT_EQ(shownTip(), page.emptyTip);
            else if (!gated)
                EXPECT_EQ(shownTip(), "处理中，请稍等...");
            settle();
            auto sent = service().sent(page.savePath);
            // A stopped post leaves no trace: no request, no notice, and the form still on top
            // with what was entered.
            if (post.refused || gated) {
                EXPECT_TRUE(sent.empty());
                EXPECT_EQ(announced, 0);
                EXPECT_EQ(navigation()->topViewController(), form);
            } else {
                // Fatal, since sent[0] is read next; a failure here ends the test for the
                // remaining posts and pages too.
                ASSERT_EQ(sent.size(), 1u);
                EXPECT_EQ(ScriptedService::field(sent[0], "messageContent"), post.sentText);
                EXPECT_EQ(ScriptedService::field(sent[0], "imgUrls"), post.sentPictures);
                // This text comes from the scripted reply, so it shows that the page passes on the
                // service's message.
                EXPECT_EQ(shownTip(), "发布成功");
                // The notice and the closing of the page are checked only once the animation time
                // has passed.
                advance(kAnimationSeconds);
                EXPECT_EQ(announced, 1);
                EXPECT_NE(navigation()->topViewController(), form);
            }
            navigation()->popToRootViewController(false);
            settle();
            // Lets time pass so that the next round's shownTip() reads its own tip, not one left
            // from this post.
            advance(3.0);
        }
    }
}

} // namespace
