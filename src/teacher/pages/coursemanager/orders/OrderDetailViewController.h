#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include <memory>
#include <string>

class DataSilentLoader;
class FormView;
class UIORVEditToolbar;

// One order as a read-only form. While the order is new, the provider's
// remark can be edited and a bar at the bottom cancels or confirms it.
class OrderDetailViewController : public BaseViewController, public ListViewDelegate, public EventLoadingViewDelegate {
public:
    static constexpr const char* kOrderDetailNotify = "OrderDetailViewControllerNotify";
    // Order states.
    static constexpr std::int32_t kOrderStatusNew = 1;
    static constexpr std::int32_t kOrderStatusConfirmed = 2;
    static constexpr std::int32_t kOrderStatusCancelled = 3;
    // What a tap on a row opens (the row's tag).
    enum : std::int32_t { kTagCallPhone = 1, kTagBuyer = 2, kTagCourse = 3 };
    static constexpr double kBottomBarHeight = 60;

    static std::shared_ptr<OrderDetailViewController> openOrder(
        const std::shared_ptr<ui::ViewController>& from, const std::string& orderId);
    ~OrderDetailViewController() override;
    std::string className() const override { return "OrderDetailViewController"; }

    void loadOrderDetailData();
    void setupBottomButtonView();
    void setupListView();
    void setupFormSettings();
    void setupFormData();
    void cancelOrder();
    void confirmOrder();

    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;
    // ListViewDelegate
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

    const std::string& orderId() const { return orderId_; }
    void setOrderId(std::string orderId) { orderId_ = std::move(orderId); }
    const DataResultPtr& orderData() const { return orderData_; }
    const std::shared_ptr<EventLoadingView>& eventLoadingView() const { return eventLoadingView_; }
    const std::shared_ptr<ui::View>& bottomButtonView() const { return bottomButtonView_; }
    const std::shared_ptr<FormView>& formView() const { return formView_; }
    const std::shared_ptr<UIORVEditToolbar>& toolBar() const { return toolBar_; }

protected:
    void viewDidLoad() override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    void updateOrderStatus(std::int32_t orderStatus, const std::optional<std::string>& orgRemark);
    void onOrderUpdated(const DataResultPtr& reply);
    void onOrderLoaded(const DataResultPtr& reply);
    void focusRemark();
    std::int32_t currentStatus() const;

    std::string orderId_;
    DataResultPtr orderData_;
    std::shared_ptr<EventLoadingView> eventLoadingView_;
    std::shared_ptr<ui::View> bottomButtonView_;
    std::shared_ptr<FormView> formView_;
    std::shared_ptr<UIORVEditToolbar> toolBar_;
    std::shared_ptr<DataSilentLoader> orderLoader_;
    std::shared_ptr<DataSilentLoader> updateLoader_;
    bool focusingRemark_ = false;
};
