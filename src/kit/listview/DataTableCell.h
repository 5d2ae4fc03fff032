#pragma once

#include "kit/data/model/DataValue.h"
#include "platform/ui/Class.h"
#include "platform/ui/Color.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/TableViewCell.h"

#include <memory>
#include <string>

class ListView;
class SectionData;

// The base of every row of a list. A cell is made by its class
// (`cellWithCellID`), builds its views once (`bindCellViewInherited`, then
// `bindCellView`) and fills them from its row record each time it is shown
// (`bindCellData`). Heights are class operations, so the list never makes a
// cell to measure a row. Subclasses override the static operations
// `heightForCell` and `getErrorMessage` by redeclaring them.
class DataTableCell : public ui::TableViewCell {
public:
    // The class operations a list needs of a cell class.
    struct ClassHooks {
        std::shared_ptr<DataTableCell> (*cellWithCellID)(
            const std::string& cellID, const std::shared_ptr<ListView>& listView, ui::IndexPath indexPath);
        double (*heightForCell)(ListView& listView, ui::IndexPath indexPath);
        std::string (*getErrorMessage)(ListView& listView, int section);
    };
    template <class U> static ClassHooks hooksFor()
    {
        return { &DataTableCell::template make<U>, &U::heightForCell, &U::getErrorMessage };
    }
    using CellClass = ui::Class<DataTableCell>;
    template <class U> static CellClass cls() { return CellClass::template of<U>(); }

    DataTableCell();
    ~DataTableCell() override;
    std::string className() const override { return "DataTableCell"; }

    // A new cell of class U bound to the row: the platform cell set-up, then
    // the two build hooks. (Use the class handle's `cellWithCellID`.)
    template <class U>
    static std::shared_ptr<DataTableCell> make(
        const std::string& cellID, const std::shared_ptr<ListView>& listView, ui::IndexPath indexPath)
    {
        auto cell = std::make_shared<U>();
        cell->initWithCellID(cellID, ui::TableViewCellStyle::Value1, listView, indexPath);
        return cell;
    }

    // Class operations.
    static double heightForCell(ListView& listView, ui::IndexPath indexPath);
    // The text of an error or empty row; "" for other cells.
    static std::string getErrorMessage(ListView& listView, int section);

    // Hooks, in the order they run.
    virtual void bindCellViewInherited() { }
    virtual void bindCellView() { }
    virtual void bindCellData() { }

    std::shared_ptr<ListView> listView() const { return listView_.lock(); }
    void setListView(const std::shared_ptr<ListView>& listView) { listView_ = listView; }
    ui::IndexPath indexPath() const { return indexPath_; }
    void setIndexPath(ui::IndexPath indexPath) { indexPath_ = indexPath; }
    const DataItemPtr& detail() const { return detail_; }
    void setDetail(DataItemPtr detail) { detail_ = std::move(detail); }
    std::shared_ptr<SectionData> sectionData() const { return sectionData_.lock(); }
    void setSectionData(const std::shared_ptr<SectionData>& section) { sectionData_ = section; }
    const ui::Color& bgColor() const { return bgColor_; }
    virtual void setBgColor(const ui::Color& color);
    // Room the accessory takes at the right edge.
    virtual double accessoryWidth() const;

    // The list's width, or 0 without a list.
    double listWidth() const;

protected:
    void initWithCellID(const std::string& cellID, ui::TableViewCellStyle style,
        const std::shared_ptr<ListView>& listView, ui::IndexPath indexPath);

private:
    std::weak_ptr<ListView> listView_;
    ui::IndexPath indexPath_;
    DataItemPtr detail_;
    std::weak_ptr<SectionData> sectionData_;
    ui::Color bgColor_ = ui::Color::clear();
};
