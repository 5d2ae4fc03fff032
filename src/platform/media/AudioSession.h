#pragma once

#include <memory>
#include <mutex>

namespace media {

// How the app shares the audio hardware; one per environment. The desktop
// keeps the values so pages and tests can see them.
class AudioSession {
public:
    enum class Category { SoloAmbient, Ambient, Playback, Record, PlayAndRecord };

    static std::shared_ptr<AudioSession> sharedInstance();

    Category category() const;
    void setCategory(Category category);
    bool isActive() const;
    void setActive(bool active);

private:
    mutable std::mutex mutex_;
    Category category_ = Category::SoloAmbient;
    bool active_ = false;
};

} // namespace media
