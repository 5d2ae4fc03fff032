#pragma once

#include "kit/listview/DataTableCell.h"
#include "platform/ui/Color.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class PieView;
namespace ui {
class Label;
}

// One chart of the headmaster's statistics: the chart's name over a pie of
// the service's rates, with a legend for the charts the school knows
// ("晨检统计", "缺勤率-迟到", "缺勤率-早退"). Rates are drawn as received.
class HeadMasterListCell : public DataTableCell {
public:
    std::string className() const override { return "HeadMasterListCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    // The slice colour of a status; nothing for a status the charts do not know.
    static std::optional<ui::Color> colourOf(const std::string& status);

    void bindCellView() override;
    void bindCellData() override;

    void setupReferView(const std::vector<std::string>& rates, const std::string& flag);
    void setupArriveLate(const std::vector<std::string>& rates);
    void setupEarlyLeave(const std::vector<std::string>& rates);
    // Adds the last entry as a titled zero slice when its rate is "0%".
    void showRate();
    std::optional<ui::Color> randomColor() const { return colourOf(status_); }

    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<PieView>& pieView() const { return pieView_; }
    // The legend's texts, top to bottom, as shown.
    std::vector<std::string> legendTexts() const;
    const std::vector<std::string>& mAry() const { return mAry_; }

private:
    void addLegend(
        int position, const std::string& colour, const std::string& label, const std::vector<std::string>& rates);
    void addSlice(double value);

    std::shared_ptr<ui::View> bgView_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<PieView> pieView_;
    std::vector<std::shared_ptr<ui::Label>> legendLabels_;
    std::string rate_;
    std::string status_;
    std::string flag_;
    std::string name_;
    std::vector<std::string> mAry_;
};
