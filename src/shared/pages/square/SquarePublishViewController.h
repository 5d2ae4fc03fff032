#pragma once

#include "shared/form/pages/PublishFormViewController.h"

#include <cstdint>

// Publishes a post to the square: a text of up to 200 characters (counted,
// not enforced) and up to nine pictures uploaded as they are picked; at
// least one of the two. On success the square refreshes and the form closes;
// a failure keeps the text and the pictures for another try.
class SquarePublishViewController : public PublishFormViewController {
public:
    static constexpr const char* kSquarePublishSuccessNotify = "SquarePublishSuccessNotify";
    static constexpr std::int32_t kSquareUploadType = 1;
    static constexpr std::int32_t kSquareMaxWords = 200;

    std::string className() const override { return "SquarePublishViewController"; }

    void submitData() override;

protected:
    Form form() const override;
    void publish() override { submitData(); }
};
