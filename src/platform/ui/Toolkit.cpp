#include "Toolkit.h"

#include "Responder.h"
#include "TextLayoutCache.h"
#include "TextMetrics.h"
#include "View.h"

#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/os/RunLoop.h"

#include <algorithm>

namespace ui {

Toolkit::Toolkit() = default;
Toolkit::~Toolkit() = default;

Toolkit& Toolkit::current()
{
    return *os::Environment::current().singleton<Toolkit>();
}

void Toolkit::askedWhileDrawing(const View& view, const char* what)
{
    ++asksWhileDrawing_;
    lastAskWhileDrawing_ = view.className() + " " + what;
#ifndef NDEBUG
    if (reportedAsks_.insert(lastAskWhileDrawing_).second)
        os::Environment::current().log().error(
            "drawing asked for another frame: " + lastAskWhileDrawing_ + " from inside its drawing");
#endif
}

Responder* Toolkit::firstResponder() const
{
    if (firstResponder_.expired())
        return nullptr;
    return firstResponderRaw_;
}

void Toolkit::setFirstResponder(Responder* responder)
{
    firstResponderRaw_ = responder;
    firstResponder_ = responder ? responder->weak_from_this() : std::weak_ptr<Responder>();
    if (responder && firstResponder_.expired())
        firstResponderRaw_ = nullptr;
}

TextMeasurer& Toolkit::measurer()
{
    if (!measurer_)
        measurer_ = TextMetrics::deterministicMeasurer();
    return *measurer_;
}

void Toolkit::setMeasurer(std::shared_ptr<TextMeasurer> m)
{
    measurer_ = std::move(m);
    if (layoutCache_)
        layoutCache_->clear();
}

TextLayoutCache& Toolkit::layoutCache()
{
    if (!layoutCache_)
        layoutCache_ = std::make_unique<TextLayoutCache>();
    return *layoutCache_;
}

void Toolkit::scheduleLayout(View& root)
{
    auto weak = root.weak_from_this();
    if (weak.expired())
        return;
    layoutRoots_.push_back(std::static_pointer_cast<View>(weak.lock()));
    if (layoutPosted_)
        return;
    layoutPosted_ = true;
    os::Environment::current().runLoop().post([] {
        if (os::Environment::exists())
            Toolkit::current().runLayoutPass();
    });
}

void Toolkit::runLayoutPass()
{
    layoutPosted_ = false;
    auto roots = std::move(layoutRoots_);
    layoutRoots_.clear();
    for (auto& w : roots) {
        if (auto v = w.lock()) {
            if (!v->superview())
                v->layoutIfNeeded();
        }
    }
}

} // namespace ui
