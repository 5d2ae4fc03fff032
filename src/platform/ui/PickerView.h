#pragma once

#include "View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {

class PickerView;

class PickerViewDataSource {
public:
    virtual ~PickerViewDataSource() = default;
    virtual int numberOfComponentsInPickerView(PickerView&) = 0;
    virtual int numberOfRowsInComponent(PickerView&, int component) = 0;
};

// Optional hooks of a picker's delegate.
class PickerViewDelegate {
public:
    virtual ~PickerViewDelegate() = default;
    virtual std::optional<std::string> titleForRow(PickerView&, int /*row*/, int /*component*/) { return std::nullopt; }
    virtual void didSelectRow(PickerView&, int /*row*/, int /*component*/) { }
    virtual std::optional<double> widthForComponent(PickerView&, int) { return std::nullopt; }
    virtual std::optional<double> rowHeightForComponent(PickerView&, int) { return std::nullopt; }
};

// Spinning columns of rows (216 points high); the row under the centre line
// of each column is selected. Dragging a column turns it by whole rows; a tap
// above or below the centre moves one row.
class PickerView : public View {
public:
    PickerView();
    explicit PickerView(const Rect& frame);
    std::string className() const override { return "PickerView"; }
    std::string debugState() const override;

    void setDataSource(std::weak_ptr<PickerViewDataSource> dataSource);
    void setDelegate(std::weak_ptr<PickerViewDelegate> delegate);
    std::shared_ptr<PickerViewDelegate> delegate() const { return delegate_.lock(); }

    void reloadAllComponents();
    void reloadComponent(int component);
    int numberOfComponents() const { return int(rows_.size()); }
    int numberOfRowsInComponent(int component) const;
    int selectedRowInComponent(int component) const;
    // Selects without telling the delegate, as on the phone.
    void selectRow(int row, int component, bool animated);
    std::string titleForRow(int row, int component);
    // Where each column sits.
    Rect rectForComponent(int component) const;

    // The column the desktop's arrow keys and wheel turn: the one last
    // touched or chosen with the keys (the first at start).
    int activeComponent() const { return active_; }
    void setActiveComponent(int component);
    // Turns a column by `rows` as a finger would (the delegate is told).
    void turnComponent(int component, int rows);

    Size sizeThatFits(Size size) const override { return { bounds().width(), 216 }; }
    void draw(Painter& painter, const Rect& rect) override;
    void touchesBegan(const TouchList& touches, const Event& event) override;
    void touchesMoved(const TouchList& touches, const Event& event) override;
    void touchesEnded(const TouchList& touches, const Event& event) override;
    void touchesCancelled(const TouchList& touches, const Event& event) override;

protected:
    // A user choice: selects and tells the delegate.
    virtual void userSelected(int row, int component);

private:
    double rowHeight(int component);
    int componentAt(Point p) const;

    std::weak_ptr<PickerViewDataSource> dataSource_;
    std::weak_ptr<PickerViewDelegate> delegate_;
    std::vector<int> rows_;
    std::vector<int> selected_;
    int dragComponent_ = -1;
    int active_ = 0;
    // Once a key chose a column, the chosen column is marked.
    bool marksActive_ = false;
    Point dragStart_;
    bool dragged_ = false;
};

} // namespace ui
