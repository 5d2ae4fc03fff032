// The form model: binding, loading, editing, the required check with its
// messages, the change check against the loaded values, and server texts.
#include "shared/datamodel/FormData.h"

#include "kit/data/model/DataItem.h"
#include "kit/tips/UIConfirmView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Window.h"
#include "shared/datamodel/DataItem+FormData.h"

#include "support/EnvironmentTest.h"

#include <memory>
#include <string>

namespace {

// Works on a fresh FormData and a key window for each test. Binding a key sets up a field,
// setupSourceData loads a record into the bound fields, and setString edits a value, after which
// the form is asked for its post item, its changes or its messages. The required and error checks
// both return a result and raise an alert, which alertShown() reads back. An alert stays up until
// hideConfirm() is called, so tests hide one before provoking the next.
class FormDataTest : public testing_support::EnvironmentTest {
protected:
    FormDataTest()
    {
        window_ = ui::Window::create();
        window_->makeKeyAndVisible();
    }

    // The message of the alert on screen, "" when none.
    static std::string alertShown()
    {
        auto alert = UIConfirmView::currentConfirm();
        return alert ? alert->message() : std::string();
    }

    std::shared_ptr<FormData> form_ = FormData::init();
    std::shared_ptr<ui::Window> window_;
};

TEST_F(FormDataTest, LoadingFillsBoundFieldsFromTheirSourceKeys)
{
    // With two arguments the form key is also the source key; with three, the middle one names the
    // source key. An empty message makes the field optional.
    form_->bindKey("realName", "请输入学生姓名").bindKey("image", "headImgUrl", "").bindKey("age", "");
    form_->setupSourceData(DataItem::fromDictionary(
        { { "realName", "王小明" }, { "headImgUrl", "http://x/h.jpg" }, { "age", 6 }, { "classId", "c1" } }));

    EXPECT_EQ(form_->getFormValue("realName"), "王小明");
    EXPECT_EQ(form_->getFormValue("image"), "http://x/h.jpg");
    EXPECT_EQ(form_->getFormValue("age"), "6") << "numbers read as their text";
    EXPECT_FALSE(form_->dataHasChanged());
    EXPECT_EQ(form_->getSourceString("classId"), "c1") << "unbound keys stay in the source";
    auto post = form_->getPostItem();
    // Four values are loaded but three keys are bound. The post item has only those, under their
    // form keys, so headImgUrl goes out as image.
    EXPECT_EQ(post->size(), 3u);
    EXPECT_FALSE(post->hasKey("classId"));
    EXPECT_FALSE(post->hasKey("headImgUrl"));
    EXPECT_EQ(post->getString("image"), "http://x/h.jpg");
}

TEST_F(FormDataTest, ARecordWithoutABoundKeyPostsAnEmptyText)
{
    form_->bindKey("phone", "");
    form_->setupSourceData(DataItem::fromDictionary({ { "name", "x" } }));
    // A bound key is posted even when the loaded record lacks it, so the receiver sees an empty
    // text and not a missing field.
    auto post = form_->getPostItem();
    ASSERT_TRUE(post->hasKey("phone"));
    EXPECT_EQ(post->getString("phone"), "");
}

TEST_F(FormDataTest, SettingTrimsAndWritesTheSourceUnderItsSourceKey)
{
    form_->bindKey("image", "headImgUrl", "");
    form_->setString("  http://y  ", "image");
    EXPECT_EQ(form_->getFormValue("image"), "http://y");
    EXPECT_EQ(form_->getSourceString("headImgUrl"), "http://y");
    EXPECT_FALSE(form_->getSourceData()->hasKey("image"));

    // A missing value and an empty one differ: nullopt leaves the field as it was, while "" clears
    // it.
    form_->setString(std::nullopt, "image");
    EXPECT_EQ(form_->getFormValue("image"), "http://y") << "a missing value changes nothing";
    form_->setString("", "image");
    EXPECT_EQ(form_->getFormValue("image"), "");
    EXPECT_EQ(form_->getSourceString("headImgUrl"), "") << "clearing empties the source too";

    // An edit under an unbound key reaches the source data but is left out of the post item.
    form_->setString("v", "unbound");
    EXPECT_EQ(form_->getSourceString("unbound"), "v");
    EXPECT_FALSE(form_->getPostItem()->hasKey("unbound"));
}

TEST_F(FormDataTest, EditingBackToTheLoadedValueIsNoChange)
{
    form_->bindKey("name", "");
    form_->setupSourceData(DataItem::fromDictionary({ { "name", "李" } }));
    form_->setString("李华", "name");
    EXPECT_TRUE(form_->dataHasChanged());
    // The change check compares values and does not remember that an edit took place. The trailing
    // space is trimmed first, so the text equals the loaded one again.
    form_->setString("李 ", "name");
    EXPECT_FALSE(form_->dataHasChanged());
}

TEST_F(FormDataTest, SyncMovesTheLoadedValueWithTheCurrentOne)
{
    form_->bindKey("courseIds", "");
    form_->setupSourceData(DataItem::create());
    // Unlike setString, this also replaces the value that changes are measured against, so the
    // form still counts as unchanged.
    form_->syncString("1,2,3", "courseIds");
    EXPECT_EQ(form_->getFormValue("courseIds"), "1,2,3");
    EXPECT_FALSE(form_->dataHasChanged());
    form_->syncString("", "courseIds");
    EXPECT_EQ(form_->getFormValue("courseIds"), "1,2,3") << "an empty value is ignored";
}

TEST_F(FormDataTest, RequiredCheckShowsOnlyTheFirstEmptyFieldsMessage)
{
    // The order of binding is the order of the required check. Both required fields are empty at
    // first, but only the message of realName appears.
    form_->bindKey("realName", "请输入学生姓名").bindKey("startDate", "请选择开始日期").bindKey("remark", "");
    form_->setString("   ", "realName");
    EXPECT_TRUE(form_->hasEmptyValue());
    EXPECT_EQ(alertShown(), "请输入学生姓名") << "white space alone is empty";
    UIConfirmView::hideConfirm();

    form_->setString("王", "realName");
    EXPECT_TRUE(form_->hasEmptyValue());
    EXPECT_EQ(alertShown(), "请选择开始日期");
    UIConfirmView::hideConfirm();

    form_->setString("2016-05-03", "startDate");
    EXPECT_FALSE(form_->hasEmptyValue());
    EXPECT_EQ(alertShown(), "");
    EXPECT_TRUE(form_->isRequired("realName"));
    EXPECT_FALSE(form_->isRequired("remark"));
    EXPECT_FALSE(form_->isRequired(""));
}

TEST_F(FormDataTest, BindingAgainMovesARequiredFieldToTheEndAndEmptiesIt)
{
    form_->bindKey("a", "请填A").bindKey("b", "请填B");
    form_->setupSourceData(DataItem::fromDictionary({ { "a", "1" }, { "b", "" } }));
    // The second binding drops the loaded "1" and puts a behind b. Both fields are now empty, so b
    // is the first to be reported.
    form_->bindKey("a", "请填A");
    EXPECT_EQ(form_->getFormValue("a"), "");
    EXPECT_TRUE(form_->hasEmptyValue());
    EXPECT_EQ(alertShown(), "请填B") << "a moved behind b in the check order";
    UIConfirmView::hideConfirm();

    // Passing nullopt is not the same as passing "", which binds a field as optional.
    form_->bindKey("b", std::nullopt);
    EXPECT_TRUE(form_->isRequired("b")) << "bound again without a message it keeps its message";
    form_->setString("x", "b");
    // Now b is filled, and a has been empty since it was bound again, so a is reported.
    EXPECT_TRUE(form_->hasEmptyValue());
    EXPECT_EQ(alertShown(), "请填A");
}

TEST_F(FormDataTest, ChangingThePostItemLeavesTheFormAlone)
{
    form_->bindKey("name", "");
    form_->setString("张", "name");
    // The post item is a separate copy, so a caller may add to it or alter it before sending
    // without touching the form.
    auto post = form_->getPostItem();
    post->setString("变", "name");
    EXPECT_EQ(form_->getFormValue("name"), "张");
}

TEST_F(FormDataTest, ServerTextsComeAndGoWithEdits)
{
    form_->bindKey("phone", "请输入手机号").bindKey("name", "");
    // The first item holds the normal hints and the second the errors. Hints are trimmed on the
    // way in.
    form_->setupServerTips(*DataItem::fromDictionary({ { "name", " 请用真名 " } }),
        *DataItem::fromDictionary({ { "phone", "号码已注册" }, { "other", "x" } }));
    EXPECT_EQ(form_->getNormalMessage("name").value_or(""), "请用真名");
    EXPECT_EQ(form_->getErrorMessage("phone").value_or(""), "号码已注册");
    EXPECT_TRUE(form_->hasErrorValue());
    EXPECT_EQ(alertShown(), "号码已注册");
    UIConfirmView::hideConfirm();

    // Editing a field drops the server's error for it.
    form_->setString("13800000001", "phone");
    EXPECT_FALSE(form_->getErrorMessage("phone").has_value() && *form_->getErrorMessage("phone") == "号码已注册");
    EXPECT_EQ(form_->getErrorMessage("phone").value_or(""), "请输入手机号") << "loaded empty and required";
    // The required message still returned for phone does not count as an error here; with the
    // server's text gone the check passes and raises no alert.
    EXPECT_FALSE(form_->hasErrorValue());
    EXPECT_FALSE(form_->getErrorMessage("").has_value());
}

TEST_F(FormDataTest, ClearSaveKeyForgetsEverything)
{
    form_->bindKey("a", "请填A");
    form_->setString("1", "a");
    form_->clearSaveKey();
    EXPECT_FALSE(form_->isBound("a"));
    EXPECT_TRUE(form_->getPostItem()->isEmpty());
    // With the bindings gone no required field is left to be found empty.
    EXPECT_FALSE(form_->hasEmptyValue());
}

TEST_F(FormDataTest, ReadingEndsEditingSoTheLastTypingCounts)
{
    form_->bindKey("name", "请输入姓名");
    // The row is shared with the form: what the delegate writes into it later is what getFormValue
    // returns.
    auto row = form_->itemWithFormKey("name");
    // An input that writes its text when it loses the focus, as the cells do.
    struct WritesOnEnd : ui::TextFieldDelegate {
        DataItemPtr row;
        void textFieldDidEndEditing(ui::TextField& field) override
        {
            DataItemFormData::setFormValue(*row, field.text());
        }
    };
    auto delegate = std::make_shared<WritesOnEnd>();
    delegate->row = row;
    auto input = ui::TextField::create({ 0, 0, 100, 30 });
    input->setDelegate(delegate);
    // The field goes into the key window before it is asked to take the focus.
    window_->addSubview(input);
    ASSERT_TRUE(input->becomeFirstResponder());
    input->insertText("写完了");
    EXPECT_EQ(form_->getFormValue("name"), "") << "nothing written before editing ends";
    // This check ends editing before it looks at the values, which makes the delegate write the
    // typed text into the row. Without that step the required field would be reported empty
    // although the user had filled it in.
    EXPECT_FALSE(form_->hasEmptyValue());
    EXPECT_EQ(form_->getFormValue("name"), "写完了");
}

} // namespace
