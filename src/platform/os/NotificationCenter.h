#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace os {

struct Notification {
    std::string name;
    // Identity of the poster, for observers that listen to one sender only.
    const void* sender = nullptr;
    // The posted object and payload (the kit posts `DataItem` records).
    std::any object;
    std::any userInfo;
};

// Synchronous, in-process notifications by name. Observers are called in the
// order they registered; adding or removing observers while a notification
// is delivered is safe (a removed observer is not called afterwards).
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;

    // Removes its observer when destroyed or reset. Outliving the centre is safe.
    class Token {
    public:
        Token() = default;
        Token(Token&&) noexcept = default;
        Token& operator=(Token&& other) noexcept;
        Token(const Token&) = delete;
        Token& operator=(const Token&) = delete;
        ~Token() { reset(); }
        void reset();
        bool isActive() const;

    private:
        friend class NotificationCenter;
        struct Entry;
        explicit Token(std::shared_ptr<Entry> entry);
        std::weak_ptr<Entry> entry_;
        std::weak_ptr<void> centre_;
    };

    NotificationCenter();
    ~NotificationCenter();

    // `sender` nullptr observes every poster of `name`; an empty name observes every name.
    [[nodiscard]] Token addObserver(const std::string& name, const void* sender, Handler handler);
    void post(const std::string& name, const void* sender = nullptr, std::any object = {}, std::any userInfo = {});
    void post(const Notification& notification);
    std::size_t observerCount(const std::string& name) const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

} // namespace os
