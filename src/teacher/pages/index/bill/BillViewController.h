#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"
#include "shared/view/TabSliderViewDelegate.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>

class DataSilentLoader;
class ListView;
class TabSliderView;

namespace ui {
class Button;
}

// Which children of a class had each of the day's three meals: one tab a
// meal, each a grid of the class in which a selected child had it. The
// confirmation sends each changed meal in turn, one request after the
// other; a refused meal does not stop the others.
class BillViewController : public BaseViewController, public ListViewDelegate, public TabSliderViewDelegate {
public:
    static constexpr int kMealCount = 3;
    static constexpr std::array<const char*, kMealCount> kMealTitles { "早点心", "午餐", "午点心" };
    static constexpr std::array<const char*, kMealCount> kMealFlags { "breakfastTag", "lunchTag", "dinnerTag" };
    // The meal's "tag" as the service knows it.
    static constexpr std::array<std::int32_t, kMealCount> kServerTags { 3, 4, 5 };
    // "studentId" to 0 or 1.
    using Baseline = std::map<std::string, int>;

    static std::shared_ptr<BillViewController> openBillViewController(
        const std::shared_ptr<ui::ViewController>& from, const std::string& classId);
    ~BillViewController() override;
    std::string className() const override { return "BillViewController"; }

    void listViewIndex(int index);
    void setupListView1();
    void setupListView2();
    void setupListView3();
    std::shared_ptr<ListView> createListView();
    void setupBottomView();
    void confirmed();
    static std::string getHaveEat(const DataItemArrayPtr& children, const Baseline& base);
    static std::string getNotEat(const DataItemArrayPtr& children, const Baseline& base);
    static Baseline getOriginStatus(const DataItemArrayPtr& children, const std::string& key);
    static Baseline getOriginStatus(const DataItemArrayPtr& children);
    void doSubmit();

    // TabSliderViewDelegate
    void tabSliderView(TabSliderView& view, int tabIndex) override;
    // ListViewDelegate
    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData& section, const DataResultPtr& result, bool isCachedData) override;

    const std::string& classId() const { return classId_; }
    const std::shared_ptr<ListView>& listViewOf(int meal) const { return meals_[std::size_t(meal)].listView; }
    // The children shown under a meal, or null before its list has loaded.
    DataItemArrayPtr childrenOf(int meal) const;
    const Baseline& originOf(int meal) const { return meals_[std::size_t(meal)].origin; }
    int submitStep() const { return submitStep_; }
    const std::shared_ptr<TabSliderView>& tabSliderView() const { return tabSliderView_; }
    const std::shared_ptr<ui::Button>& confirmButton() const { return confirmButton_; }

protected:
    void viewDidLoad() override;

private:
    struct Meal {
        std::shared_ptr<ListView> listView;
        Baseline origin;
        std::string haveIds;
        std::string notHaveIds;
        bool changed = false;
    };
    int mealOfList(const ListView* list) const;
    void setupListView(int meal);
    void onMealSaved(int meal, const DataResultPtr& result);

    std::string classId_;
    std::shared_ptr<TabSliderView> tabSliderView_;
    std::array<Meal, kMealCount> meals_;
    int submitStep_ = 0;
    std::string currentHaveIds_;
    std::string currentHaveNotIds_;
    std::int32_t currentTag_ = 0;
    std::string message_;
    std::shared_ptr<ui::View> bottomView_;
    std::shared_ptr<ui::Button> confirmButton_;
    std::shared_ptr<DataSilentLoader> sender_;
};
