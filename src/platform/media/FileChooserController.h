#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ui {
class Label;
}

namespace media {

// The desktop's file chooser, drawn in the app's own window: one folder at a
// time, its subfolders first and then its files (each in name order, hidden
// ones left out), under a bar with the folder's path, "上一级" to the parent
// folder and "取消". A tap on a folder opens it; a tap on a file chooses it.
// Any folder the user may read can be reached. Only files whose names end in
// one of the given extensions are listed (every file when none is given);
// what a chosen file holds is for the caller to judge. Presented by its
// caller, which dismisses it in the completion.
class FileChooserController : public ui::ViewController, public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    // The chosen file, or nothing when the user cancelled.
    using Completion = std::function<void(FileChooserController&, std::optional<std::string> path)>;
    struct Entry {
        std::string name;
        bool folder = false;
    };

    static std::shared_ptr<FileChooserController> create(
        std::string folder, std::vector<std::string> extensions, Completion completion);
    FileChooserController(std::string folder, std::vector<std::string> extensions, Completion completion);
    std::string className() const override { return "FileChooserController"; }

    const std::string& folder() const { return folder_; }
    const std::vector<Entry>& entries() const { return entries_; }
    // Shows another folder (a folder that cannot be read shows empty, with a note).
    void openFolder(const std::string& folder);
    void openParent();
    void cancel();
    // What a tap on the row of the entry does.
    void pickEntryAtIndex(std::size_t index);
    const std::shared_ptr<ui::TableView>& tableView() const { return table_; }

    int numberOfRowsInSection(ui::TableView&, int section) override;
    std::shared_ptr<ui::TableViewCell> cellForRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;
    void didSelectRowAtIndexPath(ui::TableView&, ui::IndexPath indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void finish(std::optional<std::string> path);

    std::string folder_;
    std::vector<std::string> extensions_;
    Completion completion_;
    std::vector<Entry> entries_;
    bool unreadable_ = false;
    std::shared_ptr<ui::TableView> table_;
    std::shared_ptr<ui::Label> pathLabel_;
    std::shared_ptr<ui::Label> note_;
};

} // namespace media
