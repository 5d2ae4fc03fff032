#include "kit/external/WebImageManager.h"

#include "kit/category/NSString+Misc.h"
#include "kit/constant/AppSettings.h"
#include "kit/net/HttpEngine.h"
#include "platform/os/Environment.h"
#include "platform/os/FileUtil.h"
#include "platform/os/RunLoop.h"
#include "platform/os/WeakSelf.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Toolkit.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace {

struct ManagerHolder {
    std::shared_ptr<WebImageManager> manager;
};

const char* const kDomain = "WebImageErrorDomain";

// A reshaped picture goes to the disk cache as a PNG at zlib's quickest
// level: the same pixels every reader decodes, written several times
// quicker than at the default, on the worker that decodes the next pictures.
constexpr int kCachePngLevel = 1;

HttpError imageError(long code, std::string text)
{
    return { kDomain, code, std::move(text) };
}

bool startsWithNoCase(const std::string& text, std::string_view prefix)
{
    if (text.size() < prefix.size())
        return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i])
            return false;
    }
    return true;
}

// Runs `work` (handing out a picture or a failure) as the whole of a task of
// the run loop. The views that took the picture asked to be drawn again where
// they are; when nothing else on screen moved, showed or hid, the window
// repaints only those rectangles. A layout it asked for runs as a pass of its
// own, which asks for its frame.
void handOut(const std::function<void()>& work)
{
    ui::Toolkit::runTold(work);
}

} // namespace

std::shared_ptr<WebImageManager> WebImageManager::sharedManager()
{
    auto& env = os::Environment::current();
    auto holder = env.singleton<ManagerHolder>();
    if (!holder->manager)
        holder->manager = std::make_shared<WebImageManager>(
            env.runLoop(), (std::filesystem::path(env.paths().caches()) / "com.quillmere.webimage").string());
    return holder->manager;
}

WebImageManager::WebImageManager(os::RunLoop& loop, std::string cacheFolder)
    : loop_(loop)
    , cacheFolder_(std::move(cacheFolder))
    , worker_(std::make_unique<os::WorkQueue>())
{
}

WebImageManager::~WebImageManager()
{
    // Jobs not yet started are dropped; the running one finishes first.
    worker_.reset();
    for (auto& [url, load] : loads_) {
        if (load.transfer)
            load.transfer->cancel();
    }
}

void WebImageManager::setDelegate(std::weak_ptr<WebImageManagerDelegate> delegate)
{
    std::lock_guard lock(delegateMutex_);
    delegate_ = std::move(delegate);
}

std::shared_ptr<WebImageManagerDelegate> WebImageManager::delegate() const
{
    std::lock_guard lock(delegateMutex_);
    return delegate_.lock();
}

bool WebImageManager::isFetchable(const std::string& url)
{
    return startsWithNoCase(url, "http://") || startsWithNoCase(url, "https://");
}

std::string WebImageManager::cachePathForKey(const std::string& url) const
{
    return (std::filesystem::path(cacheFolder_) / NSStringMisc::md5(url).value_or("0")).string();
}

// --- Loading ---------------------------------------------------------------------

WebImageManager::Token WebImageManager::loadImage(const std::string& url, Completion completion, double timeoutSeconds)
{
    Token token = nextToken_++;
    if (!isFetchable(url)) {
        // Only network addresses are fetched; the failure still comes later, as a download's would.
        refused_.insert(token);
        loop_.post(os::bindWeak(this, [token, url, completion = std::move(completion)](WebImageManager& self) {
            if (!self.refused_.erase(token))
                return;
            handOut([&] { completion(nullptr, imageError(-1, "Unsupported address"), ImageCacheType::None, url); });
        }));
        return token;
    }
    if (auto image = imageFromMemoryCache(url)) {
        remember(url, image);
        completion(image, std::nullopt, ImageCacheType::Memory, url);
        return token;
    }
    auto [it, fresh] = loads_.try_emplace(url);
    it->second.waiters.push_back({ token, std::move(completion) });
    if (fresh) {
        it->second.timeoutSeconds = timeoutSeconds;
        lookDisk(url);
    }
    return token;
}

void WebImageManager::cancel(Token token)
{
    for (auto it = loads_.begin(); it != loads_.end(); ++it) {
        auto& waiters = it->second.waiters;
        auto w = std::find_if(waiters.begin(), waiters.end(), [&](const Waiter& x) { return x.token == token; });
        if (w == waiters.end())
            continue;
        waiters.erase(w);
        if (waiters.empty()) {
            if (it->second.transfer)
                it->second.transfer->cancel();
            loads_.erase(it);
        }
        return;
    }
    refused_.erase(token);
}

void WebImageManager::lookDisk(const std::string& url)
{
    auto weak = os::weakSelf(this);
    std::string path = cachePathForKey(url);
    os::RunLoop* loop = &loop_;
    worker_->async([weak, loop, url, path] {
        ui::ImagePtr image;
        if (auto bytes = os::file::read(path))
            image = ui::Image::decode(*bytes);
        loop->post([weak, url, image] {
            auto self = weak.lock();
            handOut([&] {
                if (!self || !self->loads_.count(url))
                    return;
                if (image)
                    self->finish(url, image, std::nullopt, ImageCacheType::Disk);
                else
                    self->download(url);
            });
        });
    });
}

void WebImageManager::download(const std::string& url)
{
    auto& load = loads_[url];
    // A load dropped and asked for again looks at the disk twice; one
    // transfer serves both, also while its bytes are being decoded.
    if (load.transfer || load.decoding)
        return;
    load.body = std::make_shared<std::string>();
    HttpTransfer::Request request;
    request.url = url;
    if (load.timeoutSeconds > 0)
        request.timeoutSeconds = load.timeoutSeconds;
    request.maxBodyBytes = AppSettings::current().pictureBodyCap;
    HttpTransfer::Handlers handlers;
    auto body = load.body;
    handlers.data = [body](std::string chunk) { body->append(chunk); };
    handlers.complete = os::bindWeak(this, [url, body](WebImageManager& self, const std::optional<HttpError>& error) {
        self.downloaded(url, body, error);
    });
    load.transfer = HttpTransfer::start(loop_, std::move(request), std::move(handlers));
    // The bytes are gathered, then decoded on the worker; the picture is
    // handed out on a turn of its own.
    if (auto engine = os::Environment::current().existingSingleton<HttpEngine>())
        engine->setHandlersShowNothing(load.transfer);
}

void WebImageManager::downloaded(
    const std::string& url, const std::shared_ptr<std::string>& received, const std::optional<HttpError>& error)
{
    auto it = loads_.find(url);
    // Only the transfer of the current load finishes it.
    if (it == loads_.end() || it->second.body != received)
        return;
    it->second.transfer.reset();
    if (error) {
        // Failed on a turn of its own too, as a picture arrives.
        it->second.decoding = true;
        loop_.post(os::bindWeak(this, [url, error](WebImageManager& self) {
            handOut([&] { self.finish(url, nullptr, error, ImageCacheType::None); });
        }));
        return;
    }
    auto body = std::move(it->second.body);
    it->second.decoding = true;
    auto weak = os::weakSelf(this);
    std::string path = cachePathForKey(url);
    std::string folder = cacheFolder_;
    os::RunLoop* loop = &loop_;
    auto transform = delegate();
    WebImageManager* manager = this;
    worker_->async([weak, loop, url, path, folder, body, transform, manager] {
        ui::ImagePtr image = ui::Image::decode(*body);
        if (image && transform) {
            // The manager outlives its worker: it joins it before it goes.
            ui::ImagePtr shaped = transform->transformDownloadedImage(*manager, image, url);
            if (shaped && shaped != image) {
                image = shaped;
                *body = image->pngData(kCachePngLevel).value_or(std::string());
            }
        }
        if (image && !body->empty() && os::file::makeDirectories(folder, 0700))
            os::file::writeAtomically(path, *body, 0600);
        loop->post([weak, url, image] {
            auto self = weak.lock();
            handOut([&] {
                if (!self)
                    return;
                if (image)
                    self->finish(url, image, std::nullopt, ImageCacheType::None);
                else
                    self->finish(url, nullptr, imageError(-2, "The picture could not be read"), ImageCacheType::None);
            });
        });
    });
}

void WebImageManager::finish(
    const std::string& url, ui::ImagePtr image, const std::optional<HttpError>& error, ImageCacheType type)
{
    auto it = loads_.find(url);
    if (it == loads_.end())
        return;
    auto waiters = std::move(it->second.waiters);
    loads_.erase(it);
    if (image)
        remember(url, image);
    bool first = true;
    for (auto& waiter : waiters) {
        // Loads that joined a download get the picture as if from memory:
        // only the first one saw it arrive.
        ImageCacheType shownType = first || !image ? type : ImageCacheType::Memory;
        first = false;
        waiter.completion(image, error, shownType, url);
    }
}

// --- Memory cache ------------------------------------------------------------------

ui::ImagePtr WebImageManager::imageFromMemoryCache(const std::string& url) const
{
    auto it = memoryIndex_.find(url);
    return it == memoryIndex_.end() ? nullptr : it->second->second;
}

void WebImageManager::remember(const std::string& url, const ui::ImagePtr& image)
{
    if (auto it = memoryIndex_.find(url); it != memoryIndex_.end())
        memory_.erase(it->second);
    memory_.emplace_front(url, image);
    memoryIndex_[url] = memory_.begin();
    while (memory_.size() > kMemoryCacheCount) {
        memoryIndex_.erase(memory_.back().first);
        memory_.pop_back();
    }
}

void WebImageManager::clearMemory()
{
    memory_.clear();
    memoryIndex_.clear();
}

void WebImageManager::clearDisk()
{
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(cacheFolder_, ec)) {
        // Only our own files, directly inside the folder; links are not followed.
        if (entry.is_regular_file(ec) && !entry.is_symlink(ec))
            std::filesystem::remove(entry.path(), ec);
    }
}

// --- Image views -------------------------------------------------------------------

void WebImageManager::setImageWithURL(const std::shared_ptr<ui::ImageView>& view, const std::string& url,
    const ui::ImagePtr& placeholder, Completion completion)
{
    if (!view)
        return;
    cancelCurrentImageLoad(view.get());
    view->setImage(placeholder);
    std::weak_ptr<ui::ImageView> weakView = view;
    const ui::View* key = view.get();
    auto weak = os::weakSelf(this);
    // The completion may run at once (memory): the token is known only after.
    auto token = std::make_shared<Token>(0);
    auto done = std::make_shared<bool>(false);
    *token = loadImage(url,
        [weak, weakView, key, token, done, completion = std::move(completion)](ui::ImagePtr image,
            const std::optional<HttpError>& error, ImageCacheType type, const std::string& address) {
            *done = true;
            if (auto self = weak.lock()) {
                auto it = self->viewLoads_.find(key);
                if (it != self->viewLoads_.end() && it->second == *token)
                    self->viewLoads_.erase(it);
            }
            auto view = weakView.lock();
            if (!view)
                return;
            if (image)
                view->setImage(image);
            if (completion)
                completion(image, error, type, address);
        });
    if (!*done)
        viewLoads_[key] = *token;
}

void WebImageManager::cancelCurrentImageLoad(const ui::View* view)
{
    auto it = viewLoads_.find(view);
    if (it == viewLoads_.end())
        return;
    Token token = it->second;
    viewLoads_.erase(it);
    cancel(token);
}
