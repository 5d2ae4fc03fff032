#pragma once

#include "DataHttpConnection.h"

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// Lets several listeners wait for one address without fetching it twice: the
// first listener starts a DataHttpConnection, later ones for the same address
// (and the same body) join it, and every reply, error and progress report is
// passed to each listener in registration order. When the last listener
// leaves, the connection stops. Listeners are held weakly, so one that ends
// without removing itself is skipped. One instance per environment.
class DownloadQueue : public DataHttpConnectionDelegate, public std::enable_shared_from_this<DownloadQueue> {
public:
    using Listener = std::weak_ptr<DataHttpConnectionDelegate>;

    static std::shared_ptr<DownloadQueue> sharedDownloadQueue();
    // Does nothing: the instance lives as long as the environment.
    static void destroyDownloadQueue() { }

    // Joins or starts the connection for the address; returns it.
    static std::shared_ptr<DataHttpConnection> addRequestURL(const std::string& url, Listener delegate)
    {
        return addRequestURL(url, std::nullopt, std::move(delegate));
    }
    static std::shared_ptr<DataHttpConnection> addRequestURL(
        const std::string& url, std::optional<std::string> postData, Listener delegate);
    // Removes every registration of the listener for the address; the
    // connection stops when none is left.
    static void removeRequestURL(const std::string& url, const Listener& delegate);
    static void stopRequestURL(const std::string& url) { sharedDownloadQueue()->stopConnectionByURL(url); }

    DownloadQueue() = default;
    ~DownloadQueue() override;

    // Stops the address's connections; their listeners hear nothing more.
    void stopConnectionByURL(const std::string& url);
    // Forgets the connection in every map.
    void removeConnection(const DataHttpConnection* connection);
    // Connections running (tests).
    std::size_t connectionCount() const;

    void onError(DataHttpConnection& connection, const HttpError& error) override;
    void onReceived(DataHttpConnection& connection, const std::string& data) override;
    void onDownloadedSize(DataHttpConnection& connection, std::int64_t size) override;

private:
    std::shared_ptr<DataHttpConnection> add(
        const std::string& url, std::optional<std::string> postData, Listener delegate);
    void remove(const std::string& url, const Listener& delegate);
    std::vector<std::shared_ptr<DataHttpConnectionDelegate>> listenersOf(const DataHttpConnection* connection);

    // Keyed by the address and the body, so a request with another body never
    // receives this one's reply.
    struct Key {
        std::string url;
        std::optional<std::string> body;
        bool operator<(const Key& o) const { return url != o.url ? url < o.url : body < o.body; }
    };
    std::map<Key, std::shared_ptr<DataHttpConnection>> url2conn_;
    std::map<const DataHttpConnection*, Key> conn2url_;
    std::map<const DataHttpConnection*, std::vector<Listener>> conn2delegate_;
    mutable std::recursive_mutex mutex_;
};
