#include "ControllerPresenter.h"

#include "platform/os/Environment.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"

namespace {

struct PresenterSource {
    ControllerPresenter::Source source;
};

std::shared_ptr<PresenterSource> presenterSource()
{
    return os::Environment::current().singleton<PresenterSource>();
}

} // namespace

void ControllerPresenter::install(Source source)
{
    presenterSource()->source = std::move(source);
}

bool ControllerPresenter::isInstalled()
{
    auto shared = os::Environment::current().existingSingleton<PresenterSource>();
    return shared && shared->source.frontmostPage;
}

std::shared_ptr<ui::ViewController> ControllerPresenter::presenterFor(const ui::View& view)
{
    for (ui::Responder* responder = view.nextResponder(); responder; responder = responder->nextResponder())
        if (auto* page = dynamic_cast<ui::ViewController*>(responder))
            return std::static_pointer_cast<ui::ViewController>(page->weak_from_this().lock());
    return nullptr;
}

std::shared_ptr<ui::ViewController> ControllerPresenter::frontmostPage()
{
    auto shared = presenterSource();
    return shared->source.frontmostPage ? shared->source.frontmostPage() : nullptr;
}

std::shared_ptr<ui::Window> ControllerPresenter::window()
{
    auto shared = presenterSource();
    return shared->source.window ? shared->source.window() : nullptr;
}

std::string ControllerPresenter::pagePath()
{
    auto shared = presenterSource();
    return shared->source.pagePath ? shared->source.pagePath() : std::string();
}
