#include "Reachability.h"

#include "NotificationCenter.h"
#include "RunLoop.h"

namespace os {

// What a source's reports reach: the state, through the main loop, while the
// reachability that started the source is alive and still uses it. Only
// the main loop touches the owner; `told` is the state last handed to the
// main loop (or set there), so a report of the same state again, such as a
// source's first report of the state assumed until then, is no task at all.
struct Reachability::Link {
    Reachability* owner = nullptr;
    std::atomic<Status> told { Status::ViaWiFi };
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
    link_->told = status_.load();
    source_ = std::move(source);
    if (!source_)
        return;
    std::weak_ptr<Link> weak = link_;
    RunLoop* loop = &loop_;
    source_->start([weak, loop](Status status) {
        auto link = weak.lock();
        if (!link || link->told.exchange(status) == status)
            return;
        loop->post([weak, status] {
            if (auto link = weak.lock(); link && link->owner)
                link->owner->setStatus(status);
        });
    });
}

void Reachability::setStatus(Status status)
{
    if (link_)
        link_->told = status;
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
