#include "DownloadQueue.h"

#include "platform/os/Environment.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>

namespace {

bool sameListener(const DownloadQueue::Listener& a, const DownloadQueue::Listener& b)
{
    return !a.owner_before(b) && !b.owner_before(a);
}

} // namespace

std::shared_ptr<DownloadQueue> DownloadQueue::sharedDownloadQueue()
{
    return os::Environment::current().singleton<DownloadQueue>();
}

std::shared_ptr<DataHttpConnection> DownloadQueue::addRequestURL(
    const std::string& url, std::optional<std::string> postData, Listener delegate)
{
    return sharedDownloadQueue()->add(url, std::move(postData), std::move(delegate));
}

void DownloadQueue::removeRequestURL(const std::string& url, const Listener& delegate)
{
    sharedDownloadQueue()->remove(url, delegate);
}

DownloadQueue::~DownloadQueue()
{
    for (auto& [key, connection] : url2conn_)
        connection->stopLoading();
}

std::shared_ptr<DataHttpConnection> DownloadQueue::add(
    const std::string& url, std::optional<std::string> postData, Listener delegate)
{
    std::lock_guard lock(mutex_);
    Key key { url, std::move(postData) };
    auto it = url2conn_.find(key);
    if (it == url2conn_.end()) {
        auto me = os::weakSelf(this);
        auto connection = DataHttpConnection::PostUrl(url, key.body, me);
        conn2url_[connection.get()] = key;
        it = url2conn_.emplace(std::move(key), std::move(connection)).first;
    }
    conn2delegate_[it->second.get()].push_back(std::move(delegate));
    return it->second;
}

void DownloadQueue::remove(const std::string& url, const Listener& delegate)
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<DataHttpConnection>> idle;
    for (auto& [key, connection] : url2conn_) {
        if (key.url != url)
            continue;
        auto& list = conn2delegate_[connection.get()];
        list.erase(
            std::remove_if(list.begin(), list.end(), [&](const Listener& l) { return sameListener(l, delegate); }),
            list.end());
        if (list.empty())
            idle.push_back(connection);
    }
    for (auto& connection : idle) {
        connection->stopLoading();
        removeConnection(connection.get());
    }
}

void DownloadQueue::stopConnectionByURL(const std::string& url)
{
    std::lock_guard lock(mutex_);
    std::vector<std::shared_ptr<DataHttpConnection>> stopped;
    for (auto& [key, connection] : url2conn_)
        if (key.url == url)
            stopped.push_back(connection);
    for (auto& connection : stopped) {
        connection->stopLoading();
        removeConnection(connection.get());
    }
}

void DownloadQueue::removeConnection(const DataHttpConnection* connection)
{
    std::lock_guard lock(mutex_);
    auto it = conn2url_.find(connection);
    if (it != conn2url_.end()) {
        url2conn_.erase(it->second);
        conn2url_.erase(it);
    }
    conn2delegate_.erase(connection);
}

std::size_t DownloadQueue::connectionCount() const
{
    std::lock_guard lock(mutex_);
    return url2conn_.size();
}

std::vector<std::shared_ptr<DataHttpConnectionDelegate>> DownloadQueue::listenersOf(
    const DataHttpConnection* connection)
{
    std::vector<std::shared_ptr<DataHttpConnectionDelegate>> live;
    auto it = conn2delegate_.find(connection);
    if (it == conn2delegate_.end())
        return live;
    for (const auto& weak : it->second)
        if (auto listener = weak.lock())
            live.push_back(std::move(listener));
    return live;
}

void DownloadQueue::onDownloadedSize(DataHttpConnection& connection, std::int64_t size)
{
    std::lock_guard lock(mutex_);
    for (auto& listener : listenersOf(&connection))
        listener->onDownloadedSize(connection, size);
}

void DownloadQueue::onReceived(DataHttpConnection& connection, const std::string& data)
{
    std::lock_guard lock(mutex_);
    for (auto& listener : listenersOf(&connection))
        listener->onReceived(connection, data);
    removeConnection(&connection);
}

void DownloadQueue::onError(DataHttpConnection& connection, const HttpError& error)
{
    std::lock_guard lock(mutex_);
    for (auto& listener : listenersOf(&connection))
        listener->onError(connection, error);
    removeConnection(&connection);
}
