#pragma once

#include "platform/services/MediaUploadService.h"

#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// Stands in for the media cloud where no stand-in service runs: each upload
// is kept with its bytes and answered on the next turn of the run loop with
// "<deliveryBase>/<name>" and the file's extension, or with the failure the
// test asked for. Installed in the test's environment by `install()`, as
// the backend of every media upload service made after it.
class ScriptedMediaCloud {
public:
    struct Upload {
        services::MediaUploadRequest request;
        std::string bytes;
        std::string url;
    };

    static std::shared_ptr<ScriptedMediaCloud> install();
    // Lets the real cloud client be made again (a test on the stand-in).
    static void uninstall();

    // The next upload fails with this text.
    void failNext(const std::string& text) { failNext_ = text; }
    const std::vector<Upload>& uploads() const { return uploads_; }

private:
    class Service;
    std::vector<Upload> uploads_;
    std::string failNext_;
};

} // namespace testing_support
