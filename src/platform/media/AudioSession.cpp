/*
 * Holds an audio category and an active flag per environment, each guarded by one mutex for use
 * across threads. Every call locks separately, so reading both values is not one atomic step.
 */
#include "AudioSession.h"

#include "platform/os/Environment.h"

namespace media {

std::shared_ptr<AudioSession> AudioSession::sharedInstance()
{
    return os::Environment::current().singleton<AudioSession>();
}

AudioSession::Category AudioSession::category() const
{
    std::lock_guard lock(mutex_);
    return category_;
}

void AudioSession::setCategory(Category category)
{
    std::lock_guard lock(mutex_);
    category_ = category;
}

bool AudioSession::isActive() const
{
    std::lock_guard lock(mutex_);
    return active_;
}

void AudioSession::setActive(bool active)
{
    std::lock_guard lock(mutex_);
    active_ = active;
}

} // namespace media
