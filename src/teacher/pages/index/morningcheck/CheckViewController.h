#pragma once

#include "kit/category/ControllerPresenter.h"
#include "kit/tips/Tips.h"
#include "platform/media/Camera.h"
#include "platform/media/CodeReader.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class ImageView;
class Label;
class ViewTimer;
} // namespace ui
namespace media {
class CameraPreviewView;
}
class TwoTitleView;

// The gate pages' code scanner: the back camera's picture inside a square
// frame with a moving scan line, a torch button, a two-line title with today's
// date, a hint under the frame and a black bar at the bottom for the deriving
// page's buttons. It reads QR codes and the bar codes EAN-13, EAN-8 and
// Code-128 in the part of the camera picture the preview shows, takes the
// first code it sees and then no other until it appears again or the deriving
// page releases it. A code once taken is not taken again while it stays in
// view: a card left in front of the camera does not reopen its child each
// time the scanner comes back. Frames are read only while the page is shown
// (a result page pushed while the scanner's own push is under way would be
// dropped); the latest one, such as the frame the camera hands over as it
// starts, is read as soon as the page appears.
class CheckViewController : public BaseViewController {
public:
    static constexpr const char* kNoCameraPermission = "未获取相机权限，请在设置中打开";

    // Pushes a new scanner of class T with its navigation bar from `from`;
    // with the camera refused it shows the permission alert and opens nothing.
    template <class T>
    static std::shared_ptr<T> showCheckViewControllerWithNavBar(const std::shared_ptr<ui::ViewController>& from)
    {
        auto camera = media::Camera::create();
        const auto status = camera ? camera->authorization() : media::CameraAuthorization::Denied;
        if (status == media::CameraAuthorization::Denied || status == media::CameraAuthorization::Restricted) {
            Tips::showAlert(kNoCameraPermission);
            return nullptr;
        }
        auto page = create<T>();
        static_cast<CheckViewController&>(*page).camera_ = std::move(camera);
        page->setShowNavBar(true);
        page->showBaseViewController(from);
        return page;
    }

    // As a page class used as a value, a scanner opens through the camera check.
    template <class U> static void showClassWithNavBar(const std::shared_ptr<ui::ViewController>& from)
    {
        showCheckViewControllerWithNavBar<U>(from);
    }

    ~CheckViewController() override;
    std::string className() const override { return "CheckViewController"; }

    // Called with each code taken; the deriving pages fill it.
    virtual void jumpToResultPageWithString(const std::string& code) { }
    // The torch button's action.
    virtual void openLamp();
    void closeViewController(bool animated = true) override;

    // The recogniser's answer for one camera picture.
    void captureOutput(const std::vector<media::ScannedCode>& codes);
    // One step of the scan line: 2 points every kScanLineStepSeconds.
    void scanLineStep();
    static constexpr double kScanLineStepSeconds = 0.02;

    bool inProcess() const { return inProcess_; }
    void setInProcess(bool value) { inProcess_ = value; }
    bool isStop() const { return isStop_; }
    void setIsStop(bool value) { isStop_ = value; }
    bool select() const { return select_; }

    const std::shared_ptr<TwoTitleView>& twoTitle() const { return twoTitle_; }
    const std::shared_ptr<ui::Label>& labIntroudction() const { return labIntroudction_; }
    const std::shared_ptr<ui::View>& bottomView() const { return bottomView_; }
    const std::shared_ptr<ui::Button>& lamp() const { return lamp_; }
    const std::shared_ptr<ui::ImageView>& line() const { return line_; }
    const std::shared_ptr<ui::View>& scanFrame() const { return scanFrame_; }
    const std::shared_ptr<media::Camera>& camera() const { return camera_; }
    const std::shared_ptr<media::CameraPreviewView>& preview() const { return preview_; }
    // The area searched in the latest camera frame, in unit coordinates of
    // that frame: the part of it the preview square shows.
    const ui::Rect& areaOfInterest() const { return areaOfInterest_; }
    // The code taken last, while it has not left the view ("" once it has).
    const std::string& handledCode() const { return handledCode_; }
    // Frames read without the code taken last for this long mean it has left the view.
    static constexpr double kCodeGoneAfter = 1.5;
    int num() const { return num_; }
    bool upOrdown() const { return upOrdown_; }
    // The scan line sweeps (the camera runs and the page is not closed)...
    bool isScanning() const;
    // ...and is stepping now, not resting out of sight.
    bool isScanLineStepping() const;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // An icon button with its caption in the bottom bar, at `x`.
    void addBottomItem(double x, ui::ImagePtr normal, ui::ImagePtr highlighted, const std::string& caption,
        std::function<void()> action);

private:
    void setupCamera();
    void startScanLine();
    void onFrame(const ui::ImagePtr& frame);
    // Follows the code taken last through the frames read: `inView` tells
    // whether this frame showed it.
    void noteHandledCode(bool inView);

    std::shared_ptr<TwoTitleView> twoTitle_;
    std::shared_ptr<ui::Label> labIntroudction_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> lamp_;
    std::shared_ptr<ui::View> scanFrame_;
    std::shared_ptr<ui::ImageView> line_;
    std::shared_ptr<media::Camera> camera_;
    std::shared_ptr<media::CameraPreviewView> preview_;
    media::CodeReader reader_;
    ui::Rect areaOfInterest_;
    std::shared_ptr<ui::ViewTimer> timer_;
    bool select_ = false;
    int num_ = 0;
    bool upOrdown_ = false;
    bool inProcess_ = false;
    bool isStop_ = false;
    // Between appearing and starting to leave: codes are taken only then.
    bool shown_ = false;
    // The camera's latest frame, read when the page appears.
    ui::ImagePtr latestFrame_;
    std::string handledCode_;
    // When frames began to come without the code taken last; nothing while they show it.
    std::optional<double> handledCodeMissingSince_;
};
