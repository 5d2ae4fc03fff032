/*
 * Lists one folder at a time in a table and reports a chosen file's path, or nothing on cancel,
 * through the completion. openFolder() is the centre: it rebuilds folder_ and entries_ and then
 * refreshes the views, and the first load, the parent button and a tap on a folder all go through
 * it. Table rows index straight into entries_, so the table has to be reloaded whenever entries_
 * changes. The controller must be owned by a shared_ptr, because its button targets, table links
 * and finish() take references to itself.
 */
#include "FileChooserController.h"

#include "platform/os/WeakSelf.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>
#include <cctype>
#include <filesystem>

namespace media {

namespace {

constexpr const char* kRowCell = "FileChooserRow";
constexpr double kBarHeight = 64;

// Only the name is lowered, so the extensions must be passed in lower case: "Photo.JPG" becomes
// "photo.jpg" and matches ".jpg", but would not match ".JPG". A name consisting of the extension
// alone is refused by the size test.
bool endsWithAny(const std::string& name, const std::vector<std::string>& extensions)
{
    if (extensions.empty())
        return true;
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return std::any_of(extensions.begin(), extensions.end(),
        [&](const std::string& ext) { return lower.size() > ext.size() && lower.ends_with(ext); });
}

std::shared_ptr<ui::Button> barButton(const std::string& title, ui::Rect frame)
{
    auto button = ui::Button::create(ui::ButtonType::Custom, frame);
    button->setTitle(title);
    button->setTitleColor(ui::Color::white());
    button->titleLabel().setFont(ui::Font::systemFont(17));
    return button;
}

} // namespace

std::shared_ptr<FileChooserController> FileChooserController::create(
    std::string folder, std::vector<std::string> extensions, Completion completion)
{
    return std::make_shared<FileChooserController>(std::move(folder), std::move(extensions), std::move(completion));
}

FileChooserController::FileChooserController(
    std::string folder, std::vector<std::string> extensions, Completion completion)
    : folder_(std::move(folder))
    , extensions_(std::move(extensions))
    , completion_(std::move(completion))
{
}

void FileChooserController::viewDidLoad()
{
    const double w = ui::Screen::kWidth, h = ui::Screen::kHeight;
    view()->setFrame(ui::Screen::bounds());
    view()->setBackgroundColor(ui::Color::white());
    auto bar = ui::View::create({ 0, 0, w, kBarHeight });
    bar->setBackgroundColor(ui::Color::hex(0x222222));
    auto up = barButton("上一级", { 8, 20, 66, 44 });
    up->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &FileChooserController::openParent));
    bar->addSubview(up);
    // Leaves 80 points free on either side for the buttons, and cuts a long path at its start so
    // that the current folder stays readable.
    pathLabel_ = ui::Label::create({ 80, 20, w - 160, 44 });
    pathLabel_->setTextColor(ui::Color::white());
    pathLabel_->setTextAlignment(ui::TextAlignment::Center);
    pathLabel_->setFont(ui::Font::systemFont(13));
    pathLabel_->setLineBreakMode(ui::LineBreakMode::TruncatingHead);
    bar->addSubview(pathLabel_);
    auto cancelButton = barButton("取消", { w - 70, 20, 60, 44 });
    cancelButton->addTarget(ui::ControlEvent::TouchUpInside, os::bindWeak(this, &FileChooserController::cancel));
    bar->addSubview(cancelButton);
    view()->addSubview(bar);

    table_ = ui::TableView::create({ 0, kBarHeight, w, h - kBarHeight });
    auto self = os::sharedSelf(this);
    table_->setDataSource(self);
    table_->setTableDelegate(self);
    view()->addSubview(table_);
    note_ = ui::Label::create({ 20, kBarHeight + 20, w - 40, 40 });
    note_->setTextAlignment(ui::TextAlignment::Center);
    note_->setTextColor(ui::Color::gray());
    note_->setHidden(true);
    view()->addSubview(note_);
    // Comes last because it fills the label, note and table created above.
    openFolder(folder_);
}

// Can run before the view is loaded: it then updates only folder_ and entries_, and viewDidLoad()
// reads the folder again to show it.
void FileChooserController::openFolder(const std::string& folder)
{
    std::error_code ec;
    // An empty name means the root. Normalising resolves dots by text alone, so "/home/a/../b/"
    // becomes "/home/b/".
    std::filesystem::path path = std::filesystem::absolute(folder.empty() ? "/" : folder, ec).lexically_normal();
    std::string shown = path.string();
    // Without this, the parent of "/home/b/" would come out as "/home/b" and openParent() would
    // stay in place. The root keeps its single slash.
    if (shown.size() > 1 && shown.back() == '/')
        shown.pop_back();
    folder_ = shown;
    entries_.clear();
    unreadable_ = false;
    std::vector<Entry> files;
    std::filesystem::directory_iterator it(folder_, std::filesystem::directory_options::skip_permission_denied, ec);
    if (ec)
        unreadable_ = true;
    // An error while stepping ends the loop and keeps the entries read so far.
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        const std::string name = it->path().filename().string();
        if (name.empty() || name[0] == '.')
            continue;
        // A separate error code, so that an entry whose type can't be read, such as a broken link,
        // is left out without ending the loop, which tests ec.
        std::error_code kind;
        if (it->is_directory(kind))
            entries_.push_back({ name, true });
        else if (it->is_regular_file(kind) && endsWithAny(name, extensions_))
            files.push_back({ name, false });
    }
    // Compares bytes, so "Zebra" sorts before "apple".
    auto byName = [](const Entry& a, const Entry& b) { return a.name < b.name; };
    std::sort(entries_.begin(), entries_.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    entries_.insert(entries_.end(), files.begin(), files.end());
    if (!isViewLoaded())
        return;
    pathLabel_->setText(folder_);
    note_->setText(unreadable_ ? "无法读取此文件夹" : "此文件夹中没有可选的文件");
    note_->setHidden(!entries_.empty());
    // The old offset could lie beyond the end of a shorter list.
    table_->setContentOffset({ 0, 0 });
    table_->reloadData();
}

void FileChooserController::openParent()
{
    // The parent of "/" is "/" itself, so at the root this just reads the folder again.
    openFolder(std::filesystem::path(folder_).parent_path().string());
}

void FileChooserController::cancel()
{
    finish(std::nullopt);
}

void FileChooserController::pickEntryAtIndex(std::size_t index)
{
    // Also catches a negative row, which turns into a huge index when cast to size_t.
    if (index >= entries_.size())
        return;
    // A copy, since openFolder() clears entries_.
    const Entry entry = entries_[index];
    const std::string path = (std::filesystem::path(folder_) / entry.name).string();
    if (entry.folder)
        openFolder(path);
    else
        finish(path);
}

void FileChooserController::finish(std::optional<std::string> path)
{
    // The completion may drop the last outside reference to this controller; this one keeps it
    // alive until the call returns.
    auto keep = os::sharedSelf(this);
    if (auto completion = completion_)
        completion(*this, std::move(path));
}

int FileChooserController::numberOfRowsInSection(ui::TableView&, int)
{
    return int(entries_.size());
}

std::shared_ptr<ui::TableViewCell> FileChooserController::cellForRowAtIndexPath(
    ui::TableView& table, ui::IndexPath indexPath)
{
    // A reused cell still carries its former row's text and colour, so both are set on every pass.
    auto cell = table.dequeueReusableCellWithIdentifier(kRowCell);
    if (!cell)
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kRowCell);
    const auto& entry = entries_[std::size_t(indexPath.row)];
    cell->textLabel().setText(entry.folder ? entry.name + "/" : entry.name);
    cell->textLabel().setTextColor(entry.folder ? ui::Color::hex(0x2b74f9) : ui::Color::black());
    return cell;
}

void FileChooserController::didSelectRowAtIndexPath(ui::TableView& table, ui::IndexPath indexPath)
{
    table.deselectRowAtIndexPath(indexPath, false);
    pickEntryAtIndex(std::size_t(indexPath.row));
}

} // namespace media
