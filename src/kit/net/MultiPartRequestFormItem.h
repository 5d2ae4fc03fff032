#pragma once

#include <cstdint>
#include <string>

// One part of a multipart upload form.
struct MultiPartRequestFormItem {
    enum Type : std::int32_t { Text = 0, FilePath = 1, Data = 2 };

    std::int32_t formType = Text;
    std::string formData; // the bytes of a text field or data block
    std::string formKey;
    std::string filePath; // a file part's local path
    std::string fileMimeType; // declared; no operation sets it
};
