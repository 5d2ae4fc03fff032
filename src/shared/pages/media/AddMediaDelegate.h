#pragma once

#include <string>

class AddMediaGridView;

// The page that owns an attach-and-upload grid.
class AddMediaDelegate {
public:
    virtual ~AddMediaDelegate() = default;
    // Every picture is uploaded: the addresses of all media in display order,
    // joined with ",".
    virtual void onMediaUrls(const std::string& urls) = 0;
    // The grid's height has just changed.
    virtual void onResizeAddMediaGridView(AddMediaGridView& grid) = 0;
};

// The grid, for its tiles: operation 0 a tap on the tile, 1 on its delete mark.
class AddMediaActionDelegate {
public:
    virtual ~AddMediaActionDelegate() = default;
    virtual void mediaCellOperate(int operate, long index) = 0;
};
