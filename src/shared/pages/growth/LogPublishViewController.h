#pragma once

#include "GrowthRecordTypes.h"
#include "PublishButtonViewDelegate.h"

#include "shared/form/pages/PublishFormViewController.h"
#include "shared/view/ChildrenSelectorDelegate.h"

#include <memory>
#include <string>
#include <vector>

class PublishButtonView;

namespace ui {
class ActionSheet;
class ImageView;
class View;
} // namespace ui

// "发布成长记录": a text of at most 500 characters, up to nine pictures, the
// children it concerns and its type (the footer; dictionary 21, "其他" until
// chosen). Opened from a child's timeline, that child is chosen already.
class LogPublishViewController : public PublishFormViewController,
                                 public ChildrenSelectorDelegate,
                                 public PublishButtonViewDelegate {
public:
    static constexpr std::int32_t kGrowthUploadType = 7;
    static constexpr std::int32_t kGrowthMaxWords = 500;
    static constexpr std::size_t kMaxTypes = 5;

    std::string className() const override { return "LogPublishViewController"; }

    // Pushes the form from `from`; a student id (may be empty) is the child chosen at first.
    static std::shared_ptr<LogPublishViewController> openLogPublishViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& studentId);

    void onPublished();
    // The footer: opens or closes the type chooser.
    void onTap();
    void onTap(PublishButtonView& view) override;
    void loadDictData();
    // A button of the type chooser: 0 to 4 a type, any other index the cancel button.
    void chooseType(int index);

    // ChildrenSelectorDelegate
    std::vector<std::string> getInitialValue() override { return selectStudentIds_; }
    void setInitialValue(const std::vector<std::string>& ids) override { selectStudentIds_ = ids; }
    void selector(ChildrenSelector& selector, const std::string& ids) override;
    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& studentId() const { return studentId_; }
    const std::string& studentIds() const { return studentIds_; }
    const std::string& type() const { return type_; }
    bool rightSelect() const { return rightSelect_; }
    const std::shared_ptr<ui::ImageView>& triangle() const { return triangle_; }
    const std::shared_ptr<PublishButtonView>& rightBtn() const { return rightBtn_; }
    const std::shared_ptr<ui::ActionSheet>& typeSheet() const { return typeSheet_; }

protected:
    Form form() const override;
    void publish() override { onPublished(); }
    void bindExtraKeys() override;
    void addExtraRows(SectionData& section) override;
    std::shared_ptr<ui::View> footerView() override;

private:
    std::shared_ptr<ui::View> buildFootView();

    std::string studentId_;
    std::string studentIds_;
    std::vector<std::string> selectStudentIds_;
    std::string type_ = GrowthRecordTypes::kOtherType;
    std::vector<GrowthRecordTypes::Entry> choices_;
    bool rightSelect_ = false;
    std::shared_ptr<ui::ImageView> triangle_;
    std::shared_ptr<PublishButtonView> rightBtn_;
    std::shared_ptr<ui::ActionSheet> typeSheet_;
};
