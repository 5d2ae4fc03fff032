#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "platform/ui/ScrollView.h"
#include "shared/view/PhotoPageControlViewDelegate.h"

#include <memory>
#include <string>

class CourseDisplayViewDelegate;
class DataSilentLoader;
class ListView;
class PhotoPageControlView;

// A course as families see it, built once from its detail: the pictures, the
// name with price and address, the description, the provider, the
// provider's other courses and the comments, stacked in one scrolling view.
// The preview page and the wizard's last step host it.
class CourseDisplayView : public ui::ScrollView,
                          public PhotoPageControlViewDelegate,
                          public EventLoadingViewDelegate,
                          public ListViewDelegate {
public:
    static std::shared_ptr<CourseDisplayView> createWithCourseId(
        const std::string& courseId, const ui::Rect& frame, std::weak_ptr<CourseDisplayViewDelegate> delegate);
    explicit CourseDisplayView(const ui::Rect& frame);
    ~CourseDisplayView() override;
    std::string className() const override { return "CourseDisplayView"; }

    void loadCourseData();
    void stopLoading();

    void setupCourseDetail();
    void setupCourseImages();
    void setupCourseNameView();
    void setupCourseDesc();
    void setupCourseProvider();
    void setupCourseRelated();
    void setupCourseComment();
    void setupScrollViewContentSize();

    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;
    // PhotoPageControlViewDelegate
    void onTapPageControlView(PhotoPageControlView& view, int position, const DataItemPtr& data) override;

    const std::string& courseId() const { return courseId_; }
    void setCourseId(std::string courseId) { courseId_ = std::move(courseId); }
    const DataResultPtr& courseData() const { return courseData_; }
    void setCourseDelegate(std::weak_ptr<CourseDisplayViewDelegate> delegate) { courseDelegate_ = std::move(delegate); }

    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<PhotoPageControlView>& courseImages() const { return courseImages_; }
    const std::shared_ptr<ui::View>& courseNameBackground() const { return courseNameBackground_; }
    const std::shared_ptr<ui::View>& courseDescBackground() const { return courseDescBackground_; }
    const std::shared_ptr<ui::View>& courseProviderBackground() const { return courseProviderBackground_; }
    const std::shared_ptr<ui::View>& courseRelatedBackground() const { return courseRelatedBackground_; }
    const std::shared_ptr<ui::View>& courseCommentBackground() const { return courseCommentBackground_; }

private:
    void setUp();
    void onCourseLoaded(const DataResultPtr& reply);
    // A white band of the view's width at `top`, with a grey line along its top.
    std::shared_ptr<ui::View> band(double top);
    // A band with a heading over a list of `rows`, put in without a request;
    // nullptr (and no band) when there are no rows.
    std::shared_ptr<ui::View> listBand(double top, const std::string& heading, const DataItemArrayPtr& rows,
        bool comments, std::shared_ptr<ListView>& list);

    std::string courseId_;
    DataResultPtr courseData_;
    std::weak_ptr<CourseDisplayViewDelegate> courseDelegate_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<DataSilentLoader> courseLoader_;
    std::shared_ptr<PhotoPageControlView> courseImages_;
    std::shared_ptr<ui::View> courseNameBackground_;
    std::shared_ptr<ui::View> courseDescBackground_;
    std::shared_ptr<ui::View> courseProviderBackground_;
    std::shared_ptr<ui::View> courseRelatedBackground_;
    std::shared_ptr<ui::View> courseCommentBackground_;
    std::shared_ptr<ListView> relatedList_;
    std::shared_ptr<ListView> commentList_;
    // Where the next band starts.
    double bottom_ = 0;
};
