#include "Reachability.h"

#include "NotificationCenter.h"
#include "RunLoop.h"

namespace os {

// What a source's reports reach: the state, through the main loop, while the
// reachability that started the source is alive and still uses it. Only
// the main loop touches it.
struct Reachability::Link {
    Reachability* owner = nullptr;
};

Reachability::Reachability(NotificationCenter& centre, RunLoop& loop)
    : centre_(centre)
    , loop_(loop)
{
}

Reachability::~Reachability()
{
    if (link_)
        link_->owner = nullptr;
}

void Reachability::setSource(std::shared_ptr<Source> source)
{
    if (link_)
        link_->owner = nullptr;
    link_ = std::make_shared<Link>();
    link_->owner = this;
    source_ = std::move(source);
    if (!source_)
        return;
    std::weak_ptr<Link> weak = link_;
    RunLoop* loop = &loop_;
    source_->start([weak, loop](Status status) {
        loop->post([weak, status] {
            if (auto link = weak.lock(); link && link->owner)
                link->owner->setStatus(status);
        });
    });
}

void Reachability::setStatus(Status status)
{
    if (status_.exchange(status) != status)
        centre_.post(kReachabilityChangedNotification, this);
}

void ScriptedNetwork::start(std::function<void(Reachability::Status)> report)
{
    report_ = std::move(report);
    if (report_)
        report_(status_);
}

void ScriptedNetwork::set(Reachability::Status status)
{
    status_ = status;
    if (report_)
        report_(status);
}

} // namespace os
