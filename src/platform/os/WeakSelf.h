#pragma once

#include <concepts>
#include <functional>
#include <memory>
#include <utility>

namespace os {

// A weak reference to `self` typed as the caller's own class, for callbacks
// that must not keep their owner alive. `self` must derive from
// std::enable_shared_from_this (views, controllers, requests); before an
// owner holds it the reference is empty.
template <class T> std::weak_ptr<T> weakSelf(T* self)
{
    return std::static_pointer_cast<T>(self->weak_from_this().lock());
}

// A strong reference to `self` typed as the caller's own class, to hand the
// object on (as a delegate, a target, a kept overlay). Like shared_from_this(),
// it throws std::bad_weak_ptr before an owner holds `self`.
template <class T> std::shared_ptr<T> sharedSelf(T* self)
{
    return std::static_pointer_cast<T>(self->shared_from_this());
}

// A callback that runs `body(*self, args...)` while `self` lives and does
// nothing once it is gone. `body` is a member function or a callable taking
// the object first:
//   button->addTarget(TouchUpInside, os::bindWeak(this, &Page::onRightBar));
//   observe(name, os::bindWeak(this, [](Page& page, const os::Notification&) { ... }));
template <class T, class Body> auto bindWeak(T* self, Body body)
{
    // Constrained, so a callback slot with overloads for several signatures
    // picks the one `body` takes.
    return [ weak = weakSelf(self), body = std::move(body) ](
        auto&&... args) requires std::invocable<const Body&, T&, decltype(args)...>
    {
        if (auto strong = weak.lock())
            std::invoke(body, *strong, std::forward<decltype(args)>(args)...);
    };
}

} // namespace os
