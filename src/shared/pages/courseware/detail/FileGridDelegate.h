#pragma once

// The owner of a courseware's preview tiles, told before a tile opens its
// file (the detail page pauses its inline video then).
class FileGridDelegate {
public:
    virtual ~FileGridDelegate() = default;
    virtual void fileGridWillLoadFile() { }
};
