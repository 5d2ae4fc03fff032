#include "UIGifImageView.h"

#include "kit/category/NSString+Misc.h"

#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ViewTimer.h"

UIGifImageView::UIGifImageView(const ui::Rect& frame)
    : ui::View(frame)
{
}

UIGifImageView::~UIGifImageView()
{
    stop();
}

std::shared_ptr<UIGifImageView> UIGifImageView::initWithFrameData(const ui::Rect& frame, const std::string& data)
{
    auto view = std::make_shared<UIGifImageView>(frame);
    view->start(data.empty() ? nullptr : ui::Image::decode(data));
    return view;
}

std::shared_ptr<UIGifImageView> UIGifImageView::initWithFrameFilePath(
    const ui::Rect& frame, const std::string& filePath)
{
    // A plain path is read as a file path (as an address it would have no
    // scheme and name no file); an address given here still works.
    if (filePath.rfind("file://", 0) == 0)
        return initWithFrameFileURL(frame, filePath);
    auto bytes = os::file::read(filePath);
    return initWithFrameData(frame, bytes ? *bytes : std::string());
}

std::shared_ptr<UIGifImageView> UIGifImageView::initWithFrameFileURL(const ui::Rect& frame, const std::string& fileURL)
{
    static constexpr std::string_view kScheme = "file://";
    if (fileURL.compare(0, kScheme.size(), kScheme) != 0)
        return initWithFrameData(frame, std::string());
    auto path = NSStringMisc::urlDecoding(std::string_view(fileURL).substr(kScheme.size()));
    return initWithFrameFilePath(frame, path.value_or(std::string()));
}

void UIGifImageView::start(ui::ImagePtr gif)
{
    gif_ = std::move(gif);
    if (gif_)
        count_ = gif_->frames().empty() ? 1 : gif_->frames().size();
    if (count_ == 0)
        return;
    // A picture of one frame has nothing to step through.
    if (count_ > 1)
        timer_ = ui::ViewTimer::start(
            *this, kFrameInterval, os::bindWeak(this, [](UIGifImageView& self) { self.play(); }));
    play();
}

void UIGifImageView::play()
{
    if (count_ == 0 || stopped_)
        return;
    index_ = (index_ + 1) % count_;
    ui::ImagePtr frame = gif_->frames().empty() ? gif_ : gif_->frames()[index_];
    layer().contents = frame;
    layer().contentsScale = frame->scale();
    setNeedsDisplay();
}

void UIGifImageView::stop()
{
    if (timer_) {
        timer_->invalidate();
        timer_ = nullptr;
    }
}

void UIGifImageView::willMoveToSuperview(ui::View* newSuperview)
{
    // Taken off its parent, the animation ends for good.
    if (!newSuperview && superview()) {
        stop();
        stopped_ = true;
    }
    ui::View::willMoveToSuperview(newSuperview);
}
