#pragma once

#include <memory>

namespace ui {
class View;
}

// What a pull list offers its pull views and its page. A pull view is a
// view that also adopts UIPullViewEventDelegate.
class UIPullViewDelegate {
public:
    virtual ~UIPullViewDelegate() = default;
    virtual void setPullHeaderView(const std::shared_ptr<ui::View>& view) = 0;
    virtual void setPullFooterView(const std::shared_ptr<ui::View>& view) = 0;
    // The page's load has ended: the pull view goes away.
    virtual void resetPullStatus() = 0;
    virtual void stopLoading() = 0;
    // A refresh started by the page: the header shows its spinner.
    virtual void setStatusPullDown() = 0;
    virtual bool isLoading() const = 0;
};
