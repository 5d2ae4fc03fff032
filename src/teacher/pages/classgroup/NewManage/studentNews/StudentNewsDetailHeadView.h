#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/View.h"

#include <memory>
#include <string>

class LaceView;
class StudentNewsListHeadView;

namespace ui {
class ImageView;
class Label;
} // namespace ui

// Everything above the comments of a news item: the title, the author, time
// and views, the pictures in a square carousel (a tap opens the viewer), the
// text and the users who praised it. The parts stay empty and the carousel
// and strips hidden until the first record.
class StudentNewsDetailHeadView : public ui::View,
                                  public ui::CollectionViewDataSource,
                                  public ui::CollectionViewDelegate {
public:
    static std::shared_ptr<StudentNewsDetailHeadView> initWithFrame(const ui::Rect& frame);
    explicit StudentNewsDetailHeadView(const ui::Rect& frame);
    std::string className() const override { return "StudentNewsDetailHeadView"; }

    // Lays the view out for a record.
    virtual void setDetail(const DataItemPtr& detail);
    const DataItemPtr& detail() const { return detail_; }

    // The text's height in the system font of 14, wrapped to the screen width − 24.
    static double heightOfString(const std::string& text);
    // The praisers' grid for n praisers (rows of 35, the first 30).
    static double heightOfGridViewWithNumber(std::size_t n);
    static double heightOfHeadViewWithNiceNumber(std::size_t n, const std::string& content);

    int numberOfItemsInSection(ui::CollectionView&, int section) override;
    std::shared_ptr<ui::CollectionViewCell> cellForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;
    std::optional<ui::Size> sizeForItemAtIndexPath(ui::CollectionView&, ui::IndexPath) override;

    const std::shared_ptr<ui::Label>& title() const { return title_; }
    const std::shared_ptr<ui::Label>& subTitle() const { return subTitle_; }
    const std::shared_ptr<StudentNewsListHeadView>& picView() const { return picView_; }
    const std::shared_ptr<ui::Label>& content() const { return content_; }
    const std::shared_ptr<LaceView>& lace1() const { return lace1_; }
    const std::shared_ptr<LaceView>& lace2() const { return lace2_; }
    const std::shared_ptr<ui::ImageView>& niceIcon() const { return niceIcon_; }
    const std::shared_ptr<ui::CollectionView>& addNiceGridView() const { return addNiceGridView_; }
    const DataItemArrayPtr& nicePic() const { return nicePic_; }

protected:
    virtual void setUp();
    // Places the parts for the record just set.
    virtual void layoutForDetail();
    // Places the praisers under a strip whose bottom is `stripBottom`.
    void layoutPraisers(double stripBottom);

private:
    DataItemPtr detail_;
    DataItemArrayPtr nicePic_;
    std::shared_ptr<ui::Label> title_;
    std::shared_ptr<ui::Label> subTitle_;
    std::shared_ptr<StudentNewsListHeadView> picView_;
    std::shared_ptr<ui::Label> content_;
    std::shared_ptr<LaceView> lace1_;
    std::shared_ptr<ui::ImageView> niceIcon_;
    std::shared_ptr<ui::CollectionView> addNiceGridView_;
    std::shared_ptr<LaceView> lace2_;
};
