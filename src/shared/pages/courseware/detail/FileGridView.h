#pragma once

#include "CustomProgressViewDelegate.h"

#include "kit/data/model/DataValue.h"

#include "platform/ui/View.h"

#include <memory>
#include <vector>

class CustomProgressView;
class FileGridCell;
class FileGridDelegate;

// The preview tiles of a courseware's documents or audio files, two a row.
// A document tile opens its address in the in-app web page, an audio tile
// plays it in the grid's audio bar; addresses other than http and https are
// refused with a tip.
class FileGridView : public ui::View, public CustomProgressViewDelegate {
public:
    static std::shared_ptr<FileGridView> initWithFrame(const ui::Rect& frame);
    std::string className() const override { return "FileGridView"; }

    // (screen width - 30) / 2 wide, width x 0.618 high.
    static ui::Size cellSize();
    // Shows the records and answers the grid's height, rows x (tile + 10) + 10.
    double setItems(const DataItemArrayPtr& records);
    void didSelectItemAtIndex(int index);

    void setMyDelegate(std::weak_ptr<FileGridDelegate> delegate) { myDelegate_ = std::move(delegate); }
    std::shared_ptr<FileGridDelegate> myDelegate() const { return myDelegate_.lock(); }
    const DataItemArrayPtr& items() const { return items_; }
    const std::vector<std::shared_ptr<FileGridCell>>& cells() const { return cells_; }
    const std::shared_ptr<CustomProgressView>& progressView() const { return progressView_; }

private:
    DataItemArrayPtr items_;
    std::vector<std::shared_ptr<FileGridCell>> cells_;
    std::shared_ptr<CustomProgressView> progressView_;
    std::weak_ptr<FileGridDelegate> myDelegate_;
};
