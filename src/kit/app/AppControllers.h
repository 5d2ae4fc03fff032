#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace ui {
class ViewController;
}

// The registry of live pages. Every page records itself when it is made and
// each time it is about to appear, and removes itself when it goes, so the
// last record is the page the user looks at now: page openers push onto it.
// Pages are held weakly: a page destroyed while recorded is never handed out.
class AppControllers {
public:
    struct Record {
        // The page's identity; never dereferenced.
        const ui::ViewController* flag = nullptr;
        std::string name;
        std::weak_ptr<ui::ViewController> page;
    };

    // The environment's registry. Made the first time it is asked for; the
    // presenter is filled in then if start-up has not done it yet.
    static std::shared_ptr<AppControllers> sharedAppControllers();
    // Does nothing: the registry lives as long as the environment.
    static void destroyAppControllers() { }

    static void addController(const std::shared_ptr<ui::ViewController>& controller);
    // Takes a raw page so a page's destructor can remove itself.
    static void removeController(const ui::ViewController* controller);
    static std::shared_ptr<ui::ViewController> mostRecentController();
    // Fills in the environment's presenter (kit/category/ControllerPresenter):
    // the page in front is mostRecentController(), the window AppUtil::getWindow().
    static void installAsPresenter();
    // The oldest live page of class T or derived from it.
    template <class T> static std::shared_ptr<T> getViewController()
    {
        return std::dynamic_pointer_cast<T>(sharedAppControllers()->getViewControllerMatching(
            [](const ui::ViewController& c) { return dynamic_cast<const T*>(&c) != nullptr; }));
    }
    // "/Name" for each record, oldest first; "" when empty.
    static std::string stackPath();

    void recordControllerToStack(const std::shared_ptr<ui::ViewController>& controller);
    void removeControllerFromStack(const ui::ViewController* controller);
    std::shared_ptr<ui::ViewController> getLastActiveController();
    std::shared_ptr<ui::ViewController> getViewControllerMatching(
        const std::function<bool(const ui::ViewController&)>& matches);
    std::string getControllerStackPath() const;
    const std::vector<Record>& controllerStack() const { return controllerStack_; }

private:
    void logPath() const;
    void dropDeadRecords();

    std::vector<Record> controllerStack_;
};
