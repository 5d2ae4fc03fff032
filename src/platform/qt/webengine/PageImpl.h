#pragma once

#include "PageView.h"
#include "WebEngineModule.h"

#include <QPointer>

#include <string>

namespace qtbackend::webengine {

// A page as the app holds it: the engine's page view behind the seam. It
// lets its view go when the app lets it go.
class PageImpl final : public Page {
public:
    explicit PageImpl(PageView* view);

    ~PageImpl() override;

    // After the application has ended the views are gone, and so is what
    // a page asks of them.
    void load(const std::string& url) override;
    void stop() override;
    void runScript(const std::string& script) override;
    void resize(double width, double height, double scale) override;
    bool grab(Picture& picture, bool evenShown) override { return view_ && view_->grab(picture, evenShown); }
    bool show(std::uintptr_t host, double x, double y, double width, double height, double scale) override;
    void hide() override;

    void pointer(Pointer phase, double x, double y) override;

    void wheel(double x, double y, double dx, double dy) override;

    void typeText(const std::string& text) override { compose(text, {}, 0); }

    // The desktop's key goes to the page whole, so the engine does with it
    // what a browser does: editing keys, selection, the clipboard, undo, tab
    // between fields, and the page's own key handlers see it.
    void key(const Key& key) override;

    void compose(const std::string& commit, const std::string& preedit, int cursor) override;

    bool caret(Caret& caret) override { return view_ && view_->caret(caret); }

    long rendererProcessIdForTesting() override { return view_ ? view_->rendererProcessId() : 0; }

private:
    QPointer<PageView> view_;
};

} // namespace qtbackend::webengine
