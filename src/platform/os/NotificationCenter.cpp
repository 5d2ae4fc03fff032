#include "NotificationCenter.h"

#include <algorithm>

namespace os {

struct NotificationCenter::Token::Entry {
    std::string name;
    const void* sender;
    Handler handler;
    bool active = true;
};

struct NotificationCenter::State {
    std::vector<std::shared_ptr<Token::Entry>> entries;
};

NotificationCenter::Token::Token(std::shared_ptr<Entry> entry)
    : entry_(entry)
{
}

NotificationCenter::Token& NotificationCenter::Token::operator=(Token&& other) noexcept
{
    if (this != &other) {
        reset();
        entry_ = std::move(other.entry_);
        centre_ = std::move(other.centre_);
    }
    return *this;
}

void NotificationCenter::Token::reset()
{
    auto entry = entry_.lock();
    auto centre = std::static_pointer_cast<State>(centre_.lock());
    entry_.reset();
    centre_.reset();
    if (!entry)
        return;
    entry->active = false;
    if (centre) {
        auto& v = centre->entries;
        v.erase(std::remove(v.begin(), v.end(), entry), v.end());
    }
    // The handler may be running right now; it is released with the last
    // reference, which the delivery loop holds until it returns.
}

bool NotificationCenter::Token::isActive() const
{
    auto entry = entry_.lock();
    return entry && entry->active;
}

NotificationCenter::NotificationCenter()
    : state_(std::make_shared<State>())
{
}

NotificationCenter::~NotificationCenter() = default;

NotificationCenter::Token NotificationCenter::addObserver(const std::string& name, const void* sender, Handler handler)
{
    auto entry = std::make_shared<Token::Entry>(Token::Entry { name, sender, std::move(handler) });
    state_->entries.push_back(entry);
    Token token(entry);
    token.centre_ = state_;
    return token;
}

void NotificationCenter::post(const std::string& name, const void* sender, std::any object, std::any userInfo)
{
    post(Notification { name, sender, std::move(object), std::move(userInfo) });
}

void NotificationCenter::post(const Notification& notification)
{
    auto state = state_; // the centre may be destroyed by a handler
    auto snapshot = state->entries;
    for (auto& entry : snapshot) {
        if (!entry->active)
            continue;
        if (!entry->name.empty() && entry->name != notification.name)
            continue;
        if (entry->sender && entry->sender != notification.sender)
            continue;
        auto handler = entry->handler;
        if (handler)
            handler(notification);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    return std::count_if(
        state_->entries.begin(), state_->entries.end(), [&](const auto& e) { return e->active && e->name == name; });
}

} // namespace os
