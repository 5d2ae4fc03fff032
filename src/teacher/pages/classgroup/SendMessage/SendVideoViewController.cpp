#include "SendVideoViewController.h"

#include "shared/pages/media/AddVideoGridView.h"

void SendVideoViewController::viewDidLoad()
{
    SendMessageViewController::viewDidLoad();
    setMessage("请添加视频");
    setType(2);
    installMediaView(AddVideoGridView::create(), 1);
}

bool SendVideoViewController::urlsMatchMedia() const
{
    auto grid = std::dynamic_pointer_cast<AddVideoGridView>(mediaView());
    return grid && grid->videoUrl() == urls();
}
