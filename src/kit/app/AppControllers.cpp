#include "AppControllers.h"

#include "kit/app/AppUtil.h"
#include "kit/category/ControllerPresenter.h"
#include "kit/constant/AppSettings.h"
#include "platform/os/Environment.h"
#include "platform/os/Log.h"
#include "platform/ui/ViewController.h"

#include <algorithm>

std::shared_ptr<AppControllers> AppControllers::sharedAppControllers()
{
    auto& env = os::Environment::current();
    if (auto self = env.existingSingleton<AppControllers>())
        return self;
    // An environment that skipped start-up (a test's or a benchmark's own)
    // still finds its pages through the presenter; filled in before the
    // registry is made, it outlives the registry when the environment goes.
    if (!ControllerPresenter::isInstalled())
        installAsPresenter();
    return env.singleton<AppControllers>();
}

void AppControllers::addController(const std::shared_ptr<ui::ViewController>& controller)
{
    sharedAppControllers()->recordControllerToStack(controller);
}

void AppControllers::removeController(const ui::ViewController* controller)
{
    // A page may go after the environment in a test's teardown; nothing to do then.
    if (!os::Environment::exists())
        return;
    if (auto self = os::Environment::current().existingSingleton<AppControllers>())
        self->removeControllerFromStack(controller);
}

std::shared_ptr<ui::ViewController> AppControllers::mostRecentController()
{
    return sharedAppControllers()->getLastActiveController();
}

void AppControllers::installAsPresenter()
{
    ControllerPresenter::install(
        { &AppControllers::mostRecentController, &AppUtil::getWindow, &AppControllers::stackPath });
}

std::string AppControllers::stackPath()
{
    return sharedAppControllers()->getControllerStackPath();
}

void AppControllers::recordControllerToStack(const std::shared_ptr<ui::ViewController>& controller)
{
    if (!controller)
        return;
    auto it = std::find_if(
        controllerStack_.begin(), controllerStack_.end(), [&](const Record& r) { return r.flag == controller.get(); });
    if (it != controllerStack_.end()) {
        // The record moves to the top and keeps the name it was first given.
        Record record = *it;
        controllerStack_.erase(it);
        record.page = controller;
        controllerStack_.push_back(std::move(record));
    } else {
        controllerStack_.push_back(Record { controller.get(), controller->className(), controller });
    }
    logPath();
}

void AppControllers::removeControllerFromStack(const ui::ViewController* controller)
{
    if (!controller)
        return;
    // The name is compared as recorded; a page being destroyed can no longer
    // tell its own class name, so its identity alone decides.
    auto it = std::find_if(
        controllerStack_.begin(), controllerStack_.end(), [&](const Record& r) { return r.flag == controller; });
    if (it != controllerStack_.end())
        controllerStack_.erase(it);
    logPath();
}

void AppControllers::dropDeadRecords()
{
    // A page that went without removing itself must never be handed out; its
    // address may even be reused by a new page.
    controllerStack_.erase(std::remove_if(controllerStack_.begin(), controllerStack_.end(),
                               [](const Record& r) { return r.page.expired(); }),
        controllerStack_.end());
}

std::shared_ptr<ui::ViewController> AppControllers::getLastActiveController()
{
    dropDeadRecords();
    return controllerStack_.empty() ? nullptr : controllerStack_.back().page.lock();
}

std::shared_ptr<ui::ViewController> AppControllers::getViewControllerMatching(
    const std::function<bool(const ui::ViewController&)>& matches)
{
    dropDeadRecords();
    for (const auto& r : controllerStack_)
        if (auto page = r.page.lock(); page && matches(*page))
            return page;
    return nullptr;
}

std::string AppControllers::getControllerStackPath() const
{
    std::string path;
    for (const auto& r : controllerStack_)
        if (!r.page.expired())
            path += "/" + r.name;
    return path;
}

void AppControllers::logPath() const
{
    const auto& s = AppSettings::current();
    if (s.APP_DEBUG_ENABLED && s.APP_DEBUG_PRINT_CONTROLLERS_PATH)
        os::Environment::current().log().info("UIViewController Path: " + getControllerStackPath());
}
