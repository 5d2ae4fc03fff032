#include "SearchReaultViewController.h"

#include "CoursewareTagGridView.h"

#include "platform/os/WeakSelf.h"
#include "shared/pages/courseware/view/CoursewareLook.h"

#include "kit/data/model/DataResult.h"
#include "kit/net/DataSilentLoader.h"
#include "kit/tips/Tips.h"
#include "shared/api/ApiDict.h"
#include "shared/util/ViewUtil.h"

#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

namespace {
constexpr std::int32_t kSearchTagDict = 22;
} // namespace

void SearchReaultViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle("课件搜索");
    creatSearchResultView();
    loadSearchResultData();
}

void SearchReaultViewController::creatSearchResultView()
{
    const ui::Rect bounds = view()->bounds();
    scrollView_ = ui::ScrollView::create(bounds);
    scrollView_->setBackgroundColor(ui::Color::white());
    view()->addSubview(scrollView_);
    hintLabel_ = ViewUtil::labelBlack(12);
    hintLabel_->setText("在这里可以搜索到");
    hintLabel_->setTextColor(CoursewareLook::colour("#cccccc"));
    hintLabel_->setTextAlignment(ui::TextAlignment::Center);
    hintLabel_->sizeToFit();
    hintLabel_->setFrame({ 0, 10, bounds.size.width, hintLabel_->frame().size.height });
    scrollView_->addSubview(hintLabel_);
    tagGrid_ = CoursewareTagGridView::create(
        { 0, hintLabel_->frame().maxY() + 10, bounds.size.width, bounds.size.height - 40 });
    tagGrid_->setViewController(os::sharedSelf(this));
    scrollView_->addSubview(tagGrid_);
}

void SearchReaultViewController::loadSearchResultData()
{
    loader_ = ApiDict::getDict(kSearchTagDict,
        os::bindWeak(
            this, [](SearchReaultViewController& self, const DataSilentLoaderPtr&, const DataResultPtr& result) {
                if (!result)
                    return;
                if (result->hasError()) {
                    Tips::showTipsAutoHidden(result->message());
                    return;
                }
                self.tagGrid_->setupData(result->items());
                auto frame = self.tagGrid_->frame();
                frame.size.height = CoursewareTagGridView::heightForData(result->items());
                self.tagGrid_->setFrame(frame);
                self.scrollView_->setContentSize({ self.scrollView_->frame().size.width, frame.maxY() + 10 });
            }));
}
