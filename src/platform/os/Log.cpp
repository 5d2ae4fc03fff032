#include "Log.h"

#include <cstdio>

namespace os {

Log::Log()
{
    sink_ = [](Level level, const std::string& topic, const std::string& message) {
        static const char* names[] = { "debug", "info", "warning", "error", "" };
        std::fprintf(stderr, "[%s]%s%s %s\n", names[static_cast<int>(level)], topic.empty() ? "" : " ", topic.c_str(),
            message.c_str());
    };
}

void Log::setLevel(Level level)
{
    std::lock_guard lock(mutex_);
    level_ = level;
}

Log::Level Log::level() const
{
    std::lock_guard lock(mutex_);
    return level_;
}

void Log::setTopicEnabled(const std::string& topic, bool enabled)
{
    std::lock_guard lock(mutex_);
    if (enabled)
        topics_.insert(topic);
    else
        topics_.erase(topic);
}

bool Log::isTopicEnabled(const std::string& topic) const
{
    std::lock_guard lock(mutex_);
    return topics_.count(topic) != 0;
}

void Log::setSink(Sink sink)
{
    std::lock_guard lock(mutex_);
    sink_ = std::move(sink);
}

void Log::write(Level level, const std::string& topic, const std::string& message)
{
    Sink sink;
    {
        std::lock_guard lock(mutex_);
        if (level_ == Level::Off || level < level_)
            return;
        if (!topic.empty() && !topics_.count(topic))
            return;
        sink = sink_;
    }
    if (sink)
        sink(level, topic, message);
}

} // namespace os
