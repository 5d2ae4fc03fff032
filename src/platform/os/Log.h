#pragma once

#include <functional>
#include <mutex>
#include <set>
#include <string>

namespace os {

// Diagnostics. Errors are written by default; lower levels are written once
// a level is enabled, and topic lines need their topic switched on as well.
// Never log secrets.
class Log {
public:
    enum class Level { Debug = 0, Info = 1, Warning = 2, Error = 3, Off = 4 };
    using Sink = std::function<void(Level, const std::string& topic, const std::string& message)>;

    Log();

    void setLevel(Level level);
    Level level() const;
    void setTopicEnabled(const std::string& topic, bool enabled);
    bool isTopicEnabled(const std::string& topic) const;
    // Replaces where lines go (stderr by default); tests capture them.
    void setSink(Sink sink);

    // Writes when `level` is enabled; a non-empty topic must be switched on too.
    void write(Level level, const std::string& topic, const std::string& message);
    void debug(const std::string& topic, const std::string& message) { write(Level::Debug, topic, message); }
    void info(const std::string& message) { write(Level::Info, "", message); }
    void warning(const std::string& message) { write(Level::Warning, "", message); }
    void error(const std::string& message) { write(Level::Error, "", message); }

private:
    mutable std::mutex mutex_;
    Level level_ = Level::Error;
    std::set<std::string> topics_;
    Sink sink_;
};

} // namespace os
