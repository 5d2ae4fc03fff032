#include "WebView.h"

#include "Label.h"

#include "platform/os/Environment.h"
#include "platform/os/RunLoop.h"

#include <algorithm>
#include <cctype>

namespace ui {

namespace {

struct LoaderHolder {
    WebView::Loader loader;
};

std::string lower(std::string s)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s;
}

std::string trimmed(const std::string& s)
{
    auto b = s.find_first_not_of(" \t\r\n;");
    if (b == std::string::npos)
        return {};
    auto e = s.find_last_not_of(" \t\r\n;");
    return s.substr(b, e - b + 1);
}

} // namespace

WebView::WebView(const Rect& frame)
    : View(frame)
{
    setBackgroundColor(Color::white());
    setClipsToBounds(true);
    titleLabel_ = Label::create();
    titleLabel_->setFont(Font::boldSystemFont(18));
    titleLabel_->setNumberOfLines(0);
    textLabel_ = Label::create();
    textLabel_->setFont(Font::systemFont(15));
    textLabel_->setNumberOfLines(0);
    textLabel_->setTextColor(Color::darkGray());
    addSubview(titleLabel_);
    addSubview(textLabel_);
}

WebView::~WebView() = default;

std::shared_ptr<WebView> WebView::create(const Rect& frame)
{
    return std::make_shared<WebView>(frame);
}

std::string WebView::debugState() const
{
    std::string s = View::debugState();
    if (!request_.url.empty())
        s += (s.empty() ? "" : " ") + std::string("url=\"") + request_.url + "\"";
    return s;
}

void WebView::setLoader(Loader loader)
{
    os::Environment::current().singleton<LoaderHolder>()->loader = std::move(loader);
}

bool WebView::isLoadableURL(const std::string& url)
{
    const std::string l = lower(url);
    for (const char* scheme : { "http://", "https://" }) {
        const std::size_t n = std::char_traits<char>::length(scheme);
        if (l.size() > n && l.compare(0, n, scheme) == 0)
            return true;
    }
    return false;
}

void WebView::loadRequest(const URLRequest& request)
{
    navigate(request, WebNavigationType::Other);
}

void WebView::followLink(const std::string& url)
{
    navigate({ url }, WebNavigationType::LinkClicked);
}

void WebView::followFrameLink(const std::string& url)
{
    URLRequest request { url };
    request.mainFrame = false;
    navigate(request, WebNavigationType::LinkClicked);
}

void WebView::reload()
{
    if (!request_.url.empty())
        navigate(request_, WebNavigationType::Reload);
}

void WebView::navigate(const URLRequest& request, WebNavigationType type)
{
    auto keep = sharedFromThis();
    if (auto d = delegate()) {
        if (!d->shouldStartLoadWithRequest(*this, request, type).value_or(true))
            return;
    }
    if (!request.mainFrame)
        return;
    if (!isLoadableURL(request.url)) {
        // Only web addresses load here; the delegate has already had its say.
        fail({ WebError::kUnsupportedURL, "unsupported URL" });
        return;
    }
    stopLoading();
    request_ = request;
    loading_ = true;
    const std::uint64_t generation = ++generation_;
    if (auto d = delegate())
        d->webViewDidStartLoad(*this);
    auto holder = os::Environment::current().existingSingleton<LoaderHolder>();
    std::weak_ptr<View> weak = weakFromThis();
    auto done = [weak, generation](std::optional<WebPage> page, WebError error) {
        if (auto self = std::static_pointer_cast<WebView>(weak.lock()))
            self->finish(generation, std::move(page), std::move(error));
    };
    if (!holder || !holder->loader) {
        os::Environment::current().runLoop().post([done] {
            done(std::nullopt, { WebError::kNotConnected, "The Internet connection appears to be offline." });
        });
        return;
    }
    holder->loader(request_, done);
}

void WebView::finish(std::uint64_t generation, std::optional<WebPage> page, WebError error)
{
    if (generation != generation_ || !loading_)
        return;
    loading_ = false;
    if (!page) {
        fail(error);
        return;
    }
    page_ = std::move(*page);
    titleLabel_->setText(page_.title);
    textLabel_->setText(page_.text);
    setNeedsLayout();
    if (auto d = delegate())
        d->webViewDidFinishLoad(*this);
}

void WebView::fail(const WebError& error)
{
    if (auto d = delegate())
        d->didFailLoadWithError(*this, error);
}

void WebView::stopLoading()
{
    if (!loading_)
        return;
    // A stopped load reports nothing more.
    loading_ = false;
    ++generation_;
}

std::string WebView::stringByEvaluatingJavaScript(const std::string& script)
{
    const std::string s = trimmed(script);
    if (s == "document.title")
        return page_.title;
    if (s == "document.location.href" || s == "window.location.href" || s == "location.href")
        return request_.url;
    scripts_.push_back(script);
    return {};
}

void WebView::layoutSubviews()
{
    const Rect b = bounds();
    const double inner = std::max(0.0, b.width() - 32);
    Size t = titleLabel_->sizeThatFits({ inner, 1e6 });
    titleLabel_->setFrame({ 16, 16, inner, t.height });
    Size x = textLabel_->sizeThatFits({ inner, 1e6 });
    textLabel_->setFrame({ 16, 16 + t.height + 12, inner, x.height });
}

} // namespace ui
