#pragma once

#include <string>

// What the editor's header tells its page; every message is optional.
class AddNewOneTopViewDelegate {
public:
    virtual ~AddNewOneTopViewDelegate() = default;

    // The header's height changed.
    virtual void onResizeAddNewOneTopView() { }
    // Every picture is uploaded: the grid's addresses, joined with ",".
    virtual void onImageUrls(const std::string& /*urls*/) { }
    // 0 enables the publish button, 1 disables it.
    virtual void newsContentDidChangeWithType(int /*type*/) { }
};
