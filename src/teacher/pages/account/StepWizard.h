#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

class TopGuideView;
namespace ui {
class View;
}

// The shell of the three-step account wizards (registering, retrieving a
// password): the step bar with its titles and, under it, one step view at a
// time.
class StepWizard {
public:
    // A step's view and how it is shown or hidden: through the step's own
    // `setHidden` when it has one (a step may start its work when shown).
    struct Step {
        std::shared_ptr<ui::View> view;
        std::function<void(bool hidden)> setHidden;
    };
    template <class V> static Step step(const std::shared_ptr<V>& view)
    {
        return { view, [view](bool hidden) { view->setHidden(hidden); } };
    }

    // Adds the step bar to `page` with `titles` (three) and puts the steps
    // under it, hidden.
    void build(ui::View& page, const std::vector<std::string>& titles, std::vector<Step> steps);
    bool isBuilt() const { return topGuideView_ != nullptr; }
    // `index` clamped to the last step (of three before the steps are built).
    unsigned clamp(unsigned index) const;
    // Once built, marks the step in the bar and shows its view only; the
    // caller records the step first, since a step asks which one is current
    // when it is shown.
    void show(unsigned index);

    const std::shared_ptr<TopGuideView>& topGuideView() const { return topGuideView_; }

private:
    std::shared_ptr<TopGuideView> topGuideView_;
    std::vector<Step> steps_;
};
