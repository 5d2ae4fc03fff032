#pragma once

#include "kit/listview/ListViewDelegate.h"
#include "shared/view/BaseViewController.h"

#include <cstdint>
#include <memory>

class ListView;

// A paged list of the user's own courseware: uploaded (type 1) or
// downloaded (type 2).
class DownViewController : public BaseViewController, public ListViewDelegate {
public:
    enum : std::int32_t { kTypeUploaded = 1, kTypeDownloaded = 2 };

    static std::shared_ptr<DownViewController> openDownViewController(
        const std::shared_ptr<ui::ViewController>& from, std::int32_t type);
    ~DownViewController() override;
    std::string className() const override { return "DownViewController"; }

    std::int32_t type() const { return type_; }
    void setType(std::int32_t type) { type_ = type; }
    const std::shared_ptr<ListView>& listView() const { return listView_; }

    std::shared_ptr<DataCenter> dataCenterForSection(SectionData& section) override;
    bool dataLoadedForSection(SectionData&, const DataResultPtr&, bool) override { return false; }
    void selectedIndexPath(ListView& listView, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    std::int32_t type_ = kTypeDownloaded;
    std::shared_ptr<ListView> listView_;
};
