#include "RecipePublishViewController.h"

#include "RecipePickerViewController.h"

#include "shared/api/ApiRecipe.h"
#include "teacher/pages/login/HomeLoginViewController.h"

std::shared_ptr<RecipePublishViewController> RecipePublishViewController::openRecipePublishViewController(
    const std::shared_ptr<ui::ViewController>& from)
{
    return showBaseViewControllerWithNavBar<RecipePublishViewController>(from);
}

PublishFormViewController::Form RecipePublishViewController::form() const
{
    Form form;
    form.title = "发布食谱";
    form.maxWords = kRecipeMaxWords;
    form.placeholder = "编辑内容......";
    form.uploadType = kRecipeUploadType;
    form.emptyTip = "文字或图片,至少填一个";
    form.loginGate = [](const std::shared_ptr<ui::ViewController>&) { return HomeLoginViewController::checkLogin(); };
    return form;
}

void RecipePublishViewController::onPublish()
{
    auto post = checkedPost();
    if (!post)
        return;
    sendPost(RecipePickerViewController::kRecipePublishSuccessNotify,
        [text = post->text, pictures = post->pictures](
            ApiCallback done) { ApiRecipe::saveRecipeMsg(text, pictures, std::move(done)); });
}
