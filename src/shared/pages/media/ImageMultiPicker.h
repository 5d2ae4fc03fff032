#pragma once

#include "ImageGridView.h"

#include "kit/data/model/DataValue.h"
#include "shared/view/BaseViewController.h"

#include <functional>
#include <memory>

namespace ui {
class BarButtonItem;
}

// The album's photos in a grid of four a row; the user ticks up to `max` of
// them (and may take a new one with the camera tile); "完成" hands the caller
// the ticked photos as media item records, full size and upright, in ticking
// order. "取消" closes without calling. The album holds the user's own
// pictures folder too; on a computer without a camera the camera tile opens
// the file chooser, so a picture can come from any folder.
class ImageMultiPicker : public BaseViewController {
public:
    using Callback = std::function<void(DataItemArrayPtr items)>;

    static void showMultiPickerWithMax(
        const std::shared_ptr<ui::ViewController>& from, long max, bool cannotTakePhotos, Callback callback);

    std::string className() const override { return "ImageMultiPicker"; }
    long max() const { return max_; }
    const std::shared_ptr<ImageGridView>& gridView() const { return gridView_; }
    const std::shared_ptr<ui::BarButtonItem>& doneItem() const { return doneItem_; }
    bool isLoaded() const { return loaded_; }

    void selected(long count);
    void onSave();
    void onCamera();
    // A picture from any folder, through the file chooser; a file that holds
    // no picture is refused with the grid's tip.
    void chooseFile();
    // Ids of pictures chosen from a folder start with this.
    static constexpr const char* kChosenPrefix = "file:";

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    void loadAlbum();

    long max_ = 0;
    bool cannotTakePhotos_ = false;
    Callback callback_;
    std::shared_ptr<ImageGridView> gridView_;
    std::shared_ptr<ui::BarButtonItem> doneItem_;
    bool loaded_ = false;
    bool saving_ = false;
};
