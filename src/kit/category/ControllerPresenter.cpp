#include "ControllerPresenter.h"

#include "platform/os/Environment.h"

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
    return shared && shared->source.topController;
}

std::shared_ptr<ui::ViewController> ControllerPresenter::topController()
{
    auto shared = presenterSource();
    return shared->source.topController ? shared->source.topController() : nullptr;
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
