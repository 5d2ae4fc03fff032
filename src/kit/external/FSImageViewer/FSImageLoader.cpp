/*
 * Answers picture requests from the memory cache, then the disk cache, and otherwise hands them to
 * the shared WebImageManager. requests_ lists the downloads still running: an entry is added after
 * loadImage() returns and leaves when its answer comes or it is cancelled. Entries hold the
 * manager weakly, so a cancel after the manager has gone just drops the entry. Nothing is locked,
 * so calls and answers must stay on one thread.
 */
#include "FSImageLoader.h"

#include "kit/external/WebImageManager.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/WeakSelf.h"

#include <algorithm>

std::shared_ptr<FSImageLoader> FSImageLoader::sharedInstance()
{
    return os::Environment::current().singleton<FSImageLoader>();
}

std::shared_ptr<FSImageLoader> FSImageLoader::existingInstance()
{
    return os::Environment::exists() ? os::Environment::current().existingSingleton<FSImageLoader>() : nullptr;
}

void FSImageLoader::loadImageForURL(const std::string& url, Completion completion)
{
    if (url.empty()) {
        completion(nullptr, HttpError { kErrorDomain, kMissingURLCode, "You must set a url" });
        return;
    }
    auto manager = WebImageManager::sharedManager();
    if (WebImageManager::isFetchable(url)) {
        // The cache is keyed by the address's digest, so two addresses never share a picture.
        if (auto image = manager->imageFromMemoryCache(url)) {
            completion(image, std::nullopt);
            return;
        }
        // A cached file that cannot be read or decoded is no failure: control falls through to a
        // fresh download.
        if (auto bytes = os::file::read(manager->cachePathForKey(url))) {
            if (auto image = ui::Image::decode(*bytes)) {
                completion(image, std::nullopt);
                return;
            }
        }
    }
    cancelRequestForUrl(url);
    auto weak = os::weakSelf(this);
    // The completion may come at once; the token is known only afterwards.
    auto token = std::make_shared<std::uint64_t>(0);
    auto done = std::make_shared<bool>(false);
    *token = manager->loadImage(
        url,
        [weak, token, done, completion = std::move(completion)](
            ui::ImagePtr image, const std::optional<HttpError>& error, ImageCacheType, const std::string&) {
            *done = true;
            if (auto self = weak.lock())
                self->finished(*token);
            if (image)
                completion(image, std::nullopt);
            else
                completion(nullptr, error.value_or(HttpError { kErrorDomain, -1, "The picture could not be loaded" }));
        },
        timeoutInterval_);
    // If the answer came inside loadImage(), finished() ran before there was an entry to remove;
    // adding one now would leave a request that no answer clears.
    if (!*done)
        requests_.push_back({ *token, url, manager });
}

void FSImageLoader::finished(std::uint64_t token)
{
    std::erase_if(requests_, [token](const Request& r) { return r.token == token; });
}

void FSImageLoader::cancelRequestForUrl(const std::string& url)
{
    auto it = std::find_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.url == url; });
    if (it == requests_.end())
        return;
    // Copied because erase() invalidates the iterator, and erased before the manager is called, so
    // anything cancel() sets off finds the request already gone.
    auto request = *it;
    requests_.erase(it);
    if (auto manager = request.manager.lock())
        manager->cancel(request.token);
}

void FSImageLoader::cancelAllRequests()
{
    auto running = std::move(requests_);
    requests_.clear();
    for (auto& r : running) {
        if (auto manager = r.manager.lock())
            manager->cancel(r.token);
    }
}
