#pragma once

#include "kit/data/model/DataValue.h"
#include "kit/view/EventLoadingView.h"
#include "shared/view/BaseViewController.h"

#include "platform/ui/CollectionView.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DataSilentLoader;
class MultiLayerCollectionView;

// Picks a school of the user, then one of its classes, then a child of that
// class, one level at a time on the same page, each level a grid of tiles.
// A school or class list of exactly one entry is passed over on the way in
// (a one-entry class list stays when the pick ends at classes); the student
// level always shows. Back steps up one level, past levels that were passed
// over, and closes the page from the top.
//
// A subclass:
//   void MyPicker::viewDidLoad()
//   {
//       MultiLayerSelector::viewDidLoad(); // builds the grids, starts the school load
//       setTitle("选择班级");
//       setMaxLevel(2);                    // in time: read only when classes arrive or are tapped
//   }
//   void MyPicker::selectItem(const DataItemPtr& record) { ... }  // the picked class or child, first
//   void MyPicker::onSelect(const std::string& id) { ... }        // then its "id"
// The page stays on its level after a pick; what follows is the subclass's.
//
// The base calls itself in this order, each step overridable (call the base):
// viewDidLoad -> show(0) -> loadSchoolList; a reply -> show(level) or the next
// load; a tap -> loadClassList / loadStudentList, or selectItem then onSelect;
// back -> closeViewController(animated) -> show(level) or the page's close.
// A failed load shows its error under the level, and a tap on it loads that
// level again. Only the latest load is answered: a reply to a load that was
// replaced, stepped back from, or made by a page that has gone does nothing.
class MultiLayerSelector : public BaseViewController,
                           public ui::CollectionViewDelegate,
                           public EventLoadingViewDelegate {
public:
    enum Level : int { kLevelNone = 0, kLevelSchool = 1, kLevelClass = 2, kLevelStudent = 3 };

    ~MultiLayerSelector() override;
    std::string className() const override { return "MultiLayerSelector"; }

    // --- For subclasses
    // 2 ends the pick at the classes; any other value goes on to the children.
    int maxLevel() const { return maxLevel_; }
    void setMaxLevel(int level) { maxLevel_ = level; }
    // The picked class (with "maxLevel" 2) or child; sent first.
    virtual void selectItem(const DataItemPtr& item) { }
    // The picked record's "id"; sent right after `selectItem`.
    virtual void onSelect(const std::string& id) { }

    // --- The steps the base takes
    // Steps back one level, or closes the page from the top level.
    void closeViewController(bool animated = true) override;
    virtual void loadSchoolList();
    virtual void loadClassList(const std::string& schoolId);
    virtual void loadStudentList(const std::string& classId);
    // Shows the grid of that level alone (any other value shows none).
    virtual void show(int level);
    // Line spacing 5 and insets of 10; the item size is the tile's.
    virtual ui::CollectionViewFlowLayout setupLayout();

    // --- State
    int showLevel() const { return showLevel_; }
    const DataItemArrayPtr& schoolItems() const { return schoolItems_; }
    const DataItemArrayPtr& classItems() const { return classItems_; }
    const DataItemArrayPtr& studentItems() const { return studentItems_; }
    const std::shared_ptr<MultiLayerCollectionView>& schoolCollectionView() const { return schoolCollectionView_; }
    const std::shared_ptr<MultiLayerCollectionView>& classCollectionView() const { return classCollectionView_; }
    const std::shared_ptr<MultiLayerCollectionView>& studentCollectionView() const { return studentCollectionView_; }
    // Shown over the level whose load failed; a tap loads it again.
    const std::shared_ptr<EventLoadingView>& errorView() const { return errorView_; }

    // ui::CollectionViewDelegate
    void didSelectItemAtIndexPath(ui::CollectionView& collectionView, ui::IndexPath indexPath) override;
    // EventLoadingViewDelegate
    void reloadByEventLoadingView(EventLoadingView& view) override;

protected:
    void viewDidLoad() override;

private:
    using Reply = std::function<void(MultiLayerSelector&, const DataResultPtr&)>;
    using Send = std::function<std::shared_ptr<DataSilentLoader>(std::function<void(const DataResultPtr&)>)>;
    // Sends a level's request as the one load in flight; `onReply` runs only
    // while it is still the latest load and the page lives.
    void startLoad(const Send& send, Reply onReply);
    // Forgets the load in flight: its reply will do nothing.
    void dropLoad();
    // The level's grid, empty, with the reply's message over it.
    void showFailure(int level, const DataResultPtr& reply, std::function<void()> retry);

    int showLevel_ = kLevelNone;
    std::shared_ptr<MultiLayerCollectionView> schoolCollectionView_;
    std::shared_ptr<MultiLayerCollectionView> classCollectionView_;
    std::shared_ptr<MultiLayerCollectionView> studentCollectionView_;
    int maxLevel_ = 0;
    DataItemArrayPtr schoolItems_;
    DataItemArrayPtr classItems_;
    DataItemArrayPtr studentItems_;

    std::shared_ptr<EventLoadingView> errorView_;
    std::function<void()> retry_;
    std::shared_ptr<DataSilentLoader> dataLoader_;
    std::uint64_t loadGeneration_ = 0;
};
