#pragma once

#include "AssociateDictDelegate.h"

#include "shared/view/BaseViewController.h"

#include "platform/services/Geocoder.h"
#include "platform/services/MapView.h"
#include "platform/ui/TextField.h"

#include <cstdint>
#include <memory>
#include <string>

class RoundBgLabelView;

namespace ui {
class BarButtonItem;
class Control;
class ImageView;
class Label;
} // namespace ui

// Adds a community or an institution that the associative picker did not
// find: the user names it and moves the map until the fixed pin lies on it.
// The bar at the bottom shows the address of the map's centre; "提交" saves
// name, address, kind and centre, hands the new entry to the picker's
// delegate and returns to the page that opened the picker.
class AddAssociateDictViewController : public BaseViewController,
                                       public ui::TextFieldDelegate,
                                       public services::MapViewDelegate,
                                       public services::GeocoderDelegate {
public:
    static constexpr double kMapZoomLevel = 15;
    // Centres closer than this in both degrees keep the address shown.
    static constexpr double kSameCentreDegrees = 0.001;

    static std::shared_ptr<AddAssociateDictViewController> openAssociateDict(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t dictType, const std::string& placeholder,
        const std::string& inputValue, std::weak_ptr<AssociateDictDelegate> delegate);

    std::string className() const override { return "AddAssociateDictViewController"; }

    // The address of the map's centre, unless the centre moved too little.
    void updateCenterAddress();
    // The bubble beside the pin follows the trimmed name.
    void syncBgViewText();
    void setupDefaultCenterAddress();
    void submitAssociateData();
    void textFieldDidChanged();

    std::int32_t dictType() const { return dictType_; }
    void setDictType(std::int32_t type) { dictType_ = type; }
    const std::string& dictTitle() const { return dictTitle_; }
    void setDictTitle(const std::string& text) { dictTitle_ = text; }
    const std::string& dictPlaceholder() const { return dictPlaceholder_; }
    void setDictPlaceholder(const std::string& text) { dictPlaceholder_ = text; }
    const std::string& dictInputValue() const { return dictInputValue_; }
    void setDictInputValue(const std::string& text) { dictInputValue_ = text; }
    void setDelegate(std::weak_ptr<AssociateDictDelegate> delegate) { delegate_ = std::move(delegate); }

    const std::shared_ptr<services::MapView>& mapView() const { return mapView_; }
    const std::shared_ptr<services::Geocoder>& geoCodeSearch() const { return geoCodeSearch_; }
    const std::shared_ptr<ui::TextField>& input() const { return input_; }
    const std::shared_ptr<RoundBgLabelView>& roundBgView() const { return roundBgView_; }
    const std::shared_ptr<ui::ImageView>& coordIndicatorView() const { return coordIndicatorView_; }
    const std::shared_ptr<ui::Label>& addressTextView() const { return addressTextView_; }
    const std::shared_ptr<ui::Control>& maskView() const { return maskView_; }
    const std::shared_ptr<ui::BarButtonItem>& submitButton() const { return submitButton_; }
    const services::MapCoordinate& lastCoordinate() const { return lastCoordinate_; }

    // ui::TextFieldDelegate: the return key does nothing.
    bool textFieldShouldReturn(ui::TextField&) override { return false; }
    // services::MapViewDelegate
    void mapStatusDidChanged(services::MapView& mapView) override;
    // services::GeocoderDelegate
    void onGetReverseGeoCodeResult(
        services::Geocoder& geocoder, const services::ReverseGeoCodeResult& result, int errorCode) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void onKeyboardWillShow(double keyboardHeight) override;
    void onKeyboardWillHidden() override;

private:
    static std::string coordinateText(double longitude, double latitude);

    std::shared_ptr<services::Geocoder> geoCodeSearch_;
    std::shared_ptr<services::MapView> mapView_;
    std::shared_ptr<RoundBgLabelView> roundBgView_;
    std::shared_ptr<ui::ImageView> coordIndicatorView_;
    std::shared_ptr<ui::TextField> input_;
    std::shared_ptr<ui::View> addressBackgroundView_;
    std::shared_ptr<ui::Label> addressTextView_;
    std::shared_ptr<ui::Control> maskView_;
    std::shared_ptr<ui::BarButtonItem> submitButton_;
    services::MapCoordinate lastCoordinate_;
    std::int32_t dictType_ = 1;
    std::string dictTitle_;
    std::string dictPlaceholder_;
    std::string dictInputValue_;
    std::weak_ptr<AssociateDictDelegate> delegate_;
};
