#pragma once

#include "ApiParam.h"

#include "kit/data/model/DataValue.h"

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

class DataCenter;
class DataCenterDelegate;
class DataSilentLoader;
class MultiPartRequest;

using DataSilentLoaderPtr = std::shared_ptr<DataSilentLoader>;
using DataCenterPtr = std::shared_ptr<DataCenter>;
using MultiPartRequestPtr = std::shared_ptr<MultiPartRequest>;

// The receiver of a reply: a completion callback (form requests), an upload
// completion, or a list delegate.
using ApiCallback = std::function<void(const DataSilentLoaderPtr&, const DataResultPtr&)>;
using ApiUploadCallback = std::function<void(const MultiPartRequestPtr&, const DataResultPtr&)>;
using ApiDelegate = std::weak_ptr<DataCenterDelegate>;

// What one API operation sends: its path relative to the API, the kind of
// request, and the form record or the upload parts, built from the
// operation's entries in order. The builders below are the one road from an
// operation to the wire; each hands the finished request to ApiSender.
class ApiRequest {
public:
    enum class Kind { Post, Get, List, Multipart };
    // Uploads go either to the relative path or to the full address built
    // from it; the server sees the same address.
    enum class Address { Relative, Full };

    // One part of an upload, in order.
    struct Part {
        std::string key;
        std::string text;
        DataBytes data;
        bool isData = false;
    };

    // A form POST answered through `callback`.
    static DataSilentLoaderPtr post(std::string path, std::initializer_list<ApiParam> params, ApiCallback callback);
    // The same, adding the entries to `record` (the caller's record or a new
    // one) and sending that record.
    static DataSilentLoaderPtr post(
        std::string path, DataItemPtr record, std::initializer_list<ApiParam> params, ApiCallback callback);
    // A GET without a form.
    static DataSilentLoaderPtr get(std::string path, ApiCallback callback);
    // A form POST answered through a list delegate.
    static DataCenterPtr list(std::string path, std::initializer_list<ApiParam> params, ApiDelegate delegate);
    static DataCenterPtr list(
        std::string path, DataItemPtr record, std::initializer_list<ApiParam> params, ApiDelegate delegate);
    // A multipart upload of the entries, in order.
    static MultiPartRequestPtr upload(
        std::string path, Address address, std::initializer_list<ApiParam> params, ApiUploadCallback callback);

    // Adds the entries to the record: a nil text removes its key, integers
    // and doubles are stored as numbers, session values are read now.
    static void fill(DataItem& record, std::initializer_list<ApiParam> params);
    // The upload parts of the entries: nil texts and nil data are skipped.
    static std::vector<Part> partsOf(std::initializer_list<ApiParam> params);

    Kind kind = Kind::Post;
    std::string path;
    Address address = Address::Relative;
    DataItemPtr form; // Post and List
    std::vector<Part> parts; // Multipart
    ApiCallback callback;
    ApiUploadCallback uploadCallback;
    ApiDelegate delegate;
};
