#include "SendMessageViewController.h"

#include "kit/data/model/DataItem.h"
#include "kit/data/model/DataResult.h"
#include "kit/net/DataCenter.h"
#include "kit/tips/Tips.h"
#include "kit/util/StringLinesUtil.h"
#include "kit/view/UIPlaceHolderTextView.h"
#include "platform/os/WeakSelf.h"
#include "shared/api/ApiClassGroup.h"
#include "shared/datamodel/MediaItem.h"
#include "shared/pages/media/AddMediaGridView.h"
#include "shared/util/SaveReply.h"
#include "shared/view/LaceView.h"

#include "platform/os/Environment.h"
#include "platform/os/NotificationCenter.h"
#include "platform/ui/Color.h"
#include "platform/ui/Font.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

namespace {

constexpr double kTextLeft = 12;
constexpr double kTextTop = 15;
constexpr double kGridGap = 8;
constexpr double kLaceHeight = 15;
// The gaps above the text (12), between text and grid (8) and under the grid (16).
constexpr double kContentGaps = 36;

} // namespace

SendMessageViewController::~SendMessageViewController() = default;

void SendMessageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("班级圈");
    const auto size = view()->bounds().size;

    scrollView_ = std::make_shared<ui::ScrollView>(ui::Rect { 0, 0, size.width, size.height });
    scrollView_->setShowsHorizontalScrollIndicator(false);
    scrollView_->setShowsVerticalScrollIndicator(false);
    scrollView_->setContentSize(size);
    view()->addSubview(scrollView_);

    contentArea_ = ui::View::create({ 0, 0, size.width, 120 });
    contentArea_->setBackgroundColor(ui::Color::white());
    scrollView_->addSubview(contentArea_);

    const double textHeight = StringLinesUtil::heightForLineNum(4, kTextFontSize) + 2;
    textView_ = UIPlaceHolderTextView::initWithFrame({ kTextLeft, kTextTop, size.width - 2 * kTextLeft, textHeight });
    textView_->setFont(ui::Font::systemFont(kTextFontSize));
    textView_->setTextColor(ui::Color::hex(0x333333));
    textView_->setBackgroundColor(ui::Color::white());
    textView_->setPlaceholder("说点什么吧");
    contentArea_->addSubview(textView_);

    laceView_ = LaceView::initWithFrame({ 0, 0, ui::Screen::kWidth, kLaceHeight });
    contentArea_->addSubview(laceView_);

    showRightBar("发送", 15);
    registerForKeyboardNotifications();
    // A save answered by the end of the session never answers the page: the
    // page stays under the login page with its text and media, and "发送"
    // works again once the user has signed in.
    observe(DataCenter::kPleaseRelogin,
        os::bindWeak(this, [](SendMessageViewController& self, const os::Notification&) { self.sending_ = false; }));
}

void SendMessageViewController::installMediaView(const std::shared_ptr<AddMediaGridView>& grid, int maxCount)
{
    mediaView_ = grid;
    auto f = grid->frame();
    f.origin.y = textView_->frame().origin.y + textView_->frame().size.height + kGridGap;
    grid->setFrame(f);
    grid->setUploadType(5);
    grid->setMyDelegate(os::sharedSelf(this));
    grid->setMaxCount(maxCount);
    contentArea_->addSubview(grid);
    onResizeAddMediaGridView(*grid);
}

void SendMessageViewController::onResizeAddMediaGridView(AddMediaGridView& grid)
{
    if (!contentArea_ || !textView_ || !laceView_)
        return;
    auto area = contentArea_->frame();
    area.size.height
        = textView_->frame().size.height + grid.frame().size.height + laceView_->frame().size.height + kContentGaps;
    contentArea_->setFrame(area);
    auto lace = laceView_->frame();
    lace.origin.y = area.size.height - lace.size.height;
    laceView_->setFrame(lace);
}

void SendMessageViewController::onKeyboardWillShow(double keyboardHeight)
{
    const auto size = view()->bounds().size;
    auto f = scrollView_->frame();
    f.size.height = size.height - keyboardHeight;
    scrollView_->setFrame(f);
    scrollView_->setContentSize({ size.width, contentArea_->frame().size.height });
}

void SendMessageViewController::onKeyboardWillHidden()
{
    const auto size = view()->bounds().size;
    scrollView_->setContentSize(size);
    auto f = scrollView_->frame();
    f.size.height = size.height;
    scrollView_->setFrame(f);
}

bool SendMessageViewController::urlsMatchMedia() const
{
    if (!mediaView_)
        return false;
    return mediaView_->uploadedUrls() == urls_;
}

void SendMessageViewController::onRightBar()
{
    if (sending_ || !mediaView_ || mediaView_->isUploading())
        return;
    if (!urls_.empty() && !urlsMatchMedia())
        urls_.clear();
    if (urls_.empty()) {
        mediaView_->requestUrls();
        return;
    }
    const std::string content = textView_->text();
    Tips::showTips("发送中...");
    sending_ = true;
    ApiClassGroup::saveClassMsgWithType(type_, urls_, content,
        os::bindWeak(
            this, [](SendMessageViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                self.sending_ = false;
                if (SaveReply::announce(result, "SendMessageSuccessNotify"))
                    self.closeViewController();
            }));
}

void SendMessageViewController::onMediaUrls(const std::string& urls)
{
    if (urls.empty()) {
        Tips::showTipsAutoHidden(message_);
        return;
    }
    urls_ = urls;
    onRightBar();
}

void SendMessageViewController::closeViewController(bool animated)
{
    BaseViewController::closeViewController(animated);
    Tips::hiddenAllTips();
}
