#include "SquarePublishViewController.h"

#include "shared/api/ApiSquare.h"
#include "shared/util/LoginGate.h"

PublishFormViewController::Form SquarePublishViewController::form() const
{
    Form form;
    form.title = "发布到广场";
    form.maxWords = kSquareMaxWords;
    form.placeholder = "说点什么吧...";
    form.uploadType = kSquareUploadType;
    form.gapsAround = true;
    form.emptyTip = "文字或图片,至少填一个";
    form.loginGate = &LoginGate::checkLogin;
    return form;
}

void SquarePublishViewController::submitData()
{
    auto post = checkedPost();
    if (!post)
        return;
    sendPost(kSquarePublishSuccessNotify,
        [item = post->item](ApiCallback done) { ApiSquare::saveSquare(item, std::move(done)); });
}
