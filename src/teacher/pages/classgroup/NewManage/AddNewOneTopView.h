#pragma once

#include "AddNewOneTopViewDelegate.h"

#include "kit/data/model/DataValue.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "shared/pages/media/AddMediaDelegate.h"

#include <memory>
#include <string>

class AddFourImageGridView;
class DividingView;
class LaceView;
class UIPlaceHolderTextView;

namespace ui {
class TextField;
}

// The head of the news and activity editor: a title field, a divider, the
// content box, a picture grid (at most 15, uploaded as class group pictures,
// added through the multi-shot camera) and a lace strip. Its height is always
// the grid's height + 215.
class AddNewOneTopView : public ui::View,
                         public ui::TextViewDelegate,
                         public ui::TextFieldDelegate,
                         public AddMediaDelegate {
public:
    static constexpr double kHeightBesideGrid = 215;

    static std::shared_ptr<AddNewOneTopView> initWithFrame(const ui::Rect& frame);
    explicit AddNewOneTopView(const ui::Rect& frame);
    std::string className() const override { return "AddNewOneTopView"; }

    // Shows "title", "messageContent" and the item's "pic" list in the grid.
    void setDetail(const DataItemPtr& detail);
    // 1 news, 2 activity: the camera's cover tip.
    void setGridType(int type);
    void setPlaceholderForTitle(const std::string& placeholder);
    void setPlaceholderForContent(const std::string& placeholder);
    std::string getStringOfTitle() const;
    std::string getStringOfContent() const;
    // Has the grid upload what it holds and report the addresses.
    void requestUrls();

    void setDelegate(std::weak_ptr<AddNewOneTopViewDelegate> delegate) { delegate_ = std::move(delegate); }

    // AddMediaDelegate
    void onMediaUrls(const std::string& urls) override;
    void onResizeAddMediaGridView(AddMediaGridView& grid) override;
    // ui::TextViewDelegate
    void textViewDidChange(ui::TextView& textView) override;
    // ui::TextFieldDelegate (the title).
    bool shouldChangeCharactersInRange(
        ui::TextField& field, ui::TextRange range, const std::string& replacement) override;

    const std::shared_ptr<ui::TextField>& titleTF() const { return titleTF_; }
    const std::shared_ptr<UIPlaceHolderTextView>& contentTV() const { return contentTV_; }
    const std::shared_ptr<AddFourImageGridView>& imagesView() const { return imagesView_; }
    const std::shared_ptr<LaceView>& laceView() const { return laceView_; }

private:
    void setUp();
    void reportContentType(int type);

    std::weak_ptr<AddNewOneTopViewDelegate> delegate_;
    std::shared_ptr<ui::TextField> titleTF_;
    std::shared_ptr<DividingView> dividingView_;
    std::shared_ptr<UIPlaceHolderTextView> contentTV_;
    std::shared_ptr<AddFourImageGridView> imagesView_;
    std::shared_ptr<LaceView> laceView_;
};
