#pragma once

#include "kit/listview/DataTableCell.h"

#include <memory>
#include <string>

class DataSilentLoader;

namespace ui {
class Button;
class ImageView;
class Label;
} // namespace ui

// One child of the class status lists: the sign-in and sign-out times, the
// head picture, the health tags, up to two family contacts, a reason link by
// the day's status and, for healthy, medicine and observed children, the
// "迟到" and "早退" marks, each saved through the service at once.
class MorningCheckStatusCell : public DataTableCell {
public:
    static constexpr const char* kRefreshNotify = "refreshMorningCheckStatusViewController";
    static constexpr const char* kMarked = "#ff0000";
    static constexpr const char* kUnmarked = "#e7e7ea";

    std::string className() const override { return "MorningCheckStatusCell"; }
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);

    void bindCellView() override;
    void bindCellData() override;

    // The reason link of a status text.
    void morningCheckStatus(const std::string& status);
    void createMorningBtn();
    void onLateClick();
    void onLeaveClick();
    // Saves one mark: tag "1" late, "2" leaving early; `type` "1" marked, "0" cleared.
    void submitDataforLeaveClick(const std::string& tag, const std::string& type);
    void sendMessage1();
    void sendMessage2();
    void callPhone1();
    void callPhone2();
    void jumpToMedicine();
    void showObserveReason();
    void showBackReason();
    void showLeaveReason();
    // Runs the reason link's action for the bound status.
    void onReasonTapped();

    const std::shared_ptr<ui::Label>& name() const { return name_; }
    const std::shared_ptr<ui::Label>& admissionTime() const { return admissionTime_; }
    const std::shared_ptr<ui::Label>& leaveTime() const { return leaveTime_; }
    const std::shared_ptr<ui::Label>& healthTag() const { return healthTag_; }
    const std::shared_ptr<ui::Label>& commonReason() const { return commonReason_; }
    const std::shared_ptr<ui::Label>& contactInfo1() const { return contactInfo1_; }
    const std::shared_ptr<ui::Label>& contactInfo2() const { return contactInfo2_; }
    const std::shared_ptr<ui::Button>& arriveLate() const { return arriveLate_; }
    const std::shared_ptr<ui::Button>& leaveEarly() const { return leaveEarly_; }
    const std::shared_ptr<ui::ImageView>& imageIcon() const { return imageIcon_; }
    const std::shared_ptr<ui::ImageView>& chatImageView1() const { return chatImageView1_; }
    const std::shared_ptr<ui::ImageView>& phoneImageView1() const { return phoneImageView1_; }
    const std::shared_ptr<ui::ImageView>& chatImageView2() const { return chatImageView2_; }
    const std::shared_ptr<ui::ImageView>& phoneImageView2() const { return phoneImageView2_; }
    const std::string& remark() const { return remark_; }
    const std::string& leaveContent() const { return leaveContent_; }
    const std::string& phoneCall1() const { return phoneCall1_; }

private:
    // Flips one mark on the record and the row, then saves it; a refused
    // save puts the previous mark back and says why.
    void toggleMark(const char* key, const char* tag, const std::string& question);
    void submitMark(const DataItemPtr& record, const std::string& tag, const std::string& type);
    void paintMarks();
    std::shared_ptr<ui::ImageView> linkView(void (MorningCheckStatusCell::*action)());
    void openProfile(const std::string& userId, const ui::Label& label);

    std::shared_ptr<ui::Label> name_;
    std::shared_ptr<ui::Label> signIn_;
    std::shared_ptr<ui::Label> admissionTime_;
    std::shared_ptr<ui::Label> signOut_;
    std::shared_ptr<ui::Label> leaveTime_;
    std::shared_ptr<ui::Label> healthTag_;
    std::shared_ptr<ui::Label> commonReason_;
    std::shared_ptr<ui::Label> contactInfo1_;
    std::shared_ptr<ui::Label> contactInfo2_;
    std::shared_ptr<ui::Button> arriveLate_;
    std::shared_ptr<ui::Button> leaveEarly_;
    std::shared_ptr<ui::ImageView> imageIcon_;
    std::shared_ptr<ui::ImageView> chatImageView1_;
    std::shared_ptr<ui::ImageView> phoneImageView1_;
    std::shared_ptr<ui::ImageView> chatImageView2_;
    std::shared_ptr<ui::ImageView> phoneImageView2_;
    std::shared_ptr<ui::View> horizontalLine_;
    std::shared_ptr<ui::View> divisionView_;
    std::string phoneCall1_;
    std::string phoneCall2_;
    std::string contactInfo1Id_;
    std::string contactInfo2Id_;
    std::string status_;
    std::string morningCheckStatus_;
    std::string remark_;
    std::string leaveContent_;
    std::string lateTag_;
    std::string leaveEarlyTag_;
    std::shared_ptr<DataSilentLoader> saving_;
};
