#include "SendPhotoViewController.h"

#include "shared/pages/media/AddMediaGridView.h"

void SendPhotoViewController::viewDidLoad()
{
    SendMessageViewController::viewDidLoad();
    setMessage("请添加图片");
    setType(1);
    installMediaView(AddFourImageGridView::create(), kMaxPictures);
}
