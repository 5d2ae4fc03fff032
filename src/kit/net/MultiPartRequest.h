#pragma once

#include "HttpTransfer.h"
#include "LiveObjectCount.h"
#include "MultiPartRequestFormItem.h"

#include "kit/data/model/DataValue.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

// One multipart/form-data POST whose reply is read as a plain JSON envelope
// (never as the encrypted container, and without the relogin signal):
//
//   auto upload = std::make_shared<MultiPartRequest>();
//   upload->addPostString(userId, "userId");
//   upload->addPostFileData(jpegBytes, "image");   // sent as image.dat
//   upload->setDataResultCallBack([](const auto& request, const DataResultPtr& result) { ... });
//   upload->requestUrl("upload/getImageUrl");
//
// Text fields go as plain fields, files with their name and the type of their
// extension, data blocks as "<key>.dat" of type application/octet-stream, in
// the order added. A status of 200 to 299 succeeds. Every callback runs once
// on the main run loop; the request keeps itself alive until it has delivered
// or is stopped, and a stopped request delivers nothing.
class MultiPartRequest : public std::enable_shared_from_this<MultiPartRequest> {
public:
    using Ptr = std::shared_ptr<MultiPartRequest>;
    // Progress in percent, 0 to 100.
    using ProgressCallBack = std::function<void(const Ptr& request, float percent)>;
    using SuccessCallBack = std::function<void(const Ptr& request, const std::string& body)>;
    using FailedCallBack = std::function<void(const Ptr& request, const HttpError& error)>;
    using DataResultCallBack = std::function<void(const Ptr& request, const DataResultPtr& result)>;

    MultiPartRequest() = default;
    ~MultiPartRequest();
    MultiPartRequest(const MultiPartRequest&) = delete;
    MultiPartRequest& operator=(const MultiPartRequest&) = delete;

    // NO (and nothing added) once started.
    bool addPostString(const std::string& text, const std::string& key);
    // NO once started or when nothing exists at the path.
    bool addPostFilePath(const std::string& path, const std::string& key);
    bool addPostFileData(const std::string& bytes, const std::string& key);

    // Called only when set before the start.
    void setSendCallBack(ProgressCallBack callback) { sendCallBack_ = std::move(callback); }
    void setRecvCallBack(ProgressCallBack callback) { recvCallBack_ = std::move(callback); }
    void setSuccessCallBack(SuccessCallBack callback) { successCallBack_ = std::move(callback); }
    void setFailedCallBack(FailedCallBack callback) { failedCallBack_ = std::move(callback); }
    void setDataResultCallBack(DataResultCallBack callback) { dataResultCallBack_ = std::move(callback); }
    void clearCallBack();

    // Starts the upload to an API path or a full address; a second call does
    // nothing. Returns the request.
    Ptr requestUrl(const std::string& url);
    // Cancels a running upload and clears the callbacks; safe at any time.
    void stopLoading();

    const std::vector<MultiPartRequestFormItem>& formDataArray() const { return formDataArray_; }

    // bytes x 100 / total, where an unknown total (0) counts as bytes + 1,024,000;
    // clamped to 0..100.
    static float progressPercent(std::int64_t bytes, std::int64_t total);
    // The type registered for a file name's extension, else application/octet-stream.
    static std::string mimeTypeForPath(const std::string& path);

private:
    void onResponse(const HttpResponse& response);
    void onData(std::string chunk);
    void onComplete(const std::optional<HttpError>& error);
    void onSuccess();
    void onFailed(const HttpError& error);

    std::vector<MultiPartRequestFormItem> formDataArray_;
    std::shared_ptr<HttpTransfer> requestOperation_;
    bool started_ = false;
    bool stoped_ = false;
    bool hasEnded_ = false;
    // The download progress is observed only when its callback was set before the start.
    bool observesRecv_ = false;
    ProgressCallBack sendCallBack_;
    ProgressCallBack recvCallBack_;
    SuccessCallBack successCallBack_;
    FailedCallBack failedCallBack_;
    DataResultCallBack dataResultCallBack_;

    long statusCode_ = 0;
    std::int64_t expectedLength_ = 0;
    std::string body_;
    LiveObjectCount live_ { "MultiPartRequest" };
};
