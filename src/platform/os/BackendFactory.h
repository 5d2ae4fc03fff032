#pragma once

#include "Environment.h"

#include <functional>
#include <memory>

namespace os {

// Where the app installs the desktop backend of a platform interface and
// tests install their fakes; one per environment. Without one installed,
// `make` builds the platform's own `Fallback`.
template <class Interface, class... Args> class BackendFactory {
public:
    using Make = std::function<std::shared_ptr<Interface>(Args...)>;

    static void install(Make make) { Environment::current().singleton<BackendFactory>()->make_ = std::move(make); }

    template <class Fallback> static std::shared_ptr<Interface> make(Args... args)
    {
        auto factory = Environment::current().singleton<BackendFactory>();
        if (factory->make_)
            if (auto made = factory->make_(args...))
                return made;
        return std::make_shared<Fallback>(args...);
    }

private:
    Make make_;
};

} // namespace os
