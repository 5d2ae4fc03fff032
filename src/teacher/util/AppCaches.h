#pragma once

#include <cstdint>
#include <functional>

// The caches the two settings pages size and clear as one: the cache and
// dictionary databases, the picture downloader's disk cache, the voice clips,
// the short videos and the decoded copies of the package's pictures. The core
// database with the session is never touched.
class AppCaches {
public:
    static constexpr const char* kClearedTip = "缓存已清空";
    static constexpr const char* kClearFailedTip = "缓存清除失败，请稍后再试";

    // Bytes the caches hold.
    static std::int64_t size();
    // Empties the caches; false when a file could not be removed or a
    // cache still holds bytes afterwards.
    static bool clear();
    // Clears, and tells the user how it went with an auto-hiding tip; a
    // failure is logged too.
    static bool clearShowingOutcome();
    // The clear-cache row's confirmation: on OK the waiting tip shows and
    // `clearing` runs 0.05 s later; a cancel does nothing.
    static void confirmClearing(std::function<void()> clearing);
};
